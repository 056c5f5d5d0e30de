// The frame step: the long frames of a slow phone play the game at real
// speed; only a stall is cut short, and a step that is no positive number
// moves nothing. Two games alive at once each run in their own context.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/component.h"
#include "engine/context.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "support/test_app.h"

namespace {

TEST(AppFrame, AdvancesTheGameClockByTheFrameAndCutsOnlyAStall) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double dt;
    double advances;
  } cases[] = {
      {1.0 / 60.0, 1.0 / 60.0}, {1.0 / 20.0, 1.0 / 20.0}, {1.0 / 7.0, 1.0 / 7.0},
      {0.2, 0.2},               {0.25, 0.25},             {2.0, 0.25},
      {kInf, 0.25},             {0.0, 0.0},               {-1.0, 0.0},
      {-kInf, 0.0},             {std::numeric_limits<double>::quiet_NaN(), 0.0},
  };
  for (const auto& c : cases) {
    test::TestApp t;
    t.app().Frame(1.0);  // the first frame runs at time 0 whatever it is given
    ASSERT_EQ(t.time(), 0.0);
    eng::Tween::Init(4);
    eng::Object* o = t.scene().CreateObject("o");
    eng::Tween::MoveLocalX(o, 10.f, 10.f);  // 1 unit a second: moves by the step the clock took
    t.app().Frame(c.dt);
    EXPECT_DOUBLE_EQ(t.time(), c.advances) << "a frame of " << c.dt << " s";
    EXPECT_NEAR(o->transform.localPosition.x, c.advances, 1e-6) << "a frame of " << c.dt << " s";
    t.app().Frame(0.1);
    EXPECT_DOUBLE_EQ(t.time(), c.advances + 0.1) << "the frame after one of " << c.dt << " s";
  }
}

// Which context is current when its App tears it down.
struct Witness : eng::Component {
  eng::Context** seen;
  explicit Witness(eng::Context** out) : seen(out) {}
  ~Witness() override { *seen = eng::g_currentContext; }
};

TEST(AppFrame, TwoAppsEachFrameAndTearDownInTheirOwnContext) {
  eng::Context* seenA = nullptr;
  eng::Context* seenB = nullptr;
  auto a = std::make_unique<test::TestApp>();
  auto b = std::make_unique<test::TestApp>();
  eng::Context* ctxA = &a->ctx();
  EXPECT_EQ(eng::g_currentContext, &b->ctx()) << "the newest App is current";

  a->Frame();
  EXPECT_EQ(eng::g_currentContext, ctxA) << "a frame runs in its App's context";
  EXPECT_EQ(eng::g_currentTweens, &ctxA->tweens);
  a->scene().CreateObject("a")->AddComponent<Witness>(&seenA);
  eng::Tween::Init(8);
  eng::Tween::MoveLocalX(a->scene().Find("a"), 1.f, 1.f);
  b->Frame();
  b->scene().CreateObject("b")->AddComponent<Witness>(&seenB);
  EXPECT_EQ(ctxA->tweens.active(), 1);
  EXPECT_EQ(b->ctx().tweens.active(), 0);

  a->Frame();
  eng::Context* ctxB = &b->ctx();
  b.reset();  // not current: it tears down in its own context and leaves a's current
  EXPECT_EQ(seenB, ctxB);
  EXPECT_EQ(eng::g_currentContext, ctxA);
  EXPECT_EQ(eng::g_currentTweens, &ctxA->tweens);
  a->Step(2.0);
  EXPECT_EQ(a->scene().Find("a")->transform.localPosition.x, 1.f);

  auto c = std::make_unique<test::TestApp>();
  c.reset();  // the current one goes: none is left current rather than a stale one
  EXPECT_EQ(eng::g_currentContext, nullptr);
  EXPECT_EQ(eng::g_currentTweens, nullptr);
  a->Frame();
  EXPECT_EQ(eng::g_currentContext, ctxA);
  a.reset();
  EXPECT_EQ(seenA, ctxA);
  EXPECT_EQ(eng::g_currentContext, nullptr);
}

}  // namespace
