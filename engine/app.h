// App: one running game. Front ends (desktop, web, headless runner, tests)
// queue input and notifications and call Frame(dt); this file defines the one
// frame order every front end shares:
//   1. input and notifications are queued by the front end
//   2. dt is clamped to 0..kMaxFrameSeconds and the game clock advances
//   3. notifications are delivered, then pointer and key input
//   4. components waiting for Start are started
//   5. due delayed calls run
//   6. tweens, then animators, then particles advance
//   7. objects marked for destruction are removed
// Rendering (step 8) is the front end's business, after Frame.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/context.h"

namespace eng {

// Only real stalls (a hitch, a page back from the background) are cut short:
// a slow phone's long frames still play the timelines at real speed.
constexpr double kMaxFrameSeconds = 0.25;

enum class Note { FocusGained, FocusLost, Paused, Resumed, Quit };

struct InputEvent {
  enum Kind { PointerDown, PointerMove, PointerUp, KeyLeft, KeyRight } kind;
  Vec2 pos{0.f};  // logical pixels, origin bottom-left, y up
};

// Makes its context current when made and on every Frame; going away it
// tears down in its own context and leaves another App's current (none, if
// it was the current one). Not re-entrant: never call Frame from a callback.
class App {
 public:
  explicit App(const Services& services);
  ~App();
  App(const App&) = delete;

  Context& ctx() { return *ctx_; }
  Scene& scene() { return ctx_->scene; }
  double time() const { return ctx_->time; }

  // Delivered in order in the next Frame (step 3); safe from callbacks, where
  // they wait for the frame after.
  void Queue(const InputEvent& e) { input_.push_back(e); }
  void Notify(Note n) { notes_.push_back(n); }
  // The game area in logical pixels (portrait); sizes every Canvas and
  // re-applies every Anchor. Front ends call it at start and on resize.
  void SetScreenSize(Vec2 logical);
  Vec2 screenSize() const { return screen_; }
  // Advances one frame; the very first frame runs at time 0, and a dt that is
  // not a positive number (NaN from a broken clock) advances nothing.
  void Frame(double dt);

 private:
  std::unique_ptr<Context> ctx_;
  std::vector<InputEvent> input_;
  std::vector<Note> notes_;
  bool first_ = true;
  Vec2 screen_{390.f, 844.f};
};

}  // namespace eng
