// AutoPlay: plays the courtroom by script, the way a player's thumb would.
// Each frame, before App::Frame, Tick looks at what the scene shows and
// plays a gesture (driver/gestures.h) at the screen positions of the buttons
// (or a swipe across the touch layer), so input goes through the event system:
//   title        -> taps "playGame"
//   evidence     -> taps "exitEvidence" once the panel has come to rest open
//   tutorial     -> taps "okTutorial"
//   hearing open -> after a short look, swipes left (L, Guilty) or right
//                   (R, Not Guilty), the next letter of `verdicts`, reused
//                   from its start when it runs out
//   results      -> taps "next", until `days` results screens have opened
// Record(tape) puts every event it queues on an InputTape.
// Main thread only; it owns no scene objects.
#pragma once
#include <string>

#include "driver/gestures.h"

namespace eng {
class App;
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
  void Record(InputTape* tape) { gestures_.Record(tape); }

  // Seconds a hearing stays open before the swipe (a human glance).
  static constexpr double kLookSeconds = 0.6;
  static constexpr float kSwipePx = 160.f;

 private:
  bool TryClick(const std::string& id);

  eng::App& app_;
  Gestures gestures_;
  std::string verdicts_;
  int days_;
  int daysGraded_ = 0;
  int verdictsGiven_ = 0;
  bool resultsWereOpen_ = false;
  double hearingSince_ = -1.0;
  int evidenceRestFrames_ = 0;
};
