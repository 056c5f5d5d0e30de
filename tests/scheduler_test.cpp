// Named delayed calls: ordering at the same moment, cancelling by name on one
// component, repeating calls faster than a frame, unknown names, the delay-0
// rule, and calls that never run on destroyed objects.
#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/context.h"
#include "engine/scene.h"
#include "support/test_app.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

struct Caller : eng::Component {
  std::string tag;
  explicit Caller(std::string t) : tag(std::move(t)) {}
  void A() { g_calls->push_back(tag + ".A@" + std::to_string(int(eng::Ctx().time * 1000 + 0.5))); }
  void B() { g_calls->push_back(tag + ".B"); }
  void Tick() { g_calls->push_back(tag + ".Tick"); }
  void Again() {
    g_calls->push_back(tag + ".Again");
    Invoke("B", 0.f);
  }
  void Suicide() {
    g_calls->push_back(tag + ".Suicide");
    eng::Destroy(object());
    Invoke("B", 0.f);
  }
  ENG_INVOKABLE(Caller, ENG_METHOD(Caller, A), ENG_METHOD(Caller, B), ENG_METHOD(Caller, Tick),
                ENG_METHOD(Caller, Again), ENG_METHOD(Caller, Suicide))
};

struct SchedulerFixture : ::testing::Test {
  test::TestApp t;
  std::vector<std::string> calls;
  Caller* x = nullptr;
  Caller* y = nullptr;
  void SetUp() override {
    g_calls = &calls;
    x = t.scene().CreateObject("x")->AddComponent<Caller>("x");
    y = t.scene().CreateObject("y")->AddComponent<Caller>("y");
    t.Frame();
  }
};

TEST_F(SchedulerFixture, SameMomentCallsRunInSchedulingOrderAndEarlierFirst) {
  x->Invoke("B", 0.75f);
  y->Invoke("A", 0.75f);
  x->Invoke("A", 0.75f);
  y->Invoke("B", 0.5f);
  t.Step(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"y.B", "x.B", "y.A@750", "x.A@750"}));
}

TEST_F(SchedulerFixture, CancelInvokeIsScopedToOneComponentAndOneName) {
  x->Invoke("A", 0.5f);
  x->Invoke("A", 0.6f);
  x->Invoke("B", 0.5f);
  y->Invoke("A", 0.5f);
  EXPECT_TRUE(x->IsInvoking("A"));
  x->CancelInvoke("A");
  EXPECT_FALSE(x->IsInvoking("A"));
  t.Step(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"x.B", "y.A@500"}));
}

TEST_F(SchedulerFixture, RepeatingFasterThanAFrameRunsOncePerDueTime) {
  // 0.01 s at 60 fps: one call per due time that has passed, in order.
  x->InvokeRepeating("Tick", 0.f, 0.01f);
  x->Invoke("A", 0.1f);
  t.Step(0.1);
  x->CancelInvoke("Tick");
  const auto ticks = std::count(calls.begin(), calls.end(), "x.Tick");
  EXPECT_GE(ticks, 10);
  EXPECT_LE(ticks, 12);
  t.Step(0.5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "x.Tick"), ticks);
}

// However short the interval, a frame runs a repeating call a bounded number
// of times and ends (a microsecond interval used to spin for ever).
TEST_F(SchedulerFixture, ARepeatShorterThanTheClockCanTellStillLetsTheFrameEnd) {
  for (float interval : {1e-6f, 0.f, 1e-4f}) {
    SCOPED_TRACE(interval);
    calls.clear();
    x->InvokeRepeating("Tick", 0.f, interval);
    for (int frame = 0; frame < 3; ++frame) {
      const size_t before = calls.size();
      t.Frame();
      EXPECT_GT(calls.size(), before);
      EXPECT_LE(calls.size() - before, 64u);
    }
    x->CancelInvoke("Tick");
  }
}

TEST_F(SchedulerFixture, UnknownNameLogsOnceAndSchedulesNothing) {
  x->Invoke("NoSuchMethod", 0.1f);
  t.Step(0.5);
  EXPECT_EQ(t.log().Count("no method named 'NoSuchMethod'"), 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerFixture, DelayZeroFromACallRunsNextFrame) {
  x->Invoke("Again", 0.f);
  t.Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"x.Again"});
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.Again", "x.B"}));
}

TEST_F(SchedulerFixture, DestroyedObjectsReceiveNoMoreCalls) {
  x->Invoke("Suicide", 0.1f);
  x->Invoke("A", 0.5f);
  t.Step(1.0);
  EXPECT_EQ(calls, std::vector<std::string>{"x.Suicide"});
}

}  // namespace
