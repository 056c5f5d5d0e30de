#include "game/cam_shake_simple.h"

#include "engine/context.h"
#include "engine/object.h"

namespace {
constexpr float kShakeSeconds = 0.1f;
constexpr float kStepSeconds = 0.01f;
constexpr float kStepRange = 0.01f;  // units per axis per step
}  // namespace

void CamShakeSimple::StartShake() {
  // A shake on top of a running one keeps the first one's home, not a
  // shaken position.
  if (mainCamera && !IsInvoking("StopShaking")) originalCameraPosition = mainCamera->transform().position();
  shakeAmt = 0.1f;
  InvokeRepeating("CameraShake", 0.f, kStepSeconds);
  Invoke("StopShaking", kShakeSeconds);
}

void CamShakeSimple::CameraShake() {
  if (!(shakeAmt > 0.f) || !mainCamera) return;
  const float dy = eng::Rng().Range(-kStepRange, kStepRange);
  eng::Transform& t = mainCamera->transform();
  const eng::Vec3 pos = t.position();
  const float dx = eng::Rng().Range(-kStepRange, kStepRange);
  t.SetPosition(pos + eng::Vec3(dx, dy, 0.f));
}

void CamShakeSimple::StopShaking() {
  CancelInvoke("CameraShake");
  if (mainCamera) mainCamera->transform().SetPosition(originalCameraPosition);
}
