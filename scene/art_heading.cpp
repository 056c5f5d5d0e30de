#include "scene/art_heading.h"

#include <cmath>
#include <memory>

#include "engine/object.h"
#include "scene/art_character.h"

namespace art {
namespace {

using eng::Object;
using eng::Vec3;

constexpr float kDegPerRad = 57.2957795f;
// Slower than this (world units a second) the body counts as standing: the
// exits run at 2 to 5.5, and a walk easing to a stop passes through it.
constexpr float kWalkingSpeed = 0.5f;
// A step no walk makes, even in a clamped 0.25 s frame: the game has put the
// body somewhere new (the officer back at his entrance).
constexpr float kReseatJump = 2.f;
constexpr float kReseatSpeed = 30.f;
// Travel this close to the game's own facing keeps it (the line walks a
// degree or ten off); beyond the second the body faces the travel exactly.
constexpr float kKeepFacingDeg = 8.f, kFaceTravelDeg = 20.f;
// Time constant of the turn: 95% of it in kHeadingTurnSeconds.
constexpr float kTurnTau = kHeadingTurnSeconds / 3.f;
// Two exits end where a wide window still sees them: the convict's spot
// beside the bench, where he stays for the rest of the day, and the
// officer's way out, on which the game switches him off. A portrait screen
// has lost both bodies by kLeadFromSeconds into the exit; from then on the
// visible body hurries on ahead of its root along its heading and is put
// away once past the widest view.
constexpr const char* kExitStates[] = {"sad_walking", "walkOut"};
constexpr float kLeadFromSeconds = 0.72f;
constexpr float kLeadSpeed = 8.f;      // world units a second ahead of the root, once up to speed
constexpr float kLeadRampSeconds = 0.1f;
constexpr float kLeadMetres = 4.f;     // past the widest view's edge
// Put away, the body comes back round to the root's facing, steadily.
constexpr float kPutAwayTurnDegPerSecond = 900.f;

float Wrap(float deg) {
  deg = std::fmod(deg + 180.f, 360.f);
  return (deg < 0.f ? deg + 360.f : deg) - 180.f;
}
float YawOf(Vec3 dir) { return std::atan2(dir.x, dir.z) * kDegPerRad; }
float Smooth(float x) {
  x = x < 0.f ? 0.f : x > 1.f ? 1.f : x;
  return x * x * (3.f - 2.f * x);
}

// What one body's layer remembers between frames.
struct Track {
  bool seeded = false;
  Vec3 last{0.f};        // the root's world position at the last look
  float lastTime = 0.f;  // layer time then
  float turn = 0.f;      // degrees about the root's up axis, as the facing node shows
  float exitFrom = -1.f;  // layer time the exit state began; < 0: not in one
  float ahead = 0.f;      // world units the visible body has gone ahead of the root
};

bool IsExit(const Object* root) {
  const auto* a = root->GetComponent<eng::Animator>();
  if (!a) return false;
  for (const char* s : kExitStates)
    if (a->state() == s) return true;
  return false;
}

// The body back on its root, shown.
void Rejoin(Track& k, Object* facing) {
  k.ahead = 0.f;
  facing->transform.localPosition = Vec3(0.f);
  facing->SetActive(true);
}

// Out of a portrait screen's sight on an exit, the body goes on ahead.
void Lead(Track& k, Object* facing, float t, float dt) {
  const float since = t - k.exitFrom - kLeadFromSeconds;
  if (since <= 0.f || !facing->activeSelf()) return;
  const float step = kLeadSpeed * std::fmin(since / kLeadRampSeconds, 1.f) * dt;
  const float rad = k.turn / kDegPerRad;
  k.ahead += step;
  facing->transform.localPosition += Vec3(std::sin(rad), 0.f, std::cos(rad)) * step;
  if (k.ahead < kLeadMetres) return;
  facing->SetActive(false);  // put away, back on its root
  facing->transform.localPosition = Vec3(0.f);
}

// How far the body should turn from the root's facing to face `step`.
float TurnToward(const Object* root, Vec3 step) {
  const Vec3 forward = root->transform.rotation() * Vec3(0.f, 0.f, 1.f);
  const float off = Wrap(YawOf(step) - YawOf(forward));
  return off * Smooth((std::fabs(off) - kKeepFacingDeg) / (kFaceTravelDeg - kKeepFacingDeg));
}

void Pose(Track& k, float t, Object* const* parts) {
  Object* facing = parts[0];
  if (!facing || !facing->parent()) return;
  const Object* root = facing->parent();
  const Vec3 at = root->transform.position();
  const bool exiting = IsExit(root);
  if (!exiting) {
    k.exitFrom = -1.f;
    if (k.ahead > 0.f) Rejoin(k, facing);
  } else if (k.exitFrom < 0.f) {
    k.exitFrom = t;
  }
  if (!k.seeded) {  // nothing to compare with yet: the body shows as built
    k.seeded = true;
    k.last = at;
    k.lastTime = t;
    return;
  }
  const float dt = t - k.lastTime;
  if (dt <= 0.f) return;
  Vec3 step = at - k.last;
  step.y = 0.f;
  k.last = at;
  k.lastTime = t;

  const float distance = std::sqrt(step.x * step.x + step.z * step.z), speed = distance / dt;
  if (distance > kReseatJump || speed > kReseatSpeed) {
    k.turn = 0.f;
    Rejoin(k, facing);
  } else if (!facing->activeSelf()) {
    const float most = kPutAwayTurnDegPerSecond * dt;
    k.turn = std::fabs(k.turn) <= most ? 0.f : k.turn - std::copysign(most, k.turn);
  } else {
    // Gone ahead, the body keeps its heading when the root stops.
    const float rest = k.ahead > 0.f ? k.turn : 0.f;
    const float target = speed > kWalkingSpeed ? TurnToward(root, step) : rest;
    const float gap = Wrap(target - k.turn);
    k.turn = std::fabs(gap) < 0.01f ? target : Wrap(k.turn + gap * (1.f - std::exp(-dt / kTurnTau)));
    if (exiting) Lead(k, facing, t, dt);
  }
  facing->transform.localEulerAngles = Vec3(0.f, k.turn, 0.f);
}

}  // namespace

void AddHeading(eng::Animator* body) {
  auto track = std::make_shared<Track>();
  eng::Clip layer;
  layer.parts = {kFacingNode};
  layer.pose = [track](float t, Object* const* parts) { Pose(*track, t, parts); };
  body->SetLayer(std::move(layer));
}

}  // namespace art
