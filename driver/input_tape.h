// InputTape: the raw input of one headless session, frame by frame, so the
// session replays exactly. With the same scene, seed and frame rate, the
// same events queued before the same frames give the same game: every
// delayed call, every click and the same save.
//
// Recording: Add every event as it is queued and call EndFrame after each
// App::Frame; `frames` is then the number of frames played. Replaying: before
// frame k, Queue(app, k) queues what was recorded for it.
//
// The text form, one item a line:
//   gavel-tape 1
//   seed 5
//   fps 60
//   frames 2490
//   <frame> down|move|up <x> <y>     logical pixels, origin bottom-left
//   <frame> left|right               arrow keys
// Events come in frame order, each frame below `frames`. Decode takes only
// that (no trailing junk, no NaN or infinity) and says which line is wrong.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"

class InputTape {
 public:
  struct Entry {
    int64_t frame;
    eng::InputEvent event;
  };
  uint32_t seed = 0;
  double fps = 60.0;
  int64_t frames = 0;
  std::vector<Entry> events;

  void Add(const eng::InputEvent& e) { events.push_back({frames, e}); }
  void EndFrame() { ++frames; }
  // Queues the events recorded for `frame`; frames must be asked in order.
  void Queue(eng::App& app, int64_t frame);

  std::string Encode() const;
  // False (with the reason in *why) on anything but the text form above;
  // *out is then unchanged.
  static bool Decode(std::string_view text, InputTape* out, std::string* why);

 private:
  size_t next_ = 0;
};
