/*
 * Forwards named delayed calls to the current context's scheduler, keyed by component and method
 * name and timed from the game clock.
 */
#include "engine/component.h"

#include "engine/context.h"
#include "engine/object.h"

namespace eng {

const MethodTable& Component::methods() const {
  // One empty table serves the classes that declare no callable methods.
  static const MethodTable none{"Component", {}};
  return none;
}

Transform& Component::transform() const { return object_->transform; }

void Component::Invoke(const std::string& name, float delaySeconds) {
  Context& c = Ctx();
  c.scheduler.Schedule(this, name, c.time, delaySeconds, 0.f);
}

void Component::InvokeRepeating(const std::string& name, float firstSeconds, float intervalSeconds) {
  Context& c = Ctx();
  // Invoke passes an interval of 0 for a single call, so a repeating one is given a small positive
  // interval instead.
  c.scheduler.Schedule(this, name, c.time, firstSeconds, intervalSeconds > 0.f ? intervalSeconds : 1e-4f);
}

void Component::CancelInvoke(const std::string& name) { Ctx().scheduler.Cancel(this, name); }

bool Component::IsInvoking(const std::string& name) const { return Ctx().scheduler.Pending(this, name); }

}  // namespace eng
