/*
 * Replays recorded input and converts it to and from a line-based text. Encode writes four header
 * lines and then the events; Decode reads them back through Words, Whole and Finite, checking
 * every field on the way. Both directions look event names up in kKinds, so an event kind needs
 * its row there to be saved or loaded. Queue walks the events with next_, which relies on the
 * frame order that Decode enforces.
 */
#include "driver/input_tape.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {
constexpr const char* kMagic = "gavel-tape 1";
constexpr int64_t kMaxFrames = 1'000'000'000;  // a million seconds at 1000 fps, gavel-sim's longest run

struct KindName {
  eng::InputEvent::Kind kind;
  const char* name;
  bool pointer;
};
constexpr KindName kKinds[] = {
    {eng::InputEvent::PointerDown, "down", true}, {eng::InputEvent::PointerMove, "move", true},
    {eng::InputEvent::PointerUp, "up", true},     {eng::InputEvent::KeyLeft, "left", false},
    {eng::InputEvent::KeyRight, "right", false},
};

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const size_t end = line.find(' ', i);
    words.push_back(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    i = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

template <class T>
bool Whole(std::string_view text, T* out) {
  // from_chars would read "-1" into a signed type, so signs are turned away first and a frame
  // number cannot be negative.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  // Both tests are needed: ec catches overflow, such as 4294967296 for the 32-bit seed, and ptr
  // catches leftovers, as in "12x".
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// strtod, which every C++ library has for floating point (from_chars may not).
template <class T>
bool Finite(std::string_view text, T* out) {
  if (text.empty() || text.front() == ' ') return false;
  // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
  const std::string s(text);
  char* end = nullptr;
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(s.c_str(), &end);
  else
    v = std::strtod(s.c_str(), &end);
  // strtod also accepts "nan" and "inf" and turns "1e999" into infinity, so a full parse alone is
  // not enough.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}
}  // namespace

// next_ only moves forward: events of frames that were passed over are dropped, and asking for an
// earlier frame again queues nothing.
void InputTape::Queue(eng::App& app, int64_t frame) {
  while (next_ < events.size() && events[next_].frame < frame) ++next_;
  for (; next_ < events.size() && events[next_].frame == frame; ++next_) app.Queue(events[next_].event);
}

std::string InputTape::Encode() const {
  char line[96];
  std::string text = kMagic;
  // 17 significant digits bring a double back exactly and 9 do the same for a float, so a decoded
  // tape holds the same fps and positions. The leading line break ends the magic line.
  std::snprintf(line, sizeof line, "\nseed %u\nfps %.17g\nframes %lld\n", static_cast<unsigned>(seed), fps,
                static_cast<long long>(frames));
  text += line;
  for (const Entry& e : events) {
    for (const KindName& k : kKinds) {
      if (k.kind != e.event.kind) continue;
      if (k.pointer)
        std::snprintf(line, sizeof line, "%lld %s %.9g %.9g\n", static_cast<long long>(e.frame), k.name,
                      static_cast<double>(e.event.pos.x), static_cast<double>(e.event.pos.y));
      else
        std::snprintf(line, sizeof line, "%lld %s\n", static_cast<long long>(e.frame), k.name);
      text += line;
    }
  }
  return text;
}

bool InputTape::Decode(std::string_view text, InputTape* out, std::string* why) {
  // Parsing fills a local tape that is moved to *out only at the end, which keeps *out untouched
  // on failure.
  InputTape tape;
  int lineNo = 0;
  auto fail = [&](const std::string& reason) {
    if (why) *why = "line " + std::to_string(lineNo) + ": " + reason;
    return false;
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      ++lineNo;
      return fail("the last line has no line end (a cut-off file?)");
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    const std::vector<std::string_view> w = Words(line);
    if (lineNo == 1) {
      // The whole line is compared here, so extra spaces fail; the later lines are compared word
      // by word and may have them.
      if (line != kMagic) return fail(std::string("not an input tape (it must start with \"") + kMagic + "\")");
      continue;
    }
    if (lineNo == 2) {
      if (w.size() != 2 || w[0] != "seed" || !Whole(w[1], &tape.seed)) return fail("expected \"seed <0..4294967295>\"");
      continue;
    }
    if (lineNo == 3) {
      if (w.size() != 2 || w[0] != "fps" || !Finite(w[1], &tape.fps) || tape.fps < 1.0 || tape.fps > 1000.0)
        return fail("expected \"fps <1..1000>\"");
      continue;
    }
    if (lineNo == 4) {
      if (w.size() != 2 || w[0] != "frames" || !Whole(w[1], &tape.frames) || tape.frames > kMaxFrames)
        return fail("expected \"frames <0..1000000000>\"");
      continue;
    }
    Entry e{};
    if (w.size() < 2 || !Whole(w[0], &e.frame)) return fail("expected \"<frame> <event>\"");
    // With 10 frames the last valid number is 9, and a tape of 0 frames can hold no events.
    if (e.frame >= tape.frames) return fail("frame " + std::to_string(e.frame) + " is not below the frame count");
    // Equal frame numbers pass, since one frame may carry several events; their order in the text
    // is the order they are queued in.
    if (!tape.events.empty() && e.frame < tape.events.back().frame) return fail("the frames go backwards");
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
      if (w[1] == k.name) kind = &k;
    if (!kind) return fail("unknown event \"" + std::string(w[1]) + "\"");
    e.event.kind = kind->kind;
    if (kind->pointer) {
      if (w.size() != 4 || !Finite(w[2], &e.event.pos.x) || !Finite(w[3], &e.event.pos.y))
        return fail(std::string("\"") + kind->name + "\" needs two finite coordinates");
    } else if (w.size() != 2) {
      return fail(std::string("\"") + kind->name + "\" takes nothing after it");
    }
    tape.events.push_back(e);
  }
  if (lineNo < 4) {
    ++lineNo;
    return fail("the file ends before its header does");
  }
  *out = std::move(tape);
  return true;
}
