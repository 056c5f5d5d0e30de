// Caps the game's frame rate while the browser calls us at display rate.
// requestAnimationFrame runs at 60, 90, 120 or 144 Hz depending on the
// phone; the game steps at most kMaxFps times a second. Each due frame sets
// the next deadline one period later, so on a 90 Hz display frames run on
// two refreshes out of three and average 60 per second. Pure arithmetic on
// the times it is given (seconds), testable natively.
#pragma once

namespace eng::web {

class FramePacer {
 public:
  static constexpr double kMaxFps = 60.0;

  explicit FramePacer(double maxFps = kMaxFps) { SetMaxFps(maxFps); }
  void SetMaxFps(double fps);

  // True if a frame is due at `nowSeconds`; then *dtSeconds is the real time
  // since the previous due frame (0 for the first one).
  bool Tick(double nowSeconds, double* dtSeconds);

 private:
  double period_ = 1.0 / kMaxFps;
  double last_ = 0.0;
  double next_ = 0.0;
  bool started_ = false;
};

}  // namespace eng::web
