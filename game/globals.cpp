#include "game/globals.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/context.h"
#include "game/core.h"
#include "game/data_manager.h"

Core* gv::core = nullptr;
eng::TimePoint gv::startedGameTime{};
int32_t gv::maxLevel = 6;

namespace {
// Every front end and test hands the game a clock; there is no other source
// of the date, so a run without one reads the epoch rather than the host's.
eng::TimePoint UtcNow() {
  eng::Clock* clock = eng::Ctx().services.clock;
  return clock ? clock->UtcNow() : eng::TimePoint{};
}
}  // namespace

void gv::ResetStartTime() { startedGameTime = UtcNow(); }

int32_t gv::GetTimePassed() { return GetSecondsPassed(startedGameTime, UtcNow()); }

int32_t gv::GetSecondsPassed(eng::TimePoint d1, eng::TimePoint d2) {
  const double seconds = std::chrono::duration<double>(d2 - d1).count();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (!(seconds > kMin)) return std::numeric_limits<int32_t>::min();  // also NaN
  if (seconds >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(seconds));
}

SaveData& pd::saveData() { return gv::core->saveData; }
void pd::saveData(const SaveData& record) { gv::core->saveData = record; }
void pd::save() { DataManager::Save(); }
