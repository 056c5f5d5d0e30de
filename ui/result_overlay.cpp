#include "ui/result_overlay.h"

#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/util.h"

using eng::Ease;
using eng::Tween;

namespace {
constexpr const char* kFadeColor = "D95046";
// From ShowResult: the red edges fade out over 1 s; "oops" pops in (0.3)
// and at +1.5 shrinks away (0.3).
constexpr float kFadeSeconds = 1.f;
constexpr float kPopSeconds = 0.3f;
constexpr float kShownSeconds = 1.5f;
}  // namespace

void ResultOverlay::ShowResult() {
  eng::LogLine("SHOULD SHOW RESULT OVERLAY");
  object()->SetActive(true);
  oops->SetActive(false);
  nice->SetActive(false);
  oops->SetActive(true);
  Util::PlaySound(eng::Sound::Groan);
  Fade(1.f);
  resultTxt->transform.localScale = eng::Vec3(0.f);
  Tween::Scale(resultTxt, 1.f, kPopSeconds).SetEase(Ease::OutBack);
  Tween::Scale(resultTxt, 0.f, kPopSeconds).SetEase(Ease::InBack).SetDelay(kShownSeconds);
  // Captures only `this` so the callback stays inside std::function's buffer.
  Tween::Value(object(), 1.f, 0.f, kFadeSeconds, [this](float a) { Fade(a); });
}

void ResultOverlay::Fade(float alpha) {
  const eng::Color c = Util::GetColor(kFadeColor, alpha);
  fadeLeft->color = c;
  fadeRight->color = c;
}
