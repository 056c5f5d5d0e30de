/*
 * Gates feedback calls on the player's saved settings and the vibration lock, then forwards them
 * to the engine services, skipping a service that is absent; it also parses colour strings for
 * GetColor.
 */
#include "game/util.h"

#include "engine/context.h"
#include "game/cam_shake_simple.h"
#include "game/core.h"
#include "game/globals.h"

bool Util::vibrationIsLocked = false;

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The HTML hex forms: #RGB, #RGBA, #RRGGBB, #RRGGBBAA (alpha is replaced anyway).
bool ParseHtmlHex(const std::string& hex, eng::Color& out) {
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int d[8];
  for (size_t i = 0; i < n; ++i)
    if ((d[i] = HexDigit(hex[i])) < 0) return false;
  const bool shortForm = n <= 4;
  auto channel = [&](int k) {
    // Multiplying by 17 doubles a short digit: F gives 15 * 17 = 255, the same as FF, and 8 gives
    // 136, the same as 88.
    const int v = shortForm ? d[k] * 17 : d[2 * k] * 16 + d[2 * k + 1];
    return static_cast<float>(v) / 255.f;
  };
  out = eng::Color(channel(0), channel(1), channel(2), 1.f);
  return true;
}
}  // namespace

eng::Color Util::GetColor(const std::string& hex, double alpha) {
  eng::Color c(0.f, 0.f, 0.f, 0.f);
  // The parser writes c only on success, so after bad text the RGB stays zero and just the alpha
  // is set.
  ParseHtmlHex(hex, c);
  c.w = static_cast<float>(alpha);
  return c;
}

void Util::Vibrate(HapticKind _type) {
  if (vibrationIsLocked) return;
  if (!pd::saveData().haptics) return;
  if (eng::Haptics* h = eng::Ctx().services.haptics) h->Play(_type);
  // Comes last, so a call stopped by the lock or by the player's setting does not start a new
  // lock.
  gv::core->VibrationLock();
}

void Util::PlaySound(eng::Sound _sound) {
  if (!pd::saveData().audioEnabled) return;
  if (eng::Audio* a = eng::Ctx().services.audio) a->Play(_sound);
}

void Util::StartLoop(eng::Sound _sound) {
  if (!pd::saveData().audioEnabled) return;
  if (eng::Audio* a = eng::Ctx().services.audio) a->StartLoop(_sound);
}

void Util::StopLoop(eng::Sound _sound) {
  if (eng::Audio* a = eng::Ctx().services.audio) a->StopLoop(_sound);
}

void Util::StopAllSounds() {
  if (eng::Audio* a = eng::Ctx().services.audio) a->StopAll();
}

void Util::ScreenShake() { gv::core->camShake->StartShake(); }
