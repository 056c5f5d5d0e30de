/*
 * Hooks the scheduler and Core to log delayed calls and verdict times, which the queries then scan
 * in the order they ran.
 */
#include "support/timeline.h"

#include "engine/component.h"
#include "engine/context.h"
#include "game/core.h"
#include "support/game_driver.h"

Timeline::Timeline(GameDriver& g) : g_(g) {
  eng::Scheduler& s = g.t().ctx().scheduler;
  // A plain function pointer cannot capture, so `this` travels in traceUser.
  s.trace = &Timeline::Record;
  s.traceUser = this;
  // Assigning inputTrace replaces any earlier hook. Drags with an empty direction are no verdict
  // and leave lastVerdict_ alone.
  g.core()->inputTrace = [this](const char* method, const std::string& arg) {
    if (std::string(method) == "PassDragDirection" && (arg == "left" || arg == "right"))
      lastVerdict_ = g_.time();
  };
}

// Both hooks point at this object, so the driver must outlive it.
Timeline::~Timeline() {
  g_.t().ctx().scheduler.trace = nullptr;
  g_.core()->inputTrace = nullptr;
}

void Timeline::Record(void* self, double now, const eng::Component* target, const char* name) {
  static_cast<Timeline*>(self)->calls_.push_back({now, std::string(target->methods().className) + "." + name});
}

double Timeline::First(const std::string& name, double from) const {
  for (const Call& c : calls_)
    if (c.time >= from && c.name == name) return c.time;
  return -1.0;
}

// Both ends count: a call at exactly 2.0 falls in 1.0 to 2.0 and in 2.0 to 3.0.
int Timeline::Count(const std::string& name, double from, double to) const {
  int n = 0;
  for (const Call& c : calls_) n += c.time >= from && c.time <= to && c.name == name;
  return n;
}

std::vector<std::string> Timeline::NamesFrom(double from, double to) const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.time >= from && c.time <= to) out.push_back(c.name);
  return out;
}
