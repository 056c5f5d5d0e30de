#include "game/save_data.h"

#include <msgpack.hpp>

#include <cstdio>
#include <sstream>

#include "engine/context.h"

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

// Limits for decoding: generous for a record of ours (500 grades), small
// enough that a damaged length prefix cannot ask for gigabytes.
const msgpack::unpack_limit kLimits(/*array*/ 100000, /*map*/ 256, /*str*/ 1 << 16,
                                    /*bin*/ 1 << 16, /*ext*/ 1 << 16, /*depth*/ 8);

const msgpack::object* MapValue(const msgpack::object& map, const char* key) {
  for (uint32_t i = 0; i < map.via.map.size; ++i) {
    const msgpack::object_kv& kv = map.via.map.ptr[i];
    if (kv.key.type == msgpack::type::STR && kv.key.as<std::string>() == key) return &kv.val;
  }
  return nullptr;
}

void JsonString(std::ostringstream& s, const std::string& v) {
  s << '"';
  for (unsigned char c : v) {
    switch (c) {
      case '"': s << "\\\""; break;
      case '\\': s << "\\\\"; break;
      case '\n': s << "\\n"; break;
      case '\r': s << "\\r"; break;
      case '\t': s << "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          s << buf;
        } else {
          s << static_cast<char>(c);
        }
    }
  }
  s << '"';
}

void JsonValue(std::ostringstream& s, bool v) { s << (v ? "true" : "false"); }
void JsonValue(std::ostringstream& s, int32_t v) { s << v; }
void JsonValue(std::ostringstream& s, int64_t v) { s << v; }
void JsonValue(std::ostringstream& s, const std::string& v) { JsonString(s, v); }
void JsonValue(std::ostringstream& s, const std::vector<std::string>& v) {
  s << '[';
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s << ',';
    JsonString(s, v[i]);
  }
  s << ']';
}

}  // namespace

std::string SaveData::GradeAt(int index) const {
  if (index < 0 || index >= static_cast<int>(grades.size())) return "";
  return grades[index];
}

void SaveData::SetGrade(int index, const std::string& grade) {
  if (index < 0) {
    eng::LogL("SaveData: grade index ", index, " is negative; grade '", grade, "' not stored");
    return;
  }
  if (index >= static_cast<int>(grades.size())) grades.resize(index + 1);
  grades[index] = grade;
}

std::string EncodeSaveData(const SaveData& data) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  pk.pack_map(3);
  pk.pack(std::string("type"));
  pk.pack(std::string(kSaveDataType));
  pk.pack(std::string("version"));
  pk.pack(kSaveDataVersion);
  pk.pack(std::string("fields"));
  pk.pack_map(kFieldCount);
  ForEachField(data, [&](const char* name, const auto& value) {
    pk.pack(std::string(name));
    pk.pack(value);
  });
  return std::string(buf.data(), buf.size());
}

bool DecodeSaveData(const std::string& bytes, SaveData& out, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (bytes.size() > kMaxSaveFileBytes) return fail("the file is too large to be a save record");
  msgpack::object_handle oh;
  std::size_t offset = 0;
  try {
    oh = msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, kLimits);
  } catch (const std::exception& e) {
    return fail(std::string("it is not valid MessagePack (") + e.what() + ")");
  }
  const msgpack::object& root = oh.get();
  if (root.type != msgpack::type::MAP) return fail("it does not hold a record envelope");
  const msgpack::object* type = MapValue(root, "type");
  if (!type || type->type != msgpack::type::STR || type->as<std::string>() != kSaveDataType)
    return fail("it does not hold a SaveData record");
  const msgpack::object* version = MapValue(root, "version");
  if (!version || version->type != msgpack::type::POSITIVE_INTEGER)
    return fail("its format version is missing");
  if (version->via.u64 != static_cast<uint64_t>(kSaveDataVersion))
    return fail("its format version " + std::to_string(version->via.u64) + " is not " +
                std::to_string(kSaveDataVersion));
  const msgpack::object* fields = MapValue(root, "fields");
  if (!fields || fields->type != msgpack::type::MAP) return fail("its fields are missing");

  SaveData read;  // constructor defaults for whatever the file lacks
  ForEachField(read, [&](const char* name, auto& value) {
    const msgpack::object* v = MapValue(*fields, name);
    if (!v) return;
    try {
      std::remove_reference_t<decltype(value)> converted;
      v->convert(converted);
      value = std::move(converted);
    } catch (const std::exception&) {
      eng::LogL("SaveData: field '", name, "' has the wrong type; keeping its default");
    }
  });
  if (offset != bytes.size())
    eng::LogL("SaveData: ignoring ", bytes.size() - offset, " bytes after the record");
  out = std::move(read);
  return true;
}

std::string SaveDataToJson(const SaveData& data) {
  std::ostringstream s;
  s << '{';
  bool first = true;
  ForEachField(data, [&](const char* name, const auto& value) {
    if (!first) s << ',';
    first = false;
    JsonString(s, name);
    s << ':';
    JsonValue(s, value);
  });
  s << '}';
  return s.str();
}
