/*
 * Loops one hint by replaying a fixed path on its own object, each run queuing the next by name.
 * Start reads isLeft once, so changing it later does not move a running loop to the other side.
 */
#include "ui/tip_animator.h"

#include "engine/object.h"
#include "engine/tween.h"

using eng::Tween;
using eng::Vec3;

namespace {
constexpr float kY = -3.982f;
constexpr float kZ = -3.990001f;
constexpr float kStartX = 0.261f;
constexpr float kSwellX = 0.3855998f;
constexpr float kEndX = 0.666f;
constexpr float kSwellScale = 0.2f;
// One cycle: swells while sliding out (0.4), then shrinks (0.4) while
// sliding on (0.3); the next starts at 0.81, just after it has gone.
constexpr float kSwellSeconds = 0.4f;
constexpr float kFadeSlideSeconds = 0.3f;
constexpr float kCycleSeconds = 0.81f;
}  // namespace

void TipAnimator::Start() {
  if (isLeft)
    PulseLeft();
  else
    PulseRight();
}

void TipAnimator::PulseLeft() {
  Cycle(-1.f);
  Invoke("PulseLeft", kCycleSeconds);
}

void TipAnimator::PulseRight() {
  Cycle(1.f);
  Invoke("PulseRight", kCycleSeconds);
}

void TipAnimator::Cycle(float side) {
  eng::Object* self = object();
  self->transform.localScale = Vec3(0.f);
  self->transform.localPosition = Vec3(side * kStartX, kY, kZ);
  Tween::Scale(self, kSwellScale, kSwellSeconds);
  Tween::MoveLocal(self, Vec3(side * kSwellX, kY, kZ), kSwellSeconds);
  Tween::Scale(self, 0.f, kSwellSeconds).SetDelay(kSwellSeconds);
  Tween::MoveLocal(self, Vec3(side * kEndX, kY, kZ), kFadeSlideSeconds).SetDelay(kSwellSeconds);
}
