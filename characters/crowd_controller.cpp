/*
 * Drives the spectators as a group by looping over crowd and skipping null entries. SitDown and
 * StandIdle pose everyone through CrowdAction, then set seated and switch the murmur loop to
 * match.
 */
#include "characters/crowd_controller.h"

#include "characters/crowd_walker.h"
#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"
#include "game/util.h"

namespace {
constexpr float kMinSpeed = 1.95f;
constexpr float kMaxSpeed = 2.15f;
constexpr int kSitPoses = 6;
constexpr int kStandPoses = 2;
}  // namespace

void CrowdController::StandIdle() {
  CrowdAction("stand");
  seated = false;
  Util::StopLoop(eng::Sound::Murmur);
}

void CrowdController::SitDown() {
  CrowdAction("sit");
  seated = true;
  Util::StartLoop(eng::Sound::Murmur);
}

// Leaves seated and the murmur as they are, so a seated gallery has to go through StandIdle first
// to fall quiet.
void CrowdController::CrowdWalkIn() {
  for (eng::Animator* a : crowd) {
    if (!a) continue;
    if (auto* walker = a->object()->GetComponent<CrowdWalker>())
      walker->WalkIn();
    else
      eng::LogL("CrowdController: spectator '", a->object()->name, "' has no CrowdWalker");
  }
}

void CrowdController::CrowdAction(const std::string& _action) {
  for (eng::Animator* a : crowd) {
    if (!a) continue;
    // Drawn per spectator, so that equal poses drift apart instead of moving in step.
    a->speed = eng::Rng().Range(kMinSpeed, kMaxSpeed);
    std::string state;
    if (_action == "sit")
      state = GetRandomSit();
    else if (_action == "stand")
      state = GetRandomStand();
    a->Play(state);
  }
}

std::string CrowdController::GetRandomSit() { return "sit" + std::to_string(eng::Rng().Range(kSitPoses)); }

std::string CrowdController::GetRandomStand() {
  return "stand" + std::to_string(eng::Rng().Range(kStandPoses));
}
