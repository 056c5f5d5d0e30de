// Tween starts off the common path that must still not allocate: 0 s tweens
// on a full pool, and starts from callbacks in the middle of a pass.
// Allocations are counted by a replaced operator new.
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "support/count_allocations.h"
#include "support/test_app.h"

using eng::Tween;
using eng::Vec3;

namespace {

struct TweenAllocs : ::testing::Test {
  test::TestApp t;
  eng::Object* obj = nullptr;
  eng::Object* busy = nullptr;
  void SetUp() override {
    obj = t.scene().CreateObject("obj");
    busy = t.scene().CreateObject("busy");
    t.Frame();
  }
};

TEST_F(TweenAllocs, AFullPoolStillSetsZeroSecondTweensNowWithoutAllocating) {
  Tween::Init(2);
  Tween::MoveLocalX(busy, 1.f, 1.f);
  Tween::MoveLocalY(busy, 1.f, 1.f);
  eng::Object* other = t.scene().CreateObject("other");
  float got = -1.f;
  int calls = 0;
  const long before = g_allocations;
  Tween::MoveLocal(obj, {1, 2, 3}, 0.f);
  Tween::Scale(obj, 0.5f, 0.f).SetEase(eng::Ease::OutBack);
  Tween::RotateY(obj, 90.f, 0.f);
  Tween::Value(obj, 0.f, 7.f, 0.f, [&](float v) {
    got = v;
    ++calls;
  });
  // A 0 s callback that sets something else now: nested, still no slot free.
  Tween::Value(obj, 0.f, 1.f, 0.f, [other](float) { Tween::MoveLocalX(other, 5.f, 0.f); });
  const long allocs = g_allocations - before;

  EXPECT_EQ(allocs, 0);
  EXPECT_EQ(obj->transform.localPosition, Vec3(1, 2, 3));
  EXPECT_EQ(obj->transform.localScale, Vec3(0.5f));
  EXPECT_NEAR(obj->transform.eulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(got, 7.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other->transform.localPosition.x, 5.f);
  EXPECT_EQ(Tween::RefusedCount(), 0);
  EXPECT_EQ(Tween::ActiveCount(), 2);

  // Given a delay it needs a slot of its own: refused, and said so.
  Tween::MoveLocalZ(obj, 9.f, 0.f).SetDelay(0.5f);
  EXPECT_EQ(Tween::RefusedCount(), 1);
  EXPECT_TRUE(t.log().Contains("Tween refused"));
  t.StepUntil(1.1);
  EXPECT_EQ(obj->transform.localPosition.z, 3.f);
  EXPECT_EQ(busy->transform.localPosition, Vec3(1, 1, 0));
}

TEST_F(TweenAllocs, StartsFromACallbackInThePassNeverReallocateTheRunOrder) {
  constexpr int kCapacity = 8;
  struct Case {
    const char* name;
    int holesBefore;  // start-and-cancel pairs between frames, left as holes
    int churn;        // start-and-cancel pairs inside the callback
  } cases[] = {
      {"holes left between frames, then the callback fills the pool", 29, 0},
      {"a callback that starts and cancels far more than the pool holds", 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tween::Init(kCapacity);
    eng::Object* driver = t.scene().CreateObject("driver");
    Tween::MoveLocalX(busy, 4.f, 0.5f);  // keeps the pool from emptying
    long allocsInPass = -1;
    bool done = false;
    Tween::Value(driver, 0.f, 1.f, 0.5f, [&](float) {
      if (done) return;
      done = true;
      const long before = g_allocations;
      for (int i = 0; i < c.churn; ++i) {
        Tween::MoveLocalY(obj, 1.f, 0.3f);
        Tween::Cancel(obj);
      }
      while (Tween::ActiveCount() < kCapacity) Tween::MoveLocalZ(obj, 6.f, 0.3f);
      allocsInPass = g_allocations - before;
    });
    for (int i = 0; i < c.holesBefore; ++i) {
      Tween::Scale(obj, 2.f, 1.f);
      Tween::Cancel(obj);
    }
    const double start = t.time();
    t.StepUntil(start + 0.1);
    EXPECT_EQ(allocsInPass, 0);
    EXPECT_EQ(Tween::RefusedCount(), 0);
    t.StepUntil(start + 0.6);  // everything it started runs to its end
    EXPECT_EQ(obj->transform.localPosition.z, 6.f);
    EXPECT_EQ(busy->transform.localPosition.x, 4.f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    obj->transform.localPosition = Vec3(0.f);
    busy->transform.localPosition = Vec3(0.f);
  }
}

}  // namespace
