/*
 * Lays a short upper-body gesture over a spectator's pose whenever the verdict record gains an
 * entry. Each frame the layer compares the record with its own copy of it, picks a gesture from
 * what changed, then blends the joints toward that gesture by a weight that rises and falls. All
 * state sits in one Watch per spectator, owned by the layer's closure, so spectators never affect
 * each other.
 */
#include "scene/art_reactions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cases/level_details.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/globals.h"
#include "ui/main_ui.h"

namespace art {
namespace {

using eng::Object;
constexpr float kTau = 6.28318530718f;
constexpr float kAisleZ = 2.25f;     // the seats' |Z| up to here: the two by the aisle
constexpr float kFrontRowX = -4.f;   // the front two rows: X at or above this

// Phase counts in whole turns, not radians: with period 0.4, t = 0.1 is a quarter turn and gives
// 1.
float Wave(float t, float period, float phase = 0.f) { return std::sin(kTau * (t / period + phase)); }
float Smooth(float x) {
  x = x < 0.f ? 0.f : x > 1.f ? 1.f : x;
  return x * x * (3.f - 2.f * x);
}

enum Joint { kTorso, kHead, kArmL, kArmR, kForeL, kForeR, kJoints };
// Must keep the order of Joint, since Pose indexes the parts it receives by that enum.
const std::vector<std::string> kParts = {"torso", "head", "armL", "armR", "forearmL", "forearmR"};

struct UpperPose {
  std::array<Vec3, kJoints> j;
};

UpperPose Target(Reaction kind, float t) {
  UpperPose p;
  switch (kind) {
    case Reaction::kCheer: {  // arms up in a V, pumping
      const float pump = Wave(t, 0.4f);
      p.j[kTorso] = {-8.f, 0.f, 0.f};
      p.j[kHead] = {-18.f, 0.f, 0.f};
      p.j[kArmL] = {-10.f, 0.f, -155.f + 10.f * pump};
      p.j[kArmR] = {-10.f, 0.f, 155.f - 10.f * pump};
      p.j[kForeL] = {-20.f, 0.f, 0.f};
      p.j[kForeR] = {-20.f, 0.f, 0.f};
      break;
    }
    case Reaction::kFists: {  // fists up by the shoulders, shaking
      const float shake = Wave(t, 0.22f);
      p.j[kTorso] = {6.f, 0.f, 0.f};
      p.j[kHead] = {-6.f, 0.f, 0.f};
      p.j[kArmL] = {-40.f, 0.f, -95.f + 14.f * shake};
      p.j[kArmR] = {-40.f, 0.f, 95.f - 14.f * shake};
      p.j[kForeL] = {-85.f, 0.f, 0.f};
      p.j[kForeR] = {-85.f, 0.f, 0.f};
      break;
    }
    case Reaction::kHeads: {  // hands on the head, shaking it slowly
      p.j[kTorso] = {10.f, 0.f, 0.f};
      p.j[kHead] = {8.f, 14.f * Wave(t, 0.7f), 0.f};
      p.j[kArmL] = {-20.f, 0.f, -140.f};
      p.j[kArmR] = {-20.f, 0.f, 140.f};
      p.j[kForeL] = {0.f, 0.f, -105.f};
      p.j[kForeR] = {0.f, 0.f, 105.f};
      break;
    }
    case Reaction::kNone:
      break;
  }
  return p;
}

// 0 -> 1 over the first 0.15 s, back to 0 over the last 0.3 s.
float Envelope(float age) {
  if (age < 0.f || age >= kReactionSeconds) return 0.f;
  return Smooth(age / 0.15f) * (1.f - Smooth((age - (kReactionSeconds - 0.3f)) / 0.3f));
}

// What one spectator's layer remembers between frames.
struct Watch {
  eng::Animator* animator = nullptr;
  float delay = 0.f;
  bool seeded = false;
  std::vector<int32_t> seen;
  Reaction kind = Reaction::kNone;
  float startedAt = 0.f;  // layer time
};

// The newest verdict since the last look, or kNone.
Reaction NewVerdict(Watch& w) {
  if (!gv::core || !gv::core->mainUI) return Reaction::kNone;
  const std::vector<int32_t>& now = gv::core->mainUI->correctCounter;
  Reaction r = Reaction::kNone;
  // The first look, or a record of a new size, only stores a copy, so verdicts already given set
  // off no reaction.
  if (w.seeded && now.size() == w.seen.size()) {
    const auto& people = LevelDetails::GetLevelDetail().people;
    for (size_t i = 0; i < now.size(); ++i) {
      // Only a change from -1 counts; if several entries change between two looks, the last one
      // decides.
      if (w.seen[i] != -1 || now[i] == -1) continue;
      const bool guiltyVerdict = i < people.size() && people[i].isGuilty == (now[i] == 1);
      r = now[i] != 1 ? Reaction::kHeads : guiltyVerdict ? Reaction::kFists : Reaction::kCheer;
    }
  }
  // Stored even when the spectator is not sitting, so a verdict missed while walking is not
  // replayed later.
  w.seen = now;
  w.seeded = true;
  return r;
}

void Pose(Watch& w, float t, Object* const* parts) {
  if (Reaction r = NewVerdict(w); r != Reaction::kNone) {
    // Only a seated spectator reacts; one walking or standing carries on.
    const std::string& s = w.animator->state();
    if (s.rfind("sit", 0) == 0) {
      w.kind = r;
      // Lies in the future by the delay; until then the age is negative, the envelope gives 0 and
      // the pose stays untouched.
      w.startedAt = t + w.delay;
    }
  }
  if (w.kind == Reaction::kNone) return;
  const float age = t - w.startedAt;
  const float k = Envelope(age);
  if (age >= kReactionSeconds) w.kind = Reaction::kNone;
  if (k <= 0.f) return;
  // Adding the delay back gives the time since the verdict was noticed, so the stagger shifts the
  // fade but not the rhythm of the shaking.
  const UpperPose target = Target(w.kind, age + w.delay);
  for (int j = 0; j < kJoints; ++j)
    if (Object* o = parts[j]) {
      // Blends each angle on its own: at k = 0.5 an arm at -20 with target -140 goes to -80.
      Vec3& e = o->transform.localEulerAngles;
      e += (target.j[j] - e) * k;
    }
}

}  // namespace

bool ReactsToVerdicts(const SeatPlace& seat) {
  // The 0.01 margins let seats exactly on the limits, |Z| 2.25 and X -4, pass the strict
  // comparisons.
  return std::fabs(seat.position.z) < kAisleZ + 0.01f && seat.position.x > kFrontRowX - 0.01f;
}

void AddVerdictReactions(eng::Animator* spectator, int seat) {
  auto watch = std::make_shared<Watch>();
  watch->animator = spectator;
  // Gives 0 to 0.12 s; seat 6, for example, waits 0.08 s.
  watch->delay = 0.04f * static_cast<float>(seat % 4);
  eng::Clip c;
  c.parts = kParts;
  c.pose = [watch](float t, Object* const* parts) { Pose(*watch, t, parts); };
  spectator->SetLayer(std::move(c));
}

}  // namespace art
