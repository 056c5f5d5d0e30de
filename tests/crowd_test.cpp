// The spectator gallery: walk-in from the doors to the places, sitting and
// standing, and fresh faces and hair at every walk-in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "characters/crowd_controller.h"
#include "characters/crowd_walker.h"
#include "characters/face.h"
#include "characters/hair.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "support/game_driver.h"
#include "support/timeline.h"

namespace {

// Three tests, each on a fresh GameDriver, call the crowd controller directly after one frame.
// They then read the outcome from each spectator's Animator, its transform and the CrowdWalker
// that WalkerOf finds on the same object. Game time moves only in Frame and Step, so a check right
// after a call sees what that call did at once, and a check after a Step sees the delayed calls
// too.
CrowdWalker* WalkerOf(eng::Animator* a) { return a->object()->GetComponent<CrowdWalker>(); }

bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(Crowd, WalksInFromItsDoorsAndStandsAtItsPlaces) {
  GameDriver g;
  Timeline tl(g);
  g.Frame();
  auto& crowd = g.crowd()->crowd;
  ASSERT_FALSE(crowd.empty());
  // The end of the test expects y at -1.58 here too: a walk takes x and z from the saved place but
  // keeps the walking height.
  WalkerOf(crowd[0])->savedPosition.y = -1.0f;  // a place at another height
  const double w = g.time();
  g.crowd()->CrowdWalkIn();

  // At once: at the door of its side, facing along the aisle, walking.
  bool left = false, right = false;
  for (eng::Animator* a : crowd) {
    CrowdWalker* s = WalkerOf(a);
    const eng::Transform& t = a->object()->transform;
    // The doors mirror each other in z. Yaw 0 looks toward +Z from the left door and yaw 180
    // toward -Z from the right, so both sides walk inward.
    EXPECT_NEAR(glm::length(t.localPosition - eng::Vec3(-8.37f, -1.58f, s->isLeft ? -5.43f : 5.43f)), 0.f, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, s->isLeft ? 0.f : 180.f, 1e-3f);
    EXPECT_EQ(a->state(), "walk");
    EXPECT_FLOAT_EQ(a->speed, 2.f);
    (s->isLeft ? left : right) = true;
  }
  EXPECT_TRUE(left && right) << "the gallery uses both doors";

  // Each one stands at its place 1.05 s after setting out, 0, 1 or 2 s in.
  g.Step(3.3);
  std::set<int> delays;
  for (const Timeline::Call& c : tl.calls()) {
    if (c.name != "CrowdWalker.FinishWalk") continue;
    // A spectator who waits 1 s finishes at w + 2.05, so d is 1 and rounds to 1. The latest
    // expected finish is 3.05 s, inside the 3.3 s stepped.
    const double d = c.time - w - 1.05;
    const int whole = static_cast<int>(std::lround(d));
    EXPECT_NEAR(d, whole, Timeline::kLateFrames);
    delays.insert(whole);
  }
  EXPECT_EQ(tl.Count("CrowdWalker.FinishWalk", w, g.time()), static_cast<int>(crowd.size()));
  // Only the range is checked; a run need not show all three delays.
  for (int d : delays) EXPECT_TRUE(d >= 0 && d <= 2) << d;
  for (eng::Animator* a : crowd) {
    CrowdWalker* s = WalkerOf(a);
    const eng::Transform& t = a->object()->transform;
    EXPECT_NEAR(t.localPosition.x, s->savedPosition.x, 1e-5f);
    EXPECT_NEAR(t.localPosition.z, s->savedPosition.z, 1e-5f);
    EXPECT_FLOAT_EQ(t.localPosition.y, -1.58f);
    EXPECT_NEAR(t.eulerAngles().y, 90.f, 1e-3f);
    EXPECT_TRUE(a->state() == "stand0" || a->state() == "stand1") << a->state();
    EXPECT_FLOAT_EQ(a->speed, 2.f);
  }
}

TEST(Crowd, SitsAndStandsInNamedPosesAtTheirOwnSpeeds) {
  GameDriver g;
  g.Frame();
  auto& crowd = g.crowd()->crowd;
  std::set<std::string> sits;
  for (int round = 0; round < 5; ++round) {
    g.crowd()->SitDown();
    for (eng::Animator* a : crowd) {
      ASSERT_TRUE(Starts(a->state(), "sit")) << a->state();
      // "sit4" gives 4. The prefix check above has to be an ASSERT, as substr and stoi throw on a
      // name too short or without a number.
      const int pose = std::stoi(a->state().substr(3));
      EXPECT_TRUE(pose >= 0 && pose <= 5) << a->state();
      EXPECT_GE(a->speed, 1.95f);
      EXPECT_LE(a->speed, 2.15f);
      sits.insert(a->state());
    }
    g.crowd()->StandIdle();
    for (eng::Animator* a : crowd) EXPECT_TRUE(a->state() == "stand0" || a->state() == "stand1") << a->state();
  }
  // At least four of the six poses must turn up over all spectators and rounds.
  EXPECT_GT(sits.size(), 3u);

  // An unknown action draws new speeds and leaves the poses.
  const std::string before = crowd[0]->state();
  g.crowd()->CrowdAction("dance");
  EXPECT_EQ(crowd[0]->state(), before);
}

TEST(Crowd, EachWalkInReplacesTheFaceAndHair) {
  GameDriver g;
  g.Frame();
  g.crowd()->CrowdWalkIn();
  // Kept only to compare addresses later; the face itself is gone by then.
  Face* firstFace = WalkerOf(g.crowd()->crowd[0])->faceMain;
  g.crowd()->CrowdWalkIn();
  g.Frame();  // the old parts go at the end of the frame
  for (eng::Animator* a : g.crowd()->crowd) {
    CrowdWalker* s = WalkerOf(a);
    // Counted after the frame, since until it ends the old parts still hang on the head beside the
    // new ones.
    int faces = 0, hairs = 0;
    for (auto& child : s->head->children()) {
      faces += child->GetComponent<Face>() != nullptr;
      hairs += child->GetComponent<Hair>() != nullptr;
    }
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(hairs, 1);
    EXPECT_EQ(s->faceMain->object()->parent(), s->head);
  }
  EXPECT_NE(WalkerOf(g.crowd()->crowd[0])->faceMain, firstFace);
}

}  // namespace
