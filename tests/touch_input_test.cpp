// Taps and swipes as the event system delivers them: what reaches the
// controller, and when nothing does.
#include <gtest/gtest.h>

#include "courtroom/world.h"
#include "engine/app.h"
#include "game/core.h"
#include "game/touch_layer.h"
#include "driver/autoplay.h"
#include "support/game_driver.h"
#include "ui/main_ui.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;  // "ButtonClick playGame", "PassDragDirection left", ...
  explicit Recorder(GameDriver& g) {
    g.core()->inputTrace = [this](const char* m, const std::string& a) { calls.push_back(std::string(m) + " " + a); };
  }
};

void Queue(GameDriver& g, eng::InputEvent::Kind k, eng::Vec2 p = eng::Vec2(0.f)) { g.app().Queue({k, p}); }

TEST(TouchInput, EveryDragIsClassifiedWhereverItEnds) {
  using K = eng::InputEvent::Kind;
  const struct {
    const char* what;
    std::vector<eng::Vec2> path;  // press, moves..., release
    const char* dir;
    const char* klass;
  } cases[] = {
      {"mostly left", {{380, 800}, {280, 790}, {180, 780}}, "left", "Left"},
      {"45 degrees is vertical", {{100, 100}, {150, 150}, {200, 200}}, "", "Up"},
      {"straight down", {{100, 100}, {100, 70}, {100, 40}}, "", "Down"},
      {"back to the start", {{100, 100}, {130, 100}, {100, 100}}, "", "Down"},
      {"3 px right, once it became a drag", {{100, 100}, {115, 100}, {103, 100}}, "right", "Right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver g;
    g.Frame();
    Recorder rec(g);
    g.touchLayer()->Toggle(true);
    Queue(g, K::PointerDown, c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) Queue(g, K::PointerMove, c.path[i]);
    Queue(g, K::PointerUp, c.path.back());
    const size_t logBefore = g.log().size();
    g.Frame();
    EXPECT_EQ(rec.calls, std::vector<std::string>{std::string("PassDragDirection ") + c.dir});
    const std::vector<std::string> lines(g.log().begin() + logBefore, g.log().end());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Press position + " + eng::ToString(c.path.front()));
    EXPECT_EQ(lines[1], "End position + " + eng::ToString(c.path.back()));
    EXPECT_EQ(lines[2].rfind("norm + ", 0), 0u);
    EXPECT_EQ(lines[3], c.klass);
  }
}

// The swipe itself is a row of the table above; here the cursor and the keys.
TEST(TouchInput, TheLayerFollowsTheFingerAndTakesTheArrowKeys) {
  GameDriver g;
  g.Frame();
  Recorder rec(g);
  g.touchLayer()->Toggle(true);
  Queue(g, eng::InputEvent::PointerDown, {200, 400});
  Queue(g, eng::InputEvent::PointerMove, {150, 410});
  g.Frame();
  EXPECT_EQ(g.touchLayer()->cursorDragger->transform.position(), eng::Vec3(150, 410, 0));
  Queue(g, eng::InputEvent::PointerUp, {150, 410});
  g.Frame();
  rec.calls.clear();
  Queue(g, eng::InputEvent::KeyRight);
  Queue(g, eng::InputEvent::KeyLeft);
  g.Frame();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"PassDragDirection right", "PassDragDirection left"}));
}

TEST(TouchInput, AHiddenLayerPassesNoSwipe) {
  GameDriver g;
  g.Frame();
  Recorder rec(g);
  ASSERT_FALSE(g.touchLayer()->object()->activeSelf());  // the scene starts it off
  g.SwipeLeft();
  Queue(g, eng::InputEvent::KeyLeft);
  g.Frame();
  EXPECT_TRUE(rec.calls.empty());
}

TEST(TouchInput, AButtonClicksOnceOnReleaseOverItself) {
  GameDriver g;
  g.Frame();
  Recorder rec(g);
  eng::Vec2 at;
  ASSERT_TRUE(FindButtonCentre(g.t().scene(), "playGame", &at));
  Queue(g, eng::InputEvent::PointerDown, at);
  g.Frame();
  EXPECT_TRUE(rec.calls.empty());  // pressing alone does nothing
  Queue(g, eng::InputEvent::PointerUp, at);
  g.Frame();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"ButtonClick playGame"});

  // Released away from the button: no click.
  GameDriver h;
  h.Frame();
  Recorder rec2(h);
  Queue(h, eng::InputEvent::PointerDown, at);
  Queue(h, eng::InputEvent::PointerUp, at + eng::Vec2(0.f, 300.f));
  h.Frame();
  EXPECT_TRUE(rec2.calls.empty());
}

// The tutorial is modal: while it is up, no swipe anywhere on the screen and
// no arrow key gives a verdict; once it is dismissed, the next swipe does.
TEST(TouchInput, NothingBeneathTheTutorialActs) {
  using K = eng::InputEvent::Kind;
  const struct {
    const char* what;
    eng::Vec2 from, to;  // a swipe, or a key when from == to
    K key;
  } inputs[] = {
      {"along the bottom", {195, 30}, {35, 30}, K::KeyLeft},
      {"across the middle", {195, 422}, {355, 422}, K::KeyLeft},
      {"along the top", {195, 820}, {35, 820}, K::KeyLeft},
      {"left arrow", {0, 0}, {0, 0}, K::KeyLeft},
      {"right arrow", {0, 0}, {0, 0}, K::KeyRight},
  };
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.what);
    GameDriver g;
    g.PlayToFirstHearing();
    g.Step(0.55);
    ASSERT_TRUE(g.core()->tutorialPopup->activeSelf());
    Recorder rec(g);
    if (in.from == in.to)
      Queue(g, in.key);
    else
      g.Drag(in.from, in.to);
    g.Step(0.1);
    EXPECT_EQ(rec.calls, std::vector<std::string>{});
    EXPECT_TRUE(g.world()->hearingOpen);
    ASSERT_TRUE(g.Click("okTutorial"));
    g.Drag({195, 600}, {35, 600});  // on the suspect
    EXPECT_EQ(rec.calls.back(), "PassDragDirection left");
    EXPECT_FALSE(g.world()->hearingOpen);
  }
}

// The evidence panel, reopened during a hearing, takes the swipes that start
// on it; a swipe above it still gives the verdict, which slides it away.
TEST(TouchInput, TheOpenEvidencePanelTakesOnlyItsOwnSwipes) {
  GameDriver g;
  g.PlayToFirstHearing();
  g.Step(0.55);
  ASSERT_TRUE(g.Click("okTutorial"));
  g.Step(0.5);
  ASSERT_TRUE(g.Click("evidence"));
  g.Step(0.6);
  Recorder rec(g);
  g.Drag({195, 230}, {35, 230});  // on the panel
  g.Step(0.1);
  EXPECT_EQ(rec.calls, std::vector<std::string>{});
  EXPECT_TRUE(g.world()->hearingOpen);
  g.Drag({195, 700}, {35, 700});  // above it
  EXPECT_EQ(rec.calls.back(), "PassDragDirection left");
  EXPECT_FALSE(g.world()->hearingOpen);
}

// The lesson comes up 0.5 s into the first hearing, maybe mid-swipe: a swipe
// begun before it and ended under it gives no verdict.
TEST(TouchInput, ASwipeUnderwayWhenTheTutorialComesUpIsDropped) {
  GameDriver g;
  g.PlayToFirstHearing();
  g.Step(0.4);
  Recorder rec(g);
  Queue(g, eng::InputEvent::PointerDown, {195, 422});
  g.Frame();
  Queue(g, eng::InputEvent::PointerMove, {150, 422});
  g.Step(0.15);
  ASSERT_TRUE(g.core()->tutorialPopup->activeSelf());
  Queue(g, eng::InputEvent::PointerUp, {35, 422});
  g.Frame();
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(g.world()->hearingOpen);
}

}  // namespace
