// Gestures: a player's thumb as pointer events, one frame at a time. A tap is
// a press this frame and a release the next; a swipe is a press, kSwipeMoves
// moves spread evenly to the end point, then a release there. Everything goes
// in through App::Queue, so the event system sees what a real thumb makes.
// Both the script bot (AutoPlay) and the tests' GameDriver play these.
//
// Start a gesture, then call Continue once per frame before App::Frame until
// it returns false. An InputTape given to Record gets every event queued.
// Main thread only; owns no scene objects.
#pragma once
#include <string>

#include "engine/math.h"

namespace eng {
class App;
class Scene;
struct InputEvent;
}  // namespace eng
class InputTape;

class Gestures {
 public:
  static constexpr int kSwipeMoves = 4;

  explicit Gestures(eng::App& app) : app_(app) {}

  void StartTap(eng::Vec2 at);
  void StartSwipe(eng::Vec2 from, eng::Vec2 to);
  // Queues the next event of the gesture under way; false when there is none.
  bool Continue();
  bool busy() const { return kind_ != Kind::None; }
  void Record(InputTape* tape) { tape_ = tape; }

 private:
  enum class Kind { None, TapUp, Swipe };
  void Queue(const eng::InputEvent& e);

  eng::App& app_;
  InputTape* tape_ = nullptr;
  Kind kind_ = Kind::None;
  eng::Vec2 at_{0.f};
  eng::Vec2 to_{0.f};
  int step_ = 0;
};

// The centre, in logical pixels, of the shown button carrying `id`, when it
// is the topmost target there and big enough to hit; false otherwise.
bool FindButtonCentre(eng::Scene& scene, const std::string& id, eng::Vec2* centre);
