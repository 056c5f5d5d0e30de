#include "engine/scheduler.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/component.h"
#include "engine/context.h"

namespace eng {

namespace {
// A repeating call never runs more often than this within one frame, so a
// zero or tiny interval cannot stall the game.
constexpr int kMaxRepeatsPerFrame = 64;
// Delays arrive as floats (0.6f is a hair above 0.6): due times this close
// count as reached, and as the same moment when ordering.
constexpr double kDueEpsilon = 1e-5;
}  // namespace

void Scheduler::Schedule(Component* target, const std::string& name, double now, float delay,
                         float interval) {
  const MethodEntry* m = target->methods().Find(name);
  if (!m) {
    LogL("Invoke: ", target->methods().className, " has no method named '", name, "'");
    return;
  }
  calls_.push_back({target, m, now + std::max(0.f, delay), interval, nextSeq_++, true});
}

void Scheduler::Cancel(Component* target, const std::string& name) {
  for (auto& c : calls_)
    if (c.live && c.target == target && name == c.method->name) c.live = false;
}

void Scheduler::CancelAll(Component* target) {
  for (auto& c : calls_)
    if (c.target == target) c.live = false;
}

bool Scheduler::Pending(const Component* target, const std::string& name) const {
  for (auto& c : calls_)
    if (c.live && c.target == target && name == c.method->name) return true;
  return false;
}

void Scheduler::Run(double now) {
  if (running_) return;
  running_ = true;
  const uint64_t passSeq = nextSeq_;  // calls scheduled from here on wait a frame
  std::vector<int> repeats;           // per call index, runs this frame
  for (;;) {
    // The earliest due call, ties broken by scheduling order.
    int best = -1;
    for (int i = 0; i < static_cast<int>(calls_.size()); ++i) {
      const Call& c = calls_[i];
      if (!c.live || c.seq >= passSeq || c.due > now + kDueEpsilon) continue;
      if (best < 0) {
        best = i;
        continue;
      }
      const double d = c.due - calls_[best].due;
      if (d < -kDueEpsilon || (d <= kDueEpsilon && c.seq < calls_[best].seq)) best = i;
    }
    if (best < 0) break;
    Call& c = calls_[best];
    Component* target = c.target;
    const MethodEntry* method = c.method;
    if (c.interval > 0.0) {
      if (static_cast<int>(repeats.size()) <= best) repeats.resize(best + 1, 0);
      c.due += c.interval;
      // Capped: the rest waits for the next frame. An interval below the due
      // tolerance would still be due now and never let the frame end.
      if (++repeats[best] >= kMaxRepeatsPerFrame && c.due <= now + kDueEpsilon)
        c.due = now + std::max(c.interval, 2 * kDueEpsilon);
    } else {
      c.live = false;
    }
    if (trace) trace(traceUser, now, target, method->name);
    method->call(target);  // may schedule, cancel or destroy; calls_ may grow
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.live; }),
               calls_.end());
  running_ = false;
#if ENG_INVARIANTS
  // The queue stays in scheduling order (ties at one due time rely on it),
  // holds only live calls, and nothing that was due in this pass is left.
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    ENG_ASSERT(c.live && c.target && c.method);
    ENG_ASSERT(i == 0 || calls_[i - 1].seq < c.seq);
    ENG_ASSERT(c.seq >= passSeq || c.due > now + kDueEpsilon);
  }
#endif
}

}  // namespace eng

