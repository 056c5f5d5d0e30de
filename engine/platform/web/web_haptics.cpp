#include "engine/platform/web/web_haptics.h"

#include <emscripten.h>

EM_JS(int, gavel_can_vibrate, (), {
  return typeof window.navigator.vibrate === "function" ? 1 : 0;
});

// Skips the call before the first touch: the browser would refuse it anyway
// and print a console warning each time. Browsers without userActivation
// decide for themselves.
EM_JS(void, gavel_vibrate, (const int* ms, int count), {
  var ua = window.navigator.userActivation;
  if (ua && !ua.hasBeenActive) return;
  var pattern = [];
  for (var i = 0; i < count; i++) pattern.push(HEAP32[(ms >> 2) + i]);
  window.navigator.vibrate(pattern);
});

namespace eng::web {

VibrationPattern PatternFor(HapticPattern p) {
  // Single taps differ by length; notifications are rhythms, so selection,
  // medium impact and warning never feel alike.
  switch (p) {
    case HapticPattern::Selection: return {1, {8}};
    case HapticPattern::LightImpact: return {1, {15}};
    case HapticPattern::MediumImpact: return {1, {30}};
    case HapticPattern::HeavyImpact: return {1, {55}};
    case HapticPattern::Success: return {3, {15, 60, 30}};
    case HapticPattern::Warning: return {3, {40, 80, 40}};
    case HapticPattern::Failure: return {5, {50, 60, 50, 60, 50}};
  }
  return {};
}

WebHaptics::WebHaptics() : available_(gavel_can_vibrate() != 0) {}

void WebHaptics::Play(HapticPattern pattern) {
  if (!available_) return;
  const VibrationPattern v = PatternFor(pattern);
  if (v.count > 0) gavel_vibrate(v.ms, v.count);
}

}  // namespace eng::web
