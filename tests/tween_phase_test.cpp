// The tween phase table: cancel, destroy the owner, restart and Init, each
// against every phase a tween goes through (waiting out its delay, started
// this frame, running, its finishing frame, 0 s, a ping-pong leg, inside its
// own callback). Meant for the ASan+UBSan build: the probe's callable is too
// big for std::function's small buffer, so freeing or overwriting it while it
// runs is a use after free there (and a flag in any build).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <string>

#include "engine/context.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "support/test_app.h"

using eng::Tween;

namespace {

constexpr int kCapacity = 16;

struct Probe {
  int calls = 0;
  int callsAfterAct = 0;  // calls that began after the action
  float last = -1.f;
  bool running = false;
  bool destroyedWhileRunning = false;
  bool acted = false;
  std::function<void(Probe&, float)> hook;  // the case's action, when its moment comes
};

// A Value tween's callable: 64 bytes of captures, and a watch on its own life.
struct Callable {
  Probe* p;
  std::array<double, 7> ballast{};
  explicit Callable(Probe* probe) : p(probe) {}
  Callable(const Callable&) = default;
  ~Callable() {
    if (p->running) p->destroyedWhileRunning = true;
  }
  void operator()(float v) {
    p->running = true;
    if (p->acted) ++p->callsAfterAct;
    ++p->calls;
    p->last = v;
    if (p->hook) p->hook(*p, v);
    ballast[0] += v;  // the captures are still ours after the action
    p->running = false;
  }
};

enum class Phase { Delay, StartedThisFrame, Running, FinishingFrame, ZeroSeconds, PingPongLeg, OwnCallback };
enum class Act { Cancel, DestroyOwner, Restart, Init };
// Where the action happens: between frames, inside the probe's callback, or
// inside another tween's callback right after it started the probe.
enum class Where { BetweenFrames, OwnCallback, Driver };

struct PhaseSetup {
  Phase phase;
  const char* name;
  float seconds, delay;
  int pingPong;
  Where where;
  double at;  // game time of the action; for FinishingFrame, its last update instead
};

constexpr PhaseSetup kPhases[] = {
    {Phase::Delay, "during its delay", 0.5f, 1.f, 0, Where::BetweenFrames, 0.5},
    {Phase::StartedThisFrame, "started this frame", 0.5f, 0.f, 0, Where::Driver, 0.2},
    {Phase::Running, "running", 0.5f, 0.f, 0, Where::BetweenFrames, 0.25},
    {Phase::FinishingFrame, "in its finishing frame", 0.5f, 0.f, 0, Where::OwnCallback, 0.0},
    {Phase::ZeroSeconds, "a 0 s tween", 0.f, 0.f, 0, Where::OwnCallback, 0.0},
    {Phase::PingPongLeg, "in a ping-pong leg", 0.2f, 0.f, 2, Where::OwnCallback, 0.3},
    {Phase::OwnCallback, "inside its own callback", 0.5f, 0.f, 0, Where::OwnCallback, 0.25},
};

const char* Name(Act a) {
  switch (a) {
    case Act::Cancel: return "cancel";
    case Act::DestroyOwner: return "destroy the owner";
    case Act::Restart: return "restart";
    case Act::Init: return "Init";
  }
  return "?";
}

class PhaseTable : public ::testing::TestWithParam<std::tuple<PhaseSetup, Act>> {
 protected:
  test::TestApp t;
  eng::Object* owner = nullptr;
  Probe probe, restarted, driven;

  void SetUp() override {
    Tween::Init(kCapacity);
    owner = t.scene().CreateObject("owner");
    t.Frame();
  }

  void Start(const PhaseSetup& p) {
    if (p.pingPong)
      Tween::Value(owner, 0.f, 1.f, p.seconds, Callable(&probe)).SetLoopPingPong(p.pingPong);
    else
      Tween::Value(owner, 0.f, 1.f, p.seconds, Callable(&probe)).SetDelay(p.delay);
  }

  void Do(Act a, Probe& who) {
    who.acted = true;
    switch (a) {
      case Act::Cancel: Tween::Cancel(owner); break;
      case Act::DestroyOwner: eng::Destroy(owner); break;
      case Act::Restart:
        Tween::Cancel(owner);
        Tween::Value(owner, 0.f, 1.f, 0.3f, Callable(&restarted));
        break;
      case Act::Init: Tween::Init(kCapacity); break;
    }
  }
};

TEST_P(PhaseTable, StopsForGoodAndNeverFreesARunningCallable) {
  const PhaseSetup p = std::get<0>(GetParam());
  const Act act = std::get<1>(GetParam());
  // Acting inside a callback, once: at its time, or on the last update.
  auto due = [&](Probe& who, float v) {
    if (who.acted) return false;
    return p.phase == Phase::FinishingFrame || p.phase == Phase::ZeroSeconds ? v == 1.f : t.time() >= p.at - 1e-6;
  };
  switch (p.where) {
    case Where::BetweenFrames:
      Start(p);
      t.StepUntil(p.at);
      Do(act, probe);
      break;
    case Where::OwnCallback:
      probe.hook = [&](Probe& self, float v) {
        if (due(self, v)) Do(act, self);
      };
      Start(p);
      break;
    case Where::Driver: {
      eng::Object* driver = t.scene().CreateObject("driver");
      driven.hook = [&](Probe& self, float) {
        if (self.acted || t.time() < p.at - 1e-6) return;
        Start(p);
        self.acted = true;
        Do(act, probe);
      };
      Tween::Value(driver, 0.f, 1.f, 1.f, Callable(&driven));
      break;
    }
  }
  const int activeAfterAct = Tween::ActiveCount();
  t.StepUntil(2.0);

  EXPECT_FALSE(probe.destroyedWhileRunning);
  EXPECT_FALSE(restarted.destroyedWhileRunning);
  EXPECT_FALSE(driven.destroyedWhileRunning);
  EXPECT_TRUE(probe.acted);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  const bool inCallback = p.where != Where::BetweenFrames;
  const float endValue = p.pingPong ? 0.f : 1.f;
  switch (act) {
    case Act::Cancel: EXPECT_EQ(probe.callsAfterAct, 0); break;
    case Act::DestroyOwner:
      // Destruction waits for the end of the frame: a tween told between
      // frames still updates once in the next one.
      EXPECT_LE(probe.callsAfterAct, inCallback ? 0 : 1);
      EXPECT_EQ(t.scene().Find("owner"), nullptr);
      break;
    case Act::Restart:
      EXPECT_EQ(probe.callsAfterAct, 0);
      EXPECT_GT(restarted.calls, 0);
      EXPECT_EQ(restarted.last, 1.f);
      break;
    case Act::Init:
      if (inCallback) {
        EXPECT_TRUE(t.log().Contains("Tween::Init(16) refused: called from a tween callback"));
        EXPECT_EQ(probe.last, endValue);  // ran on to its end as if never asked
      } else {
        EXPECT_EQ(probe.callsAfterAct, 0);
        EXPECT_EQ(activeAfterAct, 0);
      }
      break;
  }

  // The pool is whole: every slot can be taken once, and exactly once.
  eng::Object* fresh = t.scene().CreateObject("fresh");
  const int refusedBefore = Tween::RefusedCount();
  for (int i = 0; i < kCapacity; ++i) Tween::MoveLocalX(fresh, 3.f, 0.1f);
  EXPECT_EQ(Tween::ActiveCount(), kCapacity);
  EXPECT_EQ(Tween::RefusedCount(), refusedBefore);
  Tween::MoveLocalX(fresh, 3.f, 0.1f);
  EXPECT_EQ(Tween::RefusedCount(), refusedBefore + 1);
  t.Step(0.2);
  EXPECT_EQ(fresh->transform.localPosition.x, 3.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<PhaseSetup, Act>>& info) {
  std::string s = std::string(Name(std::get<1>(info.param))) + " " + std::get<0>(info.param).name;
  for (char& c : s)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Tween, PhaseTable,
                         ::testing::Combine(::testing::ValuesIn(kPhases),
                                            ::testing::Values(Act::Cancel, Act::DestroyOwner, Act::Restart, Act::Init)),
                         CaseName);

}  // namespace
