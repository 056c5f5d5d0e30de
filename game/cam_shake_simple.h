// CamShakeSimple: a 0.1 s camera shake around where the camera is.
// StartShake records the camera's world position as originalCameraPosition
// (unless a shake is already running) and runs CameraShake every 0.01 s (the
// scheduler runs each due step, one or two per frame at 60 fps) and
// StopShaking after 0.1 s, which puts the camera back there. Main thread only.
#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render_data.h"

class CamShakeSimple : public eng::Component {
 public:
  eng::Vec3 originalCameraPosition{0.f};  // world position the shake returns to
  float shakeAmt = 0.f;
  eng::Camera* mainCamera = nullptr;

  void StartShake();
  void CameraShake();
  void StopShaking();

  ENG_INVOKABLE(CamShakeSimple, ENG_METHOD(CamShakeSimple, StartShake),
                ENG_METHOD(CamShakeSimple, CameraShake), ENG_METHOD(CamShakeSimple, StopShaking))
};
