#include "game/save_data.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/context.h"
#include "engine/format.h"

namespace {

// Every persisted field, by name, in declared order. One list serves the
// writer, the reader and the JSON dump so they cannot drift apart.
template <class D, class F>
void ForEachField(D& d, F&& f) {
  f("gold", d.gold);
  f("currentLevel", d.currentLevel);
  f("levelLoopLoc", d.levelLoopLoc);
  f("keys", d.keys);
  f("grades", d.grades);
  f("activeLanguage", d.activeLanguage);
  f("languageSet", d.languageSet);
  f("audioEnabled", d.audioEnabled);
  f("firstOpen", d.firstOpen);
  f("haptics", d.haptics);
  f("didEnjoy", d.didEnjoy);
  f("gdprPassed", d.gdprPassed);
  f("hasAcceptedGDPR", d.hasAcceptedGDPR);
  f("personalisedAds", d.personalisedAds);
  f("analyticsOn", d.analyticsOn);
  f("secondsPlayedGame", d.secondsPlayedGame);
}

constexpr int kFieldCount = 16;


// A MessagePack reader over one buffer: value headers, scalars, and Skip,
// which steps over any whole value with a counter instead of recursion. Every
// value takes at least one byte, so a count that asks for more values than
// bytes remain is refused at once, and nothing is allocated while skipping.
class Reader {
 public:
  enum class Kind { Nil, Bool, Int, Float, Str, Bin, Ext, Array, Map };
  struct Head {
    Kind kind = Kind::Nil;
    bool flag = false;      // Bool: the value; Int: negative
    uint64_t u = 0;         // Int: the value (two's complement when negative)
    uint64_t len = 0;       // Str/Bin/Ext: payload bytes; Array: items; Map: pairs
    const char* data = nullptr;  // Str/Bin/Ext: the payload
  };

  explicit Reader(const std::string& bytes) : p_(bytes.data()), n_(bytes.size()) {}
  size_t pos() const { return at_; }
  size_t left() const { return n_ - at_; }
  void Seek(size_t at) { at_ = at; }

  // Reads one header (and the payload of a string, binary or extension);
  // false on a truncated or reserved byte.
  bool Next(Head& h) {
    if (!left()) return false;
    const uint8_t b = static_cast<uint8_t>(p_[at_++]);
    h = Head();
    if (b <= 0x7f) return Int(h, b, false);
    if (b >= 0xe0) return Int(h, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b))), true);
    if ((b & 0xf0) == 0x80) return Container(h, Kind::Map, b & 0x0f);
    if ((b & 0xf0) == 0x90) return Container(h, Kind::Array, b & 0x0f);
    if ((b & 0xe0) == 0xa0) return Payload(h, Kind::Str, b & 0x1f);
    uint64_t v = 0;
    switch (b) {
      case 0xc0: h.kind = Kind::Nil; return true;
      case 0xc2: case 0xc3: h.kind = Kind::Bool; h.flag = b == 0xc3; return true;
      case 0xc4: return Be(1, v) && Payload(h, Kind::Bin, v);
      case 0xc5: return Be(2, v) && Payload(h, Kind::Bin, v);
      case 0xc6: return Be(4, v) && Payload(h, Kind::Bin, v);
      case 0xc7: return Be(1, v) && Payload(h, Kind::Ext, v + 1);
      case 0xc8: return Be(2, v) && Payload(h, Kind::Ext, v + 1);
      case 0xc9: return Be(4, v) && Payload(h, Kind::Ext, v + 1);
      case 0xca: h.kind = Kind::Float; return Be(4, v);
      case 0xcb: h.kind = Kind::Float; return Be(8, v);
      case 0xcc: return Be(1, v) && Int(h, v, false);
      case 0xcd: return Be(2, v) && Int(h, v, false);
      case 0xce: return Be(4, v) && Int(h, v, false);
      case 0xcf: return Be(8, v) && Int(h, v, false);
      case 0xd0: return Be(1, v) && Int(h, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(v))), true);
      case 0xd1: return Be(2, v) && Int(h, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(v))), true);
      case 0xd2: return Be(4, v) && Int(h, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))), true);
      case 0xd3: return Be(8, v) && Int(h, v, true);
      case 0xd4: return Payload(h, Kind::Ext, 2);
      case 0xd5: return Payload(h, Kind::Ext, 3);
      case 0xd6: return Payload(h, Kind::Ext, 5);
      case 0xd7: return Payload(h, Kind::Ext, 9);
      case 0xd8: return Payload(h, Kind::Ext, 17);
      case 0xd9: return Be(1, v) && Payload(h, Kind::Str, v);
      case 0xda: return Be(2, v) && Payload(h, Kind::Str, v);
      case 0xdb: return Be(4, v) && Payload(h, Kind::Str, v);
      case 0xdc: return Be(2, v) && Container(h, Kind::Array, v);
      case 0xdd: return Be(4, v) && Container(h, Kind::Array, v);
      case 0xde: return Be(2, v) && Container(h, Kind::Map, v);
      case 0xdf: return Be(4, v) && Container(h, Kind::Map, v);
      default: return false;  // 0xc1 is never used
    }
  }

  // Steps over one whole value, whatever its depth or width.
  bool Skip() {
    uint64_t pending = 1;
    while (pending) {
      Head h;
      if (!Next(h)) return false;
      --pending;
      if (h.kind == Kind::Array) pending += h.len;
      if (h.kind == Kind::Map) pending += 2 * h.len;
      if (pending > left()) return false;
    }
    return true;
  }

 private:
  bool Be(int bytes, uint64_t& v) {
    if (left() < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(p_[at_++]);
    return true;
  }
  static bool Int(Head& h, uint64_t v, bool signedForm) {
    h.kind = Kind::Int;
    h.u = v;
    h.flag = signedForm && static_cast<int64_t>(v) < 0;
    return true;
  }
  bool Container(Head& h, Kind kind, uint64_t count) {
    h.kind = kind;
    h.len = count;
    // Each item takes a byte at least; a count past the end is damage.
    return count <= left();
  }
  bool Payload(Head& h, Kind kind, uint64_t bytes) {
    if (bytes > left()) return false;
    h.kind = kind;
    h.len = bytes;
    h.data = p_ + at_;
    at_ += bytes;
    return true;
  }

  const char* p_;
  size_t n_;
  size_t at_ = 0;
};

bool IsText(const Reader::Head& h) { return h.kind == Reader::Kind::Str || h.kind == Reader::Kind::Bin; }
std::string_view Text(const Reader::Head& h) { return {h.data, static_cast<size_t>(h.len)}; }

// The next map key's name; a key that is not a string is stepped over and
// reads as "", which names no field.
std::string_view NextKey(Reader& r) {
  const size_t at = r.pos();
  Reader::Head key;
  if (r.Next(key) && key.kind == Reader::Kind::Str) return Text(key);
  r.Seek(at);
  r.Skip();
  return {};
}

// One value of each field type. False when the value has another type or
// does not fit; the reader is then somewhere inside it (the caller skips it).
bool ReadValue(Reader& r, int64_t& out, bool&) {
  Reader::Head h;
  if (!r.Next(h) || h.kind != Reader::Kind::Int) return false;
  if (!h.flag && h.u > static_cast<uint64_t>(INT64_MAX)) return false;
  out = static_cast<int64_t>(h.u);
  return true;
}
bool ReadValue(Reader& r, int32_t& out, bool& repaired) {
  int64_t v = 0;
  if (!ReadValue(r, v, repaired) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}
bool ReadValue(Reader& r, bool& out, bool&) {
  Reader::Head h;
  if (!r.Next(h) || h.kind != Reader::Kind::Bool) return false;
  out = h.flag;
  return true;
}
bool ReadValue(Reader& r, std::string& out, bool&) {
  Reader::Head h;
  if (!r.Next(h) || !IsText(h)) return false;
  out.assign(Text(h));
  return true;
}
// Element by element: one bad grade reads as "" and the rest are kept; grades
// past the fixed slots are dropped.
bool ReadValue(Reader& r, std::vector<std::string>& out, bool& repaired) {
  Reader::Head list;
  if (!r.Next(list) || list.kind != Reader::Kind::Array) return false;
  std::vector<std::string> grades;
  grades.reserve(static_cast<size_t>(std::min<uint64_t>(list.len, kGradeSlots)));
  uint64_t bad = 0, firstBad = 0;
  for (uint64_t i = 0; i < list.len; ++i) {
    const size_t at = r.pos();
    Reader::Head h;
    const bool text = r.Next(h) && IsText(h);
    if (!text) {
      r.Seek(at);
      r.Skip();
    }
    if (i >= static_cast<uint64_t>(kGradeSlots)) continue;
    if (!text && bad++ == 0) firstBad = i;
    grades.emplace_back(text ? Text(h) : std::string_view());
  }
  if (bad) {
    repaired = true;
    eng::LogL("SaveData: ", bad, " grade(s) are not strings (the first at index ", firstBad,
              "); reading them as \"\"");
  }
  if (list.len > static_cast<uint64_t>(kGradeSlots)) {
    repaired = true;
    eng::LogL("SaveData: dropping ", list.len - kGradeSlots, " grade(s) past the ", kGradeSlots, " slots");
  }
  out = std::move(grades);
  return true;
}

// The MessagePack writer: every value in its shortest form, integers as a
// fixint, the smallest unsigned form when positive and the smallest signed
// form when negative, as common MessagePack libraries write them. Lengths
// beyond 32 bits cannot occur: a record is read from a file of bounded size.
struct Writer {
  std::string bytes;

  void Be(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bytes += static_cast<char>(v >> (8 * i));
  }
  void Head(uint8_t tag, uint64_t v, int n) {
    bytes += static_cast<char>(tag);
    Be(v, n);
  }
  // A length in its fixed form below `fixLimit`, else with a 16 or 32-bit
  // count (and, for strings, an 8-bit one first).
  void Length(uint64_t n, uint8_t fix, uint64_t fixLimit, int tag8, uint8_t tag16, uint8_t tag32) {
    if (n < fixLimit) bytes += static_cast<char>(fix | n);
    else if (tag8 >= 0 && n < 0x100) Head(static_cast<uint8_t>(tag8), n, 1);
    else if (n < 0x10000) Head(tag16, n, 2);
    else Head(tag32, n, 4);
  }
  void Map(uint64_t pairs) { Length(pairs, 0x80, 16, -1, 0xde, 0xdf); }
  void Value(bool v) { bytes += static_cast<char>(v ? 0xc3 : 0xc2); }
  void Value(int32_t v) { Value(static_cast<int64_t>(v)); }
  void Value(int64_t v) {
    if (v >= -32 && v < 128) bytes += static_cast<char>(v);
    else if (v >= 0x100000000LL) Head(0xcf, static_cast<uint64_t>(v), 8);
    else if (v >= 0x10000) Head(0xce, static_cast<uint64_t>(v), 4);
    else if (v >= 0x100) Head(0xcd, static_cast<uint64_t>(v), 2);
    else if (v >= 0) Head(0xcc, static_cast<uint64_t>(v), 1);
    else if (v >= -0x80) Head(0xd0, static_cast<uint64_t>(v), 1);
    else if (v >= -0x8000) Head(0xd1, static_cast<uint64_t>(v), 2);
    else if (v >= -0x80000000LL) Head(0xd2, static_cast<uint64_t>(v), 4);
    else Head(0xd3, static_cast<uint64_t>(v), 8);
  }
  void Value(std::string_view v) {
    Length(v.size(), 0xa0, 32, 0xd9, 0xda, 0xdb);
    bytes += v;
  }
  void Value(const std::string& v) { Value(std::string_view(v)); }
  void Value(const std::vector<std::string>& v) {
    Length(v.size(), 0x90, 16, -1, 0xdc, 0xdd);
    for (const std::string& item : v) Value(item);
  }
};

void JsonString(std::string& s, const std::string& v) {
  s += '"';
  for (unsigned char c : v) {
    switch (c) {
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          s += "\\u00";
          s += kHex[c >> 4];
          s += kHex[c & 0xf];
        } else {
          s += static_cast<char>(c);
        }
    }
  }
  s += '"';
}

void JsonValue(std::string& s, bool v) { s += v ? "true" : "false"; }
void JsonValue(std::string& s, int32_t v) { eng::AppendInt(s, v); }
void JsonValue(std::string& s, int64_t v) { eng::AppendInt(s, v); }
void JsonValue(std::string& s, const std::string& v) { JsonString(s, v); }
void JsonValue(std::string& s, const std::vector<std::string>& v) {
  s += '[';
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    JsonString(s, v[i]);
  }
  s += ']';
}

}  // namespace

std::string SaveData::GradeAt(int index) const {
  if (index < 0 || index >= static_cast<int>(grades.size())) return "";
  return grades[index];
}

void SaveData::SetGrade(int index, const std::string& grade) {
  if (index < 0 || index >= kGradeSlots) {
    eng::LogL("SaveData: grade index ", index, " is outside the ", kGradeSlots, " slots; grade '", grade,
              "' not stored");
    return;
  }
  if (index >= static_cast<int>(grades.size())) grades.resize(index + 1);
  grades[index] = grade;
}

std::string EncodeSaveData(const SaveData& data) {
  Writer w;
  w.Map(3);
  w.Value(std::string_view("type"));
  w.Value(std::string_view(kSaveDataType));
  w.Value(std::string_view("version"));
  w.Value(kSaveDataVersion);
  w.Value(std::string_view("fields"));
  w.Map(kFieldCount);
  ForEachField(data, [&](const char* name, const auto& value) {
    w.Value(std::string_view(name));
    w.Value(value);
  });
  return std::move(w.bytes);
}

bool DecodeSaveData(const std::string& bytes, SaveData& out, std::string* why, bool* repaired) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (bytes.size() > kMaxSaveFileBytes) return fail("the file is too large to be a save record");
  Reader r(bytes);
  Reader::Head root;
  {
    Reader whole(bytes);
    if (!whole.Skip()) return fail("it is not valid MessagePack (it is cut short or holds a reserved byte)");
  }
  r.Next(root);
  if (root.kind != Reader::Kind::Map) return fail("it does not hold a record envelope");

  // The envelope's entries in any order; the first of each name counts.
  bool dropped = false;
  std::optional<Reader::Head> type, version;
  std::optional<size_t> fieldsAt;
  for (uint64_t i = 0; i < root.len; ++i) {
    const std::string_view name = NextKey(r);
    const size_t valueAt = r.pos();
    Reader::Head head;
    r.Next(head);
    r.Seek(valueAt);
    r.Skip();
    if (name == "type" && !type) type = head;
    else if (name == "version" && !version) version = head;
    else if (name == "fields" && !fieldsAt) fieldsAt = valueAt;
    else dropped = true;
  }
  const size_t end = r.pos();
  if (!type || type->kind != Reader::Kind::Str || Text(*type) != kSaveDataType)
    return fail("it does not hold a SaveData record");
  if (!version || version->kind != Reader::Kind::Int) return fail("its format version is missing");
  if (version->flag || version->u != static_cast<uint64_t>(kSaveDataVersion))
    return fail("its format version " +
                (version->flag ? std::to_string(static_cast<int64_t>(version->u)) : std::to_string(version->u)) +
                " is not " + std::to_string(kSaveDataVersion));
  if (!fieldsAt) return fail("its fields are missing");
  r.Seek(*fieldsAt);
  Reader::Head fields;
  r.Next(fields);
  if (fields.kind != Reader::Kind::Map) return fail("its fields are missing");

  SaveData read;  // constructor defaults for whatever the file lacks
  uint32_t seen = 0;  // bit per known field, in declared order
  uint64_t unknown = 0;
  for (uint64_t i = 0; i < fields.len; ++i) {
    const std::string_view name = NextKey(r);
    const size_t valueAt = r.pos();
    bool known = false;
    int bit = 0;
    ForEachField(read, [&](const char* field, auto& value) {
      const uint32_t mask = 1u << bit++;
      if (known || name != field) return;
      known = true;
      if (seen & mask) {
        dropped = true;
        eng::LogL("SaveData: field '", field, "' appears again; keeping the first");
        return;
      }
      seen |= mask;
      std::remove_reference_t<decltype(value)> converted{};
      if (ReadValue(r, converted, dropped)) {
        value = std::move(converted);
        return;
      }
      dropped = true;
      eng::LogL("SaveData: field '", field, "' has the wrong type; keeping its default");
    });
    if (!known) ++unknown;
    r.Seek(valueAt);
    r.Skip();
  }
  if (unknown) {
    // Newer files may carry fields we do not know; the next save drops them.
    dropped = true;
    eng::LogL("SaveData: ignoring ", unknown, " unknown field(s)");
  }
  if (end != bytes.size()) {
    dropped = true;
    eng::LogL("SaveData: ignoring ", bytes.size() - end, " bytes after the record");
  }
  out = std::move(read);
  if (repaired) *repaired = dropped;
  return true;
}

std::string SaveDataToJson(const SaveData& data) {
  std::string s = "{";
  bool first = true;
  ForEachField(data, [&](const char* name, const auto& value) {
    if (!first) s += ',';
    first = false;
    JsonString(s, name);
    s += ':';
    JsonValue(s, value);
  });
  s += '}';
  return s;
}
