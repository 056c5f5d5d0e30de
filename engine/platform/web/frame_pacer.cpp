#include "engine/platform/web/frame_pacer.h"

namespace eng::web {

namespace {
// A refresh that arrives a little before the deadline still counts: callback
// times jitter by a millisecond or two, and a 60 Hz display must not drop
// to 30. A quarter period keeps 120 and 144 Hz refreshes from sneaking in.
constexpr double kEarlySlackPeriods = 0.25;
}  // namespace

void FramePacer::SetMaxFps(double fps) {
  period_ = fps > 0.0 ? 1.0 / fps : 1.0 / kMaxFps;
}

bool FramePacer::Tick(double now, double* dt) {
  if (!started_) {
    started_ = true;
    last_ = now;
    next_ = now + period_;
    *dt = 0.0;
    return true;
  }
  if (now < next_ - kEarlySlackPeriods * period_) return false;
  *dt = now - last_;
  last_ = now;
  next_ += period_;
  // After a stall (hidden tab, slow frame) start afresh instead of running
  // a burst of frames to catch up.
  if (next_ <= now) next_ = now + period_;
  return true;
}

}  // namespace eng::web
