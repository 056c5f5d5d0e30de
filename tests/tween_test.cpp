// Tweens: easing curves, immediacy, delayed start values, ping-pong, the
// shorter way round, the pool limit, callbacks that cancel or destroy, and
// builders kept past their statement.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/component.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "support/test_app.h"

using eng::Ease;
using eng::Tween;
using eng::Vec3;

namespace {

// Only the temporary a start returns can be configured: a builder kept in a
// variable cannot be told anything later.
template <class B>
concept ConfigurableLater = requires(B& kept) { kept.SetDelay(1.f); } ||
                            requires(B& kept) { kept.SetEase(Ease::InQuad); } ||
                            requires(B& kept) { kept.SetLoopPingPong(2); };
static_assert(!ConfigurableLater<Tween::Builder>);
static_assert(!std::is_copy_constructible_v<Tween::Builder> && !std::is_move_constructible_v<Tween::Builder>);

struct TweenFixture : ::testing::Test {
  test::TestApp t;
  eng::Object* obj = nullptr;
  void SetUp() override {
    Tween::Init(64);
    obj = t.scene().CreateObject("obj");
    t.Frame();  // time 0
  }
  void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST(Easing, CurvesHitTheirKnownValues) {
  struct Case {
    Ease ease;
    float t, want;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
      // Back curves overshoot: in dips below 0, out rises above 1.
      {Ease::InBack, 0.3f, -0.0802f},  {Ease::OutBack, 0.7f, 1.0802f},
  };
  for (auto c : cases) EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.want, 1e-3f) << int(c.ease) << " at " << c.t;
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(eng::Evaluate(e, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(eng::Evaluate(e, 1.f), 1.f, 1e-6f);
  }
}

TEST_F(TweenFixture, ZeroSecondTweenTakesEffectAtOnce) {
  Tween::MoveLocal(obj, {1, 2, 3}, 0.f);
  ExpectVec(obj->transform.localPosition, {1, 2, 3}, 0.f);
  Tween::Scale(obj, 0.2f, 0.f);
  ExpectVec(obj->transform.localScale, Vec3(0.2f), 0.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Given a delay, a 0 s tween waits for it and then jumps.
  Tween::MoveLocalX(obj, 9.f, 0.f).SetDelay(0.5f);
  EXPECT_EQ(obj->transform.localPosition.x, 1.f);
  t.StepUntil(0.45);
  EXPECT_EQ(obj->transform.localPosition.x, 1.f);
  t.StepUntil(0.55);
  EXPECT_EQ(obj->transform.localPosition.x, 9.f);
}

TEST_F(TweenFixture, ManyStartsAndCancelsBetweenFramesKeepTheRunningTweens) {
  // Cancelled tweens leave holes in the run order until the next frame; far
  // more starts and cancels than the pool holds, with the pool emptied now
  // and then, must neither lose nor skip the tweens still running.
  eng::Object* kept = t.scene().CreateObject("kept");
  for (int round = 0; round < 3; ++round) {
    Tween::MoveLocalX(kept, 4.f, 1.f);
    for (int i = 0; i < 500; ++i) {
      Tween::MoveLocalY(obj, 1.f, 1.f);
      Tween::Scale(obj, 2.f, 1.f);
      Tween::Cancel(obj);
    }
    if (round < 2) Tween::Cancel(kept);  // the pool is empty here
  }
  Tween::MoveLocalZ(obj, 3.f, 0.5f);
  EXPECT_EQ(Tween::ActiveCount(), 2);
  t.StepUntil(1.1);
  EXPECT_EQ(kept->transform.localPosition.x, 4.f);
  ExpectVec(obj->transform.localPosition, {0, 0, 3}, 0.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// Moves its object 6 units along x over 1 s when told to; Start can tell it.
struct Mover : eng::Component {
  bool onStart = false;
  bool started = false;
  void Start() override {
    if (onStart) Go();
  }
  void Go() {
    started = true;
    Tween::MoveLocalX(object(), 6.f, 1.f);
  }
  ENG_INVOKABLE(Mover, ENG_METHOD(Mover, Go))
};

// A tween started while a frame runs belongs to that frame's time: it first
// moves in the next frame, by one frame step, just as one started between
// frames does. Otherwise a move begun by a tap would already be a step ahead.
TEST_F(TweenFixture, StartedDuringAFrameItFirstMovesInTheNextFrame) {
  eng::Object* clock = t.scene().CreateObject("clock");
  const struct {
    const char* what;
    void (*arrange)(eng::Object* clock, Mover* m);
  } cases[] = {
      {"between frames", [](eng::Object*, Mover* m) { m->Go(); }},
      {"from Start", [](eng::Object*, Mover* m) { m->onStart = true; }},
      {"from a delayed call", [](eng::Object*, Mover* m) { m->Invoke("Go", 0.1f); }},
      {"from another tween's last update", [](eng::Object* c, Mover* m) {
         Tween::Value(c, 0.f, 1.f, 0.1f, [m](float v) {
           if (v >= 1.f) m->Go();
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Object* o = t.scene().CreateObject("mover");
    auto* m = o->AddComponent<Mover>();
    c.arrange(clock, m);
    for (int i = 0; i < 30 && !m->started; ++i) t.Frame();
    ASSERT_TRUE(m->started);
    EXPECT_EQ(o->transform.localPosition.x, 0.f) << "not yet in the frame that started it";
    t.Frame();
    EXPECT_NEAR(o->transform.localPosition.x, 6.f / 60.f, 1e-5f) << "one frame step in the next";
    eng::Destroy(o);
    t.Frame();
  }
}

TEST_F(TweenFixture, LandsExactlyOnTheEndValue) {
  Tween::MoveLocalY(obj, -0.626f, 0.5f).SetEase(Ease::OutBack);
  t.Step(0.25);
  EXPECT_LT(obj->transform.localPosition.y, 0.f);
  t.Step(0.5);
  EXPECT_EQ(obj->transform.localPosition.y, -0.626f);
  EXPECT_EQ(obj->transform.localPosition.x, 0.f);  // other axes untouched
}

TEST_F(TweenFixture, DelayedTweenReadsItsStartWhenTheDelayEnds) {
  // "Out over 0.5 s, back to rest after 1 s": the return starts where the
  // first tween left the object.
  Tween::MoveLocalX(obj, 10.f, 0.5f);
  Tween::MoveLocalX(obj, 0.f, 0.5f).SetDelay(1.f);
  t.StepUntil(1.0);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 10.f);
  t.StepUntil(1.25);
  EXPECT_NEAR(obj->transform.localPosition.x, 5.f, 0.35f);
  t.StepUntil(1.6);
  EXPECT_EQ(obj->transform.localPosition.x, 0.f);
}

TEST_F(TweenFixture, PingPongRunsTwoLegsPerLoopAndEndsOnTheStart) {
  obj->transform.localScale = Vec3(0.8f);
  Tween::Scale(obj, 0.9f, 0.1f).SetLoopPingPong(2);
  t.StepUntil(0.1);
  EXPECT_NEAR(obj->transform.localScale.x, 0.9f, 1e-4f);
  t.StepUntil(0.2);
  EXPECT_NEAR(obj->transform.localScale.x, 0.8f, 0.01f);
  t.StepUntil(0.3);
  EXPECT_NEAR(obj->transform.localScale.x, 0.9f, 0.01f);
  EXPECT_EQ(Tween::ActiveCount(), 1);
  t.StepUntil(0.45);
  EXPECT_EQ(obj->transform.localScale.x, 0.8f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenFixture, PingPongCountsPastSixteenBitsAreClampedNotWrapped) {
  struct Case {
    int count;
    bool stillRunningAfterASecond;
    const char* logged;
  } cases[] = {
      {32767, true, nullptr},
      {32768, true, "SetLoopPingPong(32768) clamped to 32767 loops"},
      {1 << 20, true, "SetLoopPingPong(1048576) clamped to 32767 loops"},
      {0, false, "SetLoopPingPong(0) ignored"},  // one plain leg
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    obj->transform.localScale = Vec3(1.f);
    Tween::Scale(obj, 2.f, 0.1f).SetLoopPingPong(c.count);
    t.Step(1.0);
    EXPECT_EQ(Tween::ActiveCount(), c.stillRunningAfterASecond ? 1 : 0);
    if (!c.stillRunningAfterASecond) {
      EXPECT_EQ(obj->transform.localScale.x, 2.f);
    }
    if (c.logged) {
      EXPECT_TRUE(t.log().Contains(c.logged));
    }
    Tween::Cancel(obj);
  }
  EXPECT_EQ(t.log().Count("SetLoopPingPong"), 3);
}

TEST_F(TweenFixture, AKeptBuilderNeverTouchesTheTweenThatTakesItsSlot) {
  eng::Object* other = t.scene().CreateObject("other");
  {
    auto kept = Tween::MoveLocalX(obj, 1.f, 0.1f);
    t.Step(0.2);                          // done: its slot is free
    Tween::MoveLocalY(other, 5.f, 0.5f);  // and taken
    std::move(kept).SetDelay(10.f).SetLoopPingPong(3);
    EXPECT_FALSE(kept.valid());
  }
  {
    auto kept = Tween::MoveLocalX(obj, 2.f, 0.f);  // a 0 s tween finishes when its builder goes...
    t.Frame();                                     // ...or in the next frame, whichever is first
    EXPECT_EQ(obj->transform.localPosition.x, 2.f);
    Tween::MoveLocalZ(other, 5.f, 0.5f);
  }
  EXPECT_LT(other->transform.localPosition.z, 5.f);  // not finished by the kept builder's end
  t.Step(0.6);
  ExpectVec(other->transform.localPosition, {0, 5, 5}, 0.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenFixture, RotationsGoTheShorterWay) {
  obj->transform.localEulerAngles = {0, 350, 0};
  Tween::RotateY(obj, 10.f, 1.f);
  t.StepUntil(0.5);
  const float yaw = obj->transform.eulerAngles().y;
  EXPECT_TRUE(yaw < 1.f || yaw > 359.f) << yaw;  // through 0, not 180
  t.StepUntil(1.1);
  EXPECT_NEAR(obj->transform.eulerAngles().y, 10.f, 1e-3f);
}

TEST_F(TweenFixture, OneWorldAxisUnderATurnedParentKeepsTheOtherAngles) {
  eng::Object* parent = t.scene().CreateObject("parent");
  parent->transform.localEulerAngles = {0, 40, 0};
  obj->SetParent(parent);
  obj->transform.localEulerAngles = {20, 0, 0};
  Tween::RotateY(obj, -90.f, 0.f);
  const Vec3 e = obj->transform.eulerAngles();
  EXPECT_NEAR(e.x, 20.f, 1e-3f);
  EXPECT_NEAR(e.y, 270.f, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
}

TEST_F(TweenFixture, CancelStopsEveryTweenOfTheObjectWhereItStands) {
  eng::Object* other = t.scene().CreateObject("other");
  Tween::MoveLocalX(obj, 10.f, 1.f);
  Tween::Scale(obj, 3.f, 1.f);
  Tween::MoveLocalX(other, 10.f, 1.f);
  t.StepUntil(0.5);
  const float x = obj->transform.localPosition.x;
  Tween::Cancel(obj);
  t.StepUntil(1.2);
  EXPECT_EQ(obj->transform.localPosition.x, x);
  EXPECT_EQ(other->transform.localPosition.x, 10.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenFixture, FullPoolRefusesNewTweensAndKeepsRunningOnes) {
  Tween::Init(2);
  Tween::MoveLocalX(obj, 1.f, 1.f);
  Tween::MoveLocalY(obj, 1.f, 1.f);
  auto refused = Tween::MoveLocalZ(obj, 1.f, 1.f);
  EXPECT_FALSE(refused.valid());
  EXPECT_EQ(Tween::RefusedCount(), 1);
  EXPECT_TRUE(t.log().Contains("Tween refused"));
  t.StepUntil(1.1);
  EXPECT_EQ(obj->transform.localPosition, Vec3(1, 1, 0));
}

TEST_F(TweenFixture, CallbacksMayCancelThemselvesASiblingOrDestroyTheOwner) {
  eng::Object* sib = t.scene().CreateObject("sibling");
  int selfCalls = 0;
  Tween::Value(obj, 0.f, 1.f, 1.f, [&](float) {
    ++selfCalls;
    Tween::Cancel(obj);  // itself
  });
  Tween::MoveLocalX(sib, 5.f, 1.f);
  eng::Object* killer = t.scene().CreateObject("killer");
  float sibXAtCancel = -1.f;
  Tween::Value(killer, 0.f, 1.f, 1.f, [&](float v) {
    if (v > 0.3f && sibXAtCancel < 0.f) {
      Tween::Cancel(sib);
      sibXAtCancel = sib->transform.localPosition.x;
      eng::Destroy(killer);  // its owner: goes at the end of the frame
      Tween::MoveLocalY(sib, 2.f, 0.1f);  // starting from a callback is safe
    }
  });
  t.StepUntil(1.5);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(sib->transform.localPosition.x, sibXAtCancel);
  EXPECT_EQ(sib->transform.localPosition.y, 2.f);
  EXPECT_EQ(t.scene().Find("killer"), nullptr);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenFixture, DestroyingAnObjectCancelsItsTweens) {
  eng::Object* child = obj->AddChild("child");
  int calls = 0;
  Tween::Value(child, 0.f, 1.f, 1.f, [&](float) { ++calls; });
  t.Step(0.1);
  const int before = calls;
  eng::Destroy(obj);
  t.Step(0.5);
  EXPECT_LE(calls, before + 1);  // at most the frame in which it was marked
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
