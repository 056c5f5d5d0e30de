// AutoPlay: plays the courtroom by script, the way a player's thumb would.
// Each frame, before App::Frame, Tick looks at what the scene shows and
// queues real pointer events at the screen positions of the buttons (or a
// drag across the touch layer), so input goes through the event system:
//   title        -> taps "playGame"
//   evidence     -> taps "exitEvidence" once the panel has come to rest open
//   tutorial     -> taps "okTutorial"
//   hearing open -> after a short look, swipes left (L, Guilty) or right
//                   (R, Not Guilty), the next letter of `verdicts`, reused
//                   from its start when it runs out
//   results      -> taps "next", until `days` results screens have opened
// Main thread only; it owns no scene objects.
#pragma once
#include <string>

#include "engine/math.h"

namespace eng {
class App;
class Object;
class Scene;
}  // namespace eng

class AutoPlay {
 public:
  // `verdicts` holds only 'L' and 'R' (see ValidVerdicts).
  AutoPlay(eng::App& app, std::string verdicts, int days);

  void Tick();
  bool finished() const { return daysGraded_ >= days_; }
  int daysGraded() const { return daysGraded_; }
  int verdictsGiven() const { return verdictsGiven_; }

  static bool ValidVerdicts(const std::string& verdicts);

  // Seconds a hearing stays open before the swipe (a human glance).
  static constexpr double kLookSeconds = 0.6;
  static constexpr float kSwipePx = 160.f;

 private:
  enum class Gesture { None, ClickUp, Swipe };
  void StartClick(eng::Vec2 at);
  void StartSwipe(bool left);
  bool ContinueGesture();
  bool TryClick(const std::string& id);

  eng::App& app_;
  std::string verdicts_;
  int days_;
  int daysGraded_ = 0;
  int verdictsGiven_ = 0;
  bool resultsWereOpen_ = false;
  double hearingSince_ = -1.0;
  int evidenceRestFrames_ = 0;

  Gesture gesture_ = Gesture::None;
  eng::Vec2 gestureAt_{0.f};
  eng::Vec2 gestureTo_{0.f};
  int gestureStep_ = 0;
};

// The centre, in logical pixels, of the shown button carrying `id`, when it
// is the topmost target there and big enough to hit; false otherwise.
bool FindButtonCentre(eng::Scene& scene, const std::string& id, eng::Vec2* centre);
