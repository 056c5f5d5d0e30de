#include "characters/crowd_walker.h"

#include "characters/character_parts.h"
#include "characters/crowd_controller.h"
#include "characters/face.h"
#include "characters/hair.h"
#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/globals.h"

namespace {
constexpr float kDoorX = -8.37f;
constexpr float kFloorY = -1.58f;
constexpr float kDoorZ = 5.43f;     // right door; the left door is at -kDoorZ
constexpr float kAisleHalf = 0.62f;  // the aisle line is drawn in [-0.62, 0.62]
// The walk-in, from a start delay d: +d into the aisle; +d+0.35 along it,
// turning to the bench; +d+0.7 to the seat's row, turning along it; +d+1.05
// turning to the bench and FinishWalk. Each leg 0.35, each turn 0.2.
constexpr float kLegSeconds = 0.35f;
constexpr float kTurnSeconds = 0.2f;
constexpr float kFacingBenchYaw = 90.f;
constexpr int kDelayChoices = 3;  // start delay 0, 1 or 2 s
}  // namespace

void CrowdWalker::Start() { savedPosition = transform().position(); }

void CrowdWalker::SetDetails() {
  if (faceMain) eng::Destroy(faceMain->object());
  if (hairMain) eng::Destroy(hairMain->object());
  faceMain = nullptr;
  hairMain = nullptr;
  // Attaching also draws the hair and the plain face for our gender.
  AttachFaceAndHair(head, isFemale, &faceMain, &hairMain);
}

void CrowdWalker::WalkIn() {
  using eng::Tween;
  eng::Object* self = object();
  SetDetails();
  if (auto* anim = self->GetComponent<eng::Animator>()) {
    anim->Play("walk");
    anim->speed = 2.f;
  }
  self->transform.localPosition = eng::Vec3(kDoorX, kFloorY, kDoorZ);
  const float aisle = eng::Rng().Range(-kAisleHalf, kAisleHalf);
  float entryYaw = 180.f, seatYaw = 0.f;
  if (isLeft) {
    self->transform.localPosition.z = -kDoorZ;
    entryYaw = 0.f;
    seatYaw = 180.f;
  }
  self->transform.SetWorldYaw(entryYaw);
  const float d = static_cast<float>(eng::Rng().Range(kDelayChoices));

  Tween::MoveLocalZ(self, aisle, kLegSeconds).SetDelay(d);
  Tween::MoveLocalX(self, savedPosition.x, kLegSeconds).SetDelay(d + kLegSeconds);
  Tween::RotateY(self, kFacingBenchYaw, kTurnSeconds).SetDelay(d + kLegSeconds);
  Tween::MoveLocalZ(self, savedPosition.z, kLegSeconds).SetDelay(d + 2 * kLegSeconds);
  Tween::RotateY(self, seatYaw, kTurnSeconds).SetDelay(d + 2 * kLegSeconds);
  Tween::RotateY(self, kFacingBenchYaw, kTurnSeconds).SetDelay(d + 3 * kLegSeconds);
  Invoke("FinishWalk", d + 3 * kLegSeconds);
}

void CrowdWalker::FinishWalk() {
  auto* anim = object()->GetComponent<eng::Animator>();
  if (anim && gv::core && gv::core->crowd) anim->Play(gv::core->crowd->GetRandomStand());
}
