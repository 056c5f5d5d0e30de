// The engine context: the scene, the delayed-call scheduler, the tween pool,
// the UI event system, the resources and the services of one running game.
// App makes its context current; engine code and components reach it through
// eng::Ctx(). Tests build one App (and so one context) per test.
#pragma once
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace eng {

struct Services {
  Log* log = nullptr;
  Random* random = nullptr;
  Clock* clock = nullptr;
  Storage* storage = nullptr;
  Haptics* haptics = nullptr;
  Analytics* analytics = nullptr;
  Social* social = nullptr;
  Audio* audio = nullptr;
};

struct Context {
  explicit Context(const Services& s) : services(s), events(&scene) {}
  Services services;
  Scene scene;
  Scheduler scheduler;
  TweenPool tweens;
  EventSystem events;
  Resources resources;
  AppServices app;
  Physics physics;
  Object* mainCamera = nullptr;
  double time = 0.0;   // game clock in seconds since start-up
  uint64_t frame = 0;
};

inline Context* g_currentContext = nullptr;
// The current App's context: valid in its Frame (and so in every callback),
// while it is built and while it tears down; between Apps there may be none.
inline Context& Ctx() { return *g_currentContext; }
inline void SetCurrentContext(Context* ctx) {
  g_currentContext = ctx;
  g_currentTweens = ctx ? &ctx->tweens : nullptr;
}

// Log shorthands.
void LogLine(const std::string& line);
template <class... Args>
void LogL(const Args&... args) { LogLine(Concat(args...)); }

// The shared random generator.
inline Random& Rng() { return *Ctx().services.random; }

}  // namespace eng
