#include "scene/art_clips.h"

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"
#include "scene/art_character.h"
#include "scene/art_parts.h"

namespace art {
namespace {

using eng::Object;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.f * kPi;

float Wave(float t, float period, float phase = 0.f) { return std::sin(kTau * (t / period + phase)); }
float Clamp01(float x) { return x < 0.f ? 0.f : x > 1.f ? 1.f : x; }
float EaseInOut(float x) {
  x = Clamp01(x);
  return x * x * (3.f - 2.f * x);
}
// 0 before t0, rising to 1 over `rise` seconds.
float Ramp(float t, float t0, float rise) { return EaseInOut((t - t0) / rise); }

// ---------------------------------------------------------------------------
// Bodies

enum Joint { kHips, kTorso, kHead, kArmL, kArmR, kForeL, kForeR, kLegL, kLegR, kShinL, kShinR, kFootL, kFootR, kJoints };
const std::vector<std::string> kBodyParts = {"hips",  "torso", "head",  "armL",  "armR",  "forearmL", "forearmR",
                                             "legL",  "legR",  "shinL", "shinR", "footL", "footR"};

// A whole-body pose: joint Euler angles (degrees) and the hips' offset.
struct Pose {
  Vec3 hipsOffset{0.f};
  Vec3 j[kJoints] = {};

  Vec3& operator[](Joint k) { return j[k]; }
};

Pose Blend(const Pose& a, const Pose& b, float w) {
  Pose p;
  p.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * w;
  for (int k = 0; k < kJoints; ++k) p.j[k] = a.j[k] + (b.j[k] - a.j[k]) * w;
  return p;
}

void Apply(const Pose& p, Object* const* parts) {
  if (Object* h = parts[kHips]) {
    h->transform.localPosition = kHipsRest + p.hipsOffset;
    h->transform.localEulerAngles = p.j[kHips];
  }
  for (int k = kTorso; k < kJoints; ++k) {
    Object* o = parts[k];
    if (!o) continue;
    Vec3 e = p.j[k];
    if (k == kArmL) e.z -= 8.f;  // arms hang slightly out at rest
    if (k == kArmR) e.z += 8.f;
    o->transform.localEulerAngles = e;
  }
}

eng::Clip BodyClip(std::function<Pose(float)> pose) {
  eng::Clip c;
  c.parts = kBodyParts;
  c.pose = [pose = std::move(pose)](float t, Object* const* parts) { Apply(pose(t), parts); };
  return c;
}

// Arms and legs swinging in step. `stride` in degrees, `period` clip seconds
// per two steps.
Pose Walk(float t, float period, float stride, float armSwing, float bounce) {
  const float ph = kTau * t / period, s = std::sin(ph), c = std::cos(ph);
  Pose p;
  p[kLegL] = {-stride * s, 0.f, 0.f};
  p[kLegR] = {stride * s, 0.f, 0.f};
  p[kShinL] = {stride * 1.5f * std::max(0.f, c), 0.f, 0.f};
  p[kShinR] = {stride * 1.5f * std::max(0.f, -c), 0.f, 0.f};
  p[kFootL] = {-10.f * s, 0.f, 0.f};
  p[kFootR] = {10.f * s, 0.f, 0.f};
  p[kArmL] = {armSwing * s, 0.f, 0.f};
  p[kArmR] = {-armSwing * s, 0.f, 0.f};
  p[kForeL] = {-22.f - 12.f * std::max(0.f, -s), 0.f, 0.f};
  p[kForeR] = {-22.f - 12.f * std::max(0.f, s), 0.f, 0.f};
  p[kHips] = {0.f, -6.f * s, 0.f};
  p[kTorso] = {5.f, 9.f * s, 0.f};
  p[kHead] = {-3.f, -5.f * s, 0.f};
  p.hipsOffset = {0.f, bounce * (std::fabs(c) - 0.6f), 0.f};
  return p;
}

// Standing still with a breath.
Pose Stand(float t) {
  Pose p;
  const float b = Wave(t, 2.4f);
  p[kTorso] = {-1.f + b, 0.f, 0.f};
  p[kHead] = {-2.f - b, 0.f, 0.f};
  p[kForeL] = {-12.f, 0.f, 0.f};
  p[kForeR] = {-12.f, 0.f, 0.f};
  p.hipsOffset = {0.f, 0.002f * b, 0.f};
  return p;
}

// Arms folded over the chest.
void CrossArms(Pose& p) {
  p[kArmL] = {-28.f, 0.f, -14.f};
  p[kArmR] = {-28.f, 0.f, 14.f};
  p[kForeL] = {-98.f, 78.f, 0.f};
  p[kForeR] = {-104.f, -78.f, 0.f};
}

// Suspect's hearing idle: arms crossed, weight shifting, a tapping foot and
// a head that shakes "no" now and then.
Pose Defiant(float t) {
  Pose p = Stand(t);
  CrossArms(p);
  const float sway = Wave(t, 3.2f);
  p[kHips] = {0.f, 0.f, 3.f * sway};
  p[kTorso] += Vec3(0.f, 0.f, -4.f * sway);
  p[kLegL] = {0.f, 0.f, -3.f * sway};
  p[kLegR] = {-6.f, 0.f, -3.f * sway};
  p[kFootR] = {-18.f * std::max(0.f, Wave(t, 0.55f)), 0.f, 0.f};  // tap
  p.hipsOffset.x = 0.01f * sway;
  const float shake = std::fmod(t, 4.f) < 1.f ? Wave(t, 0.33f) * 14.f * std::sin(kPi * std::fmod(t, 4.f)) : 0.f;
  p[kHead] += Vec3(-6.f, shake + 6.f * sway, -5.f * sway);
  return p;
}

// Protest at the verdict: both fists up and shaking, a stomp.
Pose Protest(float t) {
  Pose p = Stand(t);
  const float shake = Wave(t, 0.16f), stomp = std::max(0.f, Wave(t, 0.5f));
  const float up = Ramp(t, 0.f, 0.15f);
  p[kArmL] = Vec3(-150.f, 0.f, -20.f) * up + Vec3(8.f * shake, 0.f, 0.f);
  p[kArmR] = Vec3(-150.f, 0.f, 20.f) * up + Vec3(-8.f * shake, 0.f, 0.f);
  p[kForeL] = {-50.f * up, 0.f, 0.f};
  p[kForeR] = {-50.f * up, 0.f, 0.f};
  p[kTorso] = {-8.f, 0.f, 3.f * shake};
  p[kHead] = {-16.f, 10.f * shake, 0.f};
  p[kLegR] = {-35.f * stomp, 0.f, 0.f};
  p[kShinR] = {50.f * stomp, 0.f, 0.f};
  p.hipsOffset.y = 0.012f * stomp;
  return p;
}

// Led away: a slow, slumped shuffle, head hung.
Pose SadWalk(float t) {
  Pose p = Walk(t, 1.1f, 16.f, 6.f, 0.01f);
  p[kTorso] += Vec3(18.f, 0.f, 0.f);
  p[kHead] = {28.f, 6.f * Wave(t, 2.2f), 0.f};
  p[kArmL] += Vec3(12.f, 0.f, 6.f);
  p[kArmR] += Vec3(12.f, 0.f, -6.f);
  p[kForeL] = {-6.f, 0.f, 0.f};
  p[kForeR] = {-6.f, 0.f, 0.f};
  p.hipsOffset.y -= 0.015f;
  return p;
}

// The acquitted man: arms thrown up in a V, jumping for joy.
Pose Cheer(float t) {
  Pose p;
  const float jump = std::fabs(std::sin(kPi * t / 0.55f));
  const float pump = Wave(t, 0.55f);
  p[kArmL] = {-20.f, 0.f, -150.f + 12.f * pump};
  p[kArmR] = {-20.f, 0.f, 150.f - 12.f * pump};
  p[kForeL] = {-25.f, 0.f, 0.f};
  p[kForeR] = {-25.f, 0.f, 0.f};
  p[kTorso] = {-10.f, 0.f, 0.f};
  p[kHead] = {-22.f, 0.f, 0.f};
  const float tuck = 1.f - jump;
  p[kLegL] = {-25.f * tuck, 0.f, -4.f};
  p[kLegR] = {-25.f * tuck, 0.f, 4.f};
  p[kShinL] = {50.f * tuck, 0.f, 0.f};
  p[kShinR] = {50.f * tuck, 0.f, 0.f};
  p.hipsOffset.y = 0.09f * jump - 0.03f * tuck;
  return p;
}

// The acquitted woman: little hops, clapping hands high, head swaying.
Pose HopClap(float t) {
  Pose p;
  const float hop = std::fabs(std::sin(kPi * t / 0.4f));
  const float clap = 0.5f + 0.5f * Wave(t, 0.2f);
  p[kArmL] = {-95.f, 0.f, -10.f};
  p[kArmR] = {-95.f, 0.f, 10.f};
  p[kForeL] = {-55.f, 30.f + 28.f * clap, 0.f};
  p[kForeR] = {-55.f, -30.f - 28.f * clap, 0.f};
  p[kTorso] = {-6.f, 0.f, 5.f * Wave(t, 0.8f)};
  p[kHead] = {-14.f, 0.f, 14.f * Wave(t, 0.8f)};
  p[kLegL] = {0.f, 0.f, 0.f};
  p[kLegR] = {-40.f * hop, 0.f, 0.f};
  p[kShinR] = {85.f * hop, 0.f, 0.f};
  p.hipsOffset.y = 0.05f * hop;
  return p;
}

// Getting away with it: leaning back, belly laugh, shaking all over.
Pose Laugh(float t) {
  Pose p = Stand(t);
  const float shake = Wave(t, 0.12f), bob = Wave(t, 0.24f);
  p[kTorso] = {-16.f + 3.f * bob, 0.f, 3.f * shake};
  p[kHead] = {-24.f + 6.f * bob, 8.f * Wave(t, 1.1f), 4.f * shake};
  p[kArmL] = {-30.f, 0.f, -4.f};  // hand on the belly
  p[kForeL] = {-95.f, 60.f, 0.f};
  p[kArmR] = {-40.f - 40.f * std::max(0.f, Wave(t, 0.7f)), 0.f, 24.f};  // slapping the air
  p[kForeR] = {-60.f, 0.f, 0.f};
  p[kLegL] = {-4.f, 0.f, -4.f};
  p[kLegR] = {4.f, 0.f, 4.f};
  p.hipsOffset = {0.f, 0.006f * bob, -0.01f};
  return p;
}

// Walking in, settling into the stand over the first half second.
Pose WalkToStand(float t, const std::function<Pose(float)>& stand) {
  const float w = Ramp(t, 0.f, 0.4f);
  return Blend(Walk(t, 0.6f, 30.f * (1.f - w), 26.f * (1.f - w), 0.02f), stand(t), w);
}

// Officer: standing guard, hands behind the back, looking about.
Pose Guard(float t) {
  Pose p = Stand(t);
  p[kArmL] = {18.f, 0.f, -6.f};
  p[kArmR] = {18.f, 0.f, 6.f};
  p[kForeL] = {-60.f, -55.f, 0.f};
  p[kForeR] = {-60.f, 55.f, 0.f};
  p[kHead] += Vec3(0.f, 18.f * Wave(t, 5.f), 0.f);
  p[kLegL] = {0.f, 0.f, -4.f};
  p[kLegR] = {0.f, 0.f, 4.f};
  return p;
}

// Officer escorting: brisk walk with the right hand out, holding the convict.
Pose Escort(float t) {
  Pose p = Walk(t, 0.6f, 28.f, 20.f, 0.018f);
  p[kArmR] = {-55.f, 0.f, -10.f};
  p[kForeR] = {-30.f, 0.f, 0.f};
  p[kTorso] += Vec3(0.f, -12.f, 0.f);
  return p;
}

// Seated poses: hips down and back onto the pew, thighs level, shins down.
Pose Seated(float t) {
  Pose p;
  const float b = Wave(t, 2.6f);
  p.hipsOffset = {0.f, -kSeatDrop, -kSeatBack};
  p[kLegL] = {-86.f, 0.f, -4.f};
  p[kLegR] = {-86.f, 0.f, 4.f};
  p[kShinL] = {84.f, 0.f, 0.f};
  p[kShinR] = {84.f, 0.f, 0.f};
  p[kTorso] = {-3.f + 1.2f * b, 0.f, 0.f};
  p[kHead] = {0.f, 0.f, 0.f};
  // Hands resting on the knees.
  p[kArmL] = {-38.f, 0.f, -2.f};
  p[kArmR] = {-38.f, 0.f, 2.f};
  p[kForeL] = {-44.f, 0.f, 0.f};
  p[kForeR] = {-44.f, 0.f, 0.f};
  return p;
}

Pose Sit(int variant, float t) {
  Pose p = Seated(t);
  switch (variant) {
    case 0:  // hands on knees, watching, now and then a glance aside
      p[kHead] = {2.f, 25.f * std::pow(std::max(0.f, Wave(t, 6.f)), 3.f), 0.f};
      break;
    case 1:  // arms folded, one leg over the other
      CrossArms(p);
      p[kForeL] += Vec3(10.f, 0.f, 0.f);
      p[kForeR] += Vec3(10.f, 0.f, 0.f);
      p[kLegL] = {-98.f, 14.f, 0.f};
      p[kShinL] = {70.f, 0.f, 0.f};
      p[kFootL] = {-14.f + 10.f * Wave(t, 1.4f), 0.f, 0.f};
      p[kHead] = {-4.f, 8.f * Wave(t, 5.f), 4.f};
      break;
    case 2:  // leaning in, elbows on knees, chin on fists
      p[kTorso] = {26.f, 0.f, 0.f};
      p[kHead] = {-26.f, 0.f, 4.f * Wave(t, 3.f)};
      p[kArmL] = {-55.f, 0.f, -6.f};
      p[kArmR] = {-55.f, 0.f, 6.f};
      p[kForeL] = {-125.f, 22.f, 0.f};
      p[kForeR] = {-125.f, -22.f, 0.f};
      break;
    case 3:  // leaning back, hands behind the head
      p[kTorso] = {-12.f, 0.f, 0.f};
      p[kHead] = {-6.f, 10.f * Wave(t, 4.f), 0.f};
      p[kArmL] = {-150.f, 0.f, -50.f};
      p[kArmR] = {-150.f, 0.f, 50.f};
      p[kForeL] = {-120.f, 0.f, 0.f};
      p[kForeR] = {-120.f, 0.f, 0.f};
      p[kLegL] = {-80.f, 0.f, -10.f};
      p[kLegR] = {-80.f, 0.f, 10.f};
      p[kShinL] = {70.f, 0.f, 0.f};
      p[kShinR] = {70.f, 0.f, 0.f};
      break;
    case 4: {  // excited: bouncing and clapping
      const float clap = 0.5f + 0.5f * Wave(t, 0.35f);
      p[kArmL] = {-70.f, 0.f, -8.f};
      p[kArmR] = {-70.f, 0.f, 8.f};
      p[kForeL] = {-50.f, 25.f + 30.f * clap, 0.f};
      p[kForeR] = {-50.f, -25.f - 30.f * clap, 0.f};
      p.hipsOffset.y += 0.008f * std::fabs(Wave(t, 0.7f));
      p[kHead] = {-8.f, 0.f, 6.f * Wave(t, 1.4f)};
      break;
    }
    default:  // whispering to the neighbour, a hand by the mouth
      p[kHead] = {4.f, 38.f, 6.f};
      p[kTorso] = {4.f, 10.f, 4.f};
      p[kArmR] = {-40.f, 0.f, 10.f};
      p[kForeR] = {-125.f, -40.f, 0.f};
      p[kHead].x += 3.f * Wave(t, 0.6f);
      break;
  }
  return p;
}

Pose StandIdle(int variant, float t) {
  Pose p = Stand(t);
  if (variant == 0) {  // hands on hips, looking round the room
    p[kArmL] = {-10.f, 0.f, -35.f};
    p[kArmR] = {-10.f, 0.f, 35.f};
    p[kForeL] = {-80.f, 70.f, 0.f};
    p[kForeR] = {-80.f, -70.f, 0.f};
    p[kHead] += Vec3(0.f, 30.f * Wave(t, 6.f), 0.f);
  } else {  // hands clasped in front, weight on one leg
    p[kArmL] = {-22.f, 0.f, 4.f};
    p[kArmR] = {-22.f, 0.f, -4.f};
    p[kForeL] = {-50.f, 48.f, 0.f};
    p[kForeR] = {-50.f, -48.f, 0.f};
    p[kHips] = {0.f, 0.f, 4.f};
    p[kLegL] = {0.f, 0.f, -4.f};
    p[kLegR] = {-8.f, 0.f, 2.f};
    p[kHead] += Vec3(0.f, 8.f * Wave(t, 4.f), 5.f);
  }
  return p;
}

// ---------------------------------------------------------------------------
// Hands

enum HandJoint {
  kThumb, kThumbTip, kIndex, kIndexTip, kMiddle, kMiddleTip, kRing, kRingTip, kPinky, kPinkyTip, kMark, kWrist, kWristGesture,
  kHandJoints
};
const std::vector<std::string> kHandParts = {"thumb", "thumbTip",  "index",        "indexTip", "middle",
                                             "middleTip", "ring",  "ringTip",      "pinky",    "pinkyTip",
                                             "leftHandMark", "wrist", "wristGesture"};

// Finger curls (base, tip) per finger and the thumb's turn.
struct Grip {
  float curl[4][2];
  Vec3 thumb, thumbTip;
  float wrist = 0.f;  // 0 at rest, 1 at the gesture's wrist turn
};

Grip GripBlend(const Grip& a, const Grip& b, float w) {
  Grip g;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) g.curl[i][k] = a.curl[i][k] + (b.curl[i][k] - a.curl[i][k]) * w;
  g.thumb = a.thumb + (b.thumb - a.thumb) * w;
  g.thumbTip = a.thumbTip + (b.thumbTip - a.thumbTip) * w;
  g.wrist = a.wrist + (b.wrist - a.wrist) * w;
  return g;
}

const Grip kRelaxed = {{{14, 16}, {16, 18}, {20, 20}, {24, 22}}, {8.f, -28.f, 0.f}, {10.f, 0.f, 0.f}};
const Grip kPointing = {{{0, 0}, {100, 95}, {104, 95}, {106, 95}}, {40.f, -8.f, 30.f}, {30.f, 0.f, 0.f}};
const Grip kThumbsUp = {{{100, 100}, {104, 98}, {106, 98}, {108, 98}}, {-5.f, -92.f, 0.f}, {-5.f, 0.f, 0.f}};
const Grip kFist = {{{96, 88}, {100, 88}, {102, 88}, {104, 88}}, {50.f, -20.f, 20.f}, {35.f, 0.f, 0.f}};

void ApplyGrip(const Grip& g, Object* const* parts) {
  // The left hand is a mirror image: its thumb turns the other way.
  const float side = parts[kMark] ? -1.f : 1.f;
  for (int i = 0; i < 4; ++i) {
    if (Object* f = parts[kIndex + 2 * i]) f->transform.localEulerAngles = {g.curl[i][0], 0.f, 0.f};
    if (Object* f = parts[kIndexTip + 2 * i]) f->transform.localEulerAngles = {g.curl[i][1], 0.f, 0.f};
  }
  if (Object* t = parts[kThumb]) t->transform.localEulerAngles = {g.thumb.x, side * g.thumb.y, side * g.thumb.z};
  if (Object* t = parts[kThumbTip]) t->transform.localEulerAngles = {g.thumbTip.x, 0.f, 0.f};
  if (Object* w = parts[kWrist]) {
    Quat q(1.f, 0.f, 0.f, 0.f);
    if (Object* target = parts[kWristGesture]) q = glm::slerp(q, target->transform.localRotation(), g.wrist);
    w->transform.localEulerAngles = eng::QuatToEuler(q);
  }
}

eng::Clip HandClip(std::function<Grip(float)> grip) {
  eng::Clip c;
  c.parts = kHandParts;
  c.pose = [grip = std::move(grip)](float t, Object* const* parts) { ApplyGrip(grip(t), parts); };
  return c;
}

// The standard back curves (overshoot 1.70158), as the courtroom's tweens.
float OutBack(float x) {
  const float s = 1.70158f;
  x = Clamp01(x) - 1.f;
  return x * x * ((s + 1.f) * x + s) + 1.f;
}
float InBack(float x) {
  const float s = 1.70158f;
  x = Clamp01(x);
  return x * x * ((s + 1.f) * x - s);
}

// A gesture in step with the courtroom's turn of the whole hand: out over
// 0.5 s (back ease-out), held, back over 0.5 s from 1 s (back ease-in). The
// fingers form quickly; the wrist follows the hand's own timing.
std::function<Grip(float)> Gesture(const Grip& shape) {
  return [shape](float t) {
    const float fingers = Ramp(t, 0.f, 0.14f) * (1.f - Ramp(t, 1.2f, 0.3f));
    Grip g = GripBlend(kRelaxed, shape, fingers);
    g.wrist = t < 1.f ? OutBack(t / 0.5f) : 1.f - InBack((t - 1.f) / 0.5f);
    return g;
  };
}

// ---------------------------------------------------------------------------

eng::ControllerPtr Controller(const char* name, std::vector<std::pair<std::string, eng::Clip>> states) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = name;
  c->states = std::move(states);
  return c;
}

}  // namespace

eng::ControllerPtr MakeSuspectController() {
  return Controller(kSuspectControllerName,
                    {{"walk", BodyClip([](float t) { return Walk(t, 0.6f, 32.f, 30.f, 0.022f); })},
                     {"angry", BodyClip(Defiant)},
                     {"angry_idle", BodyClip(Protest)},
                     {"sad_walking", BodyClip(SadWalk)},
                     {"happy_exit", BodyClip(Cheer)},
                     {"happy_exit_girl", BodyClip(HopClap)},
                     {"laugh_exit", BodyClip(Laugh)}});
}

eng::ControllerPtr MakeOfficerController() {
  return Controller(kOfficerControllerName,
                    {{"walkNear", BodyClip([](float t) { return Walk(t, 0.62f, 28.f, 22.f, 0.018f); })},
                     {"walkToStand", BodyClip([](float t) { return WalkToStand(t, Guard); })},
                     {"walkOut", BodyClip(Escort)}});
}

eng::ControllerPtr MakeHandsController() {
  return Controller(kHandsControllerName, {{"idle", HandClip([](float) { return kRelaxed; })},
                                           {"Point", HandClip(Gesture(kPointing))},
                                           {"ThumbUp", HandClip(Gesture(kThumbsUp))},
                                           {"GrabStickUp", HandClip([](float) { return kFist; })}});
}

eng::ControllerPtr MakeSpectatorController() {
  std::vector<std::pair<std::string, eng::Clip>> states;
  states.push_back({"walk", BodyClip([](float t) { return Walk(t, 0.6f, 32.f, 30.f, 0.022f); })});
  for (int i = 0; i < 6; ++i)
    states.push_back({"sit" + std::to_string(i), BodyClip([i](float t) { return Sit(i, t + 0.37f * i); })});
  for (int i = 0; i < 2; ++i)
    states.push_back({"stand" + std::to_string(i), BodyClip([i](float t) { return StandIdle(i, t); })});
  return Controller(kSpectatorControllerName, std::move(states));
}

void RegisterControllers(eng::Resources& resources) {
  resources.RegisterController(MakeSuspectController());
  resources.RegisterController(MakeOfficerController());
  resources.RegisterController(MakeHandsController());
  resources.RegisterController(MakeSpectatorController());
}

}  // namespace art
