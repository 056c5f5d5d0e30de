// Haptics of the web front end: navigator.vibrate with a short pattern per
// HapticPattern. Browsers accept vibrate at any time once the player has
// touched the page (sticky user activation), so every pattern plays from
// then on, also those of frames without input (the gavel strike comes well
// after the swipe). Before the first touch, and on phones without a vibrator
// (and iOS Safari), Play does nothing.
#pragma once
#include "engine/services.h"

namespace eng::web {

// Vibration pattern in milliseconds: on, off, on, ... (at most 5 entries).
struct VibrationPattern {
  int count = 0;
  int ms[5] = {};
};
VibrationPattern PatternFor(HapticPattern p);

class WebHaptics : public Haptics {
 public:
  WebHaptics();
  void Play(HapticPattern pattern) override;
  bool available() const { return available_; }

 private:
  bool available_ = false;
};

}  // namespace eng::web
