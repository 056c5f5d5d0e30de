// Util: feedback helpers shared by the game. Colours from six-digit hex
// strings, device haptics under a 0.1 s lock (the lock's timer lives in Core),
// sound effects under the player's switch, and the camera shake. HapticKind is the engine's haptic pattern kind.
// Main thread only; safe from callbacks.
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/services.h"

using HapticKind = eng::HapticPattern;

struct Util {
  static bool vibrationIsLocked;  // set and cleared only by Core

  // "RRGGBB" (also "RGB", "RGBA", "RRGGBBAA"; either case, no "#") with the
  // alpha replaced by `alpha`. Text that does not parse gives black.
  static eng::Color GetColor(const std::string& hex, double alpha);
  // Plays the pattern unless the lock is set or the player turned haptics off;
  // a played pattern starts a new lock.
  static void Vibrate(HapticKind _type);
  static void ScreenShake();
  // Plays a sound unless the player turned sound off (saveData.audioEnabled).
  static void PlaySound(eng::Sound _sound);
  // A loop (the gallery's murmur) under the same switch; stopping always works.
  static void StartLoop(eng::Sound _sound);
  static void StopLoop(eng::Sound _sound);
  // Silences every shot and loop at once (the switch going off).
  static void StopAllSounds();
};
