// The two process-wide holders: `gv` (the game controller, the start of the
// current play-time interval, the level bound) and `pd` (the save record,
// reached through the controller, and saving it).
//
// `gv::core` is set by Core as the first step of its start-up; `pd` works only
// after that. The clock is the engine's Clock service, so tests control time.
// Everything here runs on the main thread and is safe from callbacks.
#pragma once
#include <cstdint>

#include "engine/services.h"

class Core;
struct SaveData;

struct gv {
  static Core* core;
  static eng::TimePoint startedGameTime;
  static int32_t maxLevel;  // 6 until the controller copies its maxLevels in

  static void ResetStartTime();
  // Whole seconds since startedGameTime (see GetSecondsPassed).
  static int32_t GetTimePassed();
  // Whole seconds from d1 to d2, the fraction dropped (toward zero); negative
  // when d2 is earlier. Clamped to the 32-bit range instead of overflowing.
  static int32_t GetSecondsPassed(eng::TimePoint d1, eng::TimePoint d2);
};

struct pd {
  static SaveData& saveData();  // gv::core->saveData
  static void saveData(const SaveData& record);
  static void save();  // DataManager::Save
};
