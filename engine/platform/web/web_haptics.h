// Haptics of the web front end: navigator.vibrate with a short pattern per
// HapticPattern. Browsers accept vibrate only after the player has touched
// the page, and phones without a vibrator (and iOS Safari) lack it; then Play
// does nothing. Vibrations are only sent from frames driven by input, so a
// buzz always answers something the player did; the front end marks those
// frames with SetInputFrame around App::Frame.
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
  void SetInputFrame(bool on) { inputFrame_ = on; }
  bool available() const { return available_; }

 private:
  bool available_ = false;
  bool inputFrame_ = false;
};

}  // namespace eng::web
