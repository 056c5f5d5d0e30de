// The gallery's verdict reactions are the spectators' own pose layer: they
// move arms and heads for about a second, and change nothing the game's
// timelines or the crowd's states see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/crowd_controller.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "support/game_driver.h"
#include "support/timeline.h"

namespace {

// The day's first three hearings: a right Not Guilty (cheer: arms high and
// out), a right Guilty (fists up by the shoulders), a wrong Guilty (hands on
// heads).
struct Case {
  char verdict;
  const char* kind;
  bool (*shows)(eng::Vec3 armL, eng::Vec3 foreL);
};
const Case kCases[] = {
    {'R', "cheer", [](eng::Vec3 arm, eng::Vec3) { return arm.z < -130.f; }},
    {'L', "fists", [](eng::Vec3 arm, eng::Vec3 fore) { return arm.z < -70.f && arm.z > -120.f && fore.x < -60.f; }},
    {'L', "hands on heads", [](eng::Vec3 arm, eng::Vec3 fore) { return arm.z < -120.f && fore.z < -80.f; }},
};
const char* const kJoints[] = {"torso", "head", "armL", "armR", "forearmL", "forearmR"};

// The gallery at one moment: what the game sees, and the pose drawn.
struct Snapshot {
  bool seated = false;
  std::vector<std::string> states;
  std::vector<float> speeds, times;
  std::vector<eng::Vec3> places, turns;
  std::vector<std::vector<eng::Vec3>> joints;  // per spectator, kJoints
};

Snapshot Take(GameDriver& g) {
  Snapshot s;
  s.seated = g.crowd()->seated;
  for (eng::Animator* a : g.crowd()->crowd) {
    s.states.push_back(a->state());
    s.speeds.push_back(a->speed);
    s.times.push_back(a->time());
    s.places.push_back(a->object()->transform.localPosition);
    s.turns.push_back(a->object()->transform.localEulerAngles);
    auto& j = s.joints.emplace_back();
    for (const char* name : kJoints) j.push_back(a->object()->Find(name)->transform.localEulerAngles);
  }
  return s;
}

struct Played {
  std::vector<Snapshot> before, during, after;  // per case: at the verdict, 0.4 s and 1.4 s after
  std::vector<std::string> calls;
};

// Plays the cases on a fresh game, with or without the spectators' layers.
// Games run one after the other: the game's holders are process-wide.
Played Play(bool reactions) {
  Played r;
  GameDriver g;
  Timeline tl(g);
  if (!reactions) {
    for (eng::Animator* a : g.crowd()->crowd) a->SetLayer({});
  }
  g.PlayToFirstHearing();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    if (i > 0) {
      EXPECT_GT(g.StepUntilHearing(), 0.0);
    }
    g.DismissTutorial();
    r.before.push_back(Take(g));
    g.Verdict(kCases[i].verdict);
    g.Step(0.4);
    r.during.push_back(Take(g));
    g.Step(1.0);
    r.after.push_back(Take(g));
  }
  g.Step(3.0);
  for (const Timeline::Call& c : tl.calls()) r.calls.push_back(std::to_string(c.time) + " " + c.name);
  return r;
}

void ExpectSameCrowd(const Snapshot& a, const Snapshot& b, const char* kind) {
  EXPECT_EQ(a.seated, b.seated) << kind;
  EXPECT_EQ(a.states, b.states) << kind;
  EXPECT_EQ(a.speeds, b.speeds) << kind;
  EXPECT_EQ(a.times, b.times) << kind;
  EXPECT_EQ(a.places, b.places) << kind;
  EXPECT_EQ(a.turns, b.turns) << kind;
}

// The largest difference of any drawn joint between the two (degrees).
float PoseGap(const Snapshot& a, const Snapshot& b) {
  float gap = 0.f;
  for (size_t i = 0; i < a.joints.size() && i < b.joints.size(); ++i)
    for (size_t j = 0; j < a.joints[i].size(); ++j) gap = std::max(gap, glm::length(a.joints[i][j] - b.joints[i][j]));
  return gap;
}

TEST(GalleryReaction, ReactsForASecondAndLeavesTheCrowdAndTimelinesAlone) {
  const Played with = Play(true);
  const Played without = Play(false);
  ASSERT_EQ(with.during.size(), std::size(kCases));
  ASSERT_EQ(without.during.size(), std::size(kCases));
  EXPECT_TRUE(with.before[0].seated);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    ExpectSameCrowd(with.before[i], without.before[i], c.kind);
    ExpectSameCrowd(with.during[i], without.during[i], c.kind);
    ExpectSameCrowd(with.after[i], without.after[i], c.kind);
    EXPECT_LT(PoseGap(with.before[i], without.before[i]), 1e-4f) << c.kind << ": nothing before the verdict";
    EXPECT_LT(PoseGap(with.after[i], without.after[i]), 1e-4f) << c.kind << ": settled back after it";

    const Snapshot& s = with.during[i];
    int showing = 0;
    for (const auto& j : s.joints)
      if (c.shows(j[2], j[4])) ++showing;
    EXPECT_GE(showing, 3) << c.kind;
    EXPECT_LE(showing, static_cast<int>(s.joints.size()) / 2) << c.kind << ": a few, not the whole gallery";
  }
  EXPECT_EQ(with.calls, without.calls);
}

// The layer poses over the state on its own clock: speed, Play and a new
// controller leave it alone, and an empty clip takes it off.
TEST(AnimatorLayer, PosesOverTheStateOnItsOwnClock) {
  eng::Scene scene;
  eng::Object* root = scene.CreateObject("body");
  eng::Object* arm = scene.CreateObject("arm", root);
  auto* a = root->AddComponent<eng::Animator>();
  auto ctl = std::make_shared<eng::AnimatorController>();
  eng::Clip base;
  base.parts = {"arm"};
  base.pose = [](float t, eng::Object* const* p) { p[0]->transform.localEulerAngles = {t, 0.f, 0.f}; };
  ctl->states = {{"a", base}, {"b", base}};
  a->SetController(ctl);
  a->Play("a");
  a->speed = 2.f;
  eng::Clip layer;
  layer.parts = {"arm", "missing"};
  layer.pose = [](float t, eng::Object* const* p) {
    EXPECT_EQ(p[1], nullptr);
    p[0]->transform.localEulerAngles.y = t;
  };
  a->SetLayer(layer);

  a->Advance(0.5f);
  EXPECT_EQ(arm->transform.localEulerAngles, eng::Vec3(1.f, 0.5f, 0.f));
  a->Play("b");
  a->Advance(0.25f);
  EXPECT_EQ(a->state(), "b");
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
  EXPECT_FLOAT_EQ(a->layerTime(), 0.75f);
  EXPECT_EQ(arm->transform.localEulerAngles, eng::Vec3(0.5f, 0.75f, 0.f));

  a->SetController(nullptr);  // no state: the layer still poses
  a->Advance(0.25f);
  EXPECT_FLOAT_EQ(arm->transform.localEulerAngles.y, 1.f);
  a->SetLayer({});
  arm->transform.localEulerAngles = {};
  a->Advance(0.25f);
  EXPECT_EQ(arm->transform.localEulerAngles, eng::Vec3(0.f));
}

}  // namespace
