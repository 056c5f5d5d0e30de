// A phone held sideways: the game area is a portrait column with the room
// beside it. A swipe that starts beside the column gives a verdict like one
// on the play area; a tap there never presses a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courtroom/world.h"
#include "driver/gestures.h"
#include "engine/app.h"
#include "game/core.h"
#include "game/touch_layer.h"
#include "support/game_driver.h"
#include "support/test_app.h"

namespace {

using eng::Vec2;

// An 844x390 phone held sideways: a 219x390 px column shown 390 logical
// pixels wide, with 312 px (555 logical) of room on each side.
struct Sideways {
  Vec2 area{390.f, 390.f * 390.f / 219.f};
  float bar = 312.f * 390.f / 219.f;
};

struct Recorder {
  std::vector<std::string> calls;  // "ButtonClick playGame", "PassDragDirection left", ...
  explicit Recorder(GameDriver& g) {
    g.core()->inputTrace = [this](const char* m, const std::string& a) { calls.push_back(std::string(m) + " " + a); };
  }
};

void Queue(GameDriver& g, eng::InputEvent::Kind k, Vec2 p) { g.app().Queue({k, p}); }

TEST(LandscapeInput, ASwipeFromTheBarsGivesTheVerdict) {
  const Sideways s;
  const float w = s.area.x, y = s.area.y * 0.5f;
  const struct {
    const char* what;
    Vec2 from, to;
    const char* dir;
  } cases[] = {
      {"along the left bar", {-0.4f * s.bar, y}, {-0.9f * s.bar, y}, "left"},
      {"along the right bar", {w + 0.4f * s.bar, y}, {w + 0.9f * s.bar, y}, "right"},
      {"from the left bar into the area", {-0.5f * s.bar, y}, {0.5f * w, y}, "right"},
      {"from the right bar across the area to the left bar", {w + 0.5f * s.bar, y}, {-0.5f * s.bar, y}, "left"},
      {"from the area out onto a bar", {0.5f * w, y}, {-0.5f * s.bar, y}, "left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver g;
    g.app().SetScreenSize(s.area);
    ASSERT_GT(g.PlayToFirstHearing(), 0.0);
    g.DismissTutorial();
    Recorder rec(g);
    g.Drag(c.from, c.to);
    EXPECT_EQ(rec.calls, std::vector<std::string>{std::string("PassDragDirection ") + c.dir});
    EXPECT_FALSE(g.touchLayer()->object()->activeSelf()) << "the verdict closes the hearing";
  }
}

// The lesson over the first hearing is modal: a swipe from a bar waits too.
TEST(LandscapeInput, ABarSwipeUnderTheLessonGivesNoVerdict) {
  const Sideways s;
  GameDriver g;
  g.app().SetScreenSize(s.area);
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  g.Step(0.55);  // the lesson is up
  ASSERT_TRUE(g.core()->tutorialPopup->activeInHierarchy());
  Recorder rec(g);
  g.Drag({-0.4f * s.bar, 300.f}, {-0.9f * s.bar, 300.f});
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(g.touchLayer()->object()->activeSelf());
}

TEST(LandscapeInput, ATapOnTheBarsPressesNoButton) {
  const Sideways s;
  GameDriver g;
  g.app().SetScreenSize(s.area);
  g.Frame();
  Vec2 play;
  ASSERT_TRUE(FindButtonCentre(g.app().scene(), "playGame", &play));
  g.touchLayer()->Toggle(true);  // a swipe surface up as well: a tap is still no swipe
  Recorder rec(g);
  using K = eng::InputEvent::Kind;
  for (float x : {-1.f, -0.5f * s.bar, s.area.x + 1.f, s.area.x + 0.5f * s.bar}) {
    SCOPED_TRACE(x);
    Queue(g, K::PointerDown, {x, play.y});
    g.Frame();
    Queue(g, K::PointerUp, {x, play.y});
    g.Frame();
    // Pressed on a bar, released on the button: still no click.
    Queue(g, K::PointerDown, {x, play.y});
    g.Frame();
    Queue(g, K::PointerUp, play);
    g.Frame();
  }
  g.touchLayer()->Toggle(false);
  EXPECT_EQ(rec.calls, std::vector<std::string>{}) << "nothing reached the controller";
  EXPECT_TRUE(g.Click("playGame")) << "the button itself still works";
  EXPECT_EQ(rec.calls, std::vector<std::string>{"ButtonClick playGame"});
}

// The event system's rule on its own: a press beyond the screen passes over
// a button that reaches the edge to the window-wide swipe surface beneath,
// and a drag surface not marked so takes nothing there.
TEST(LandscapeInput, BeyondTheEdgeOnlyAWindowWideSurfaceTakesThePress) {
  test::TestApp t;
  eng::Object* canvas = t.scene().CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  eng::Object* surface = canvas->AddChild("surface");
  surface->transform.localPosition = {195, 422, 0};
  auto* d = surface->AddComponent<eng::Draggable>();
  d->size = {390, 844};
  std::vector<Vec2> ends;
  d->onEndDrag = [&](const eng::PointerData& p) { ends.push_back(p.position - p.pressPosition); };
  eng::Object* strip = canvas->AddChild("strip");  // a full-width button across the middle
  strip->transform.localPosition = {195, 422, 0};
  strip->AddComponent<eng::Image>()->size = {390, 100};
  int clicks = 0;
  strip->AddComponent<eng::Clickable>()->onClick = [&] { ++clicks; };
  t.app().SetScreenSize({390, 844});
  t.Frame();
  auto gesture = [&](Vec2 from, Vec2 to) {
    t.app().Queue({eng::InputEvent::PointerDown, from});
    t.app().Queue({eng::InputEvent::PointerMove, (from + to) * 0.5f});
    t.app().Queue({eng::InputEvent::PointerUp, to});
    t.app().Queue({eng::InputEvent::PointerDown, from});  // and a tap
    t.app().Queue({eng::InputEvent::PointerUp, from});
    t.Frame();
  };
  gesture({-30, 422}, {-130, 422});
  EXPECT_TRUE(ends.empty()) << "not marked reachesWindow";
  d->reachesWindow = true;
  gesture({-30, 422}, {-130, 422});
  gesture({420, 422}, {300, 422});
  EXPECT_EQ(ends, (std::vector<Vec2>{{-100, 0}, {-120, 0}}));
  EXPECT_EQ(clicks, 0);
  gesture({195, 422}, {195, 422});
  EXPECT_EQ(clicks, 2) << "on the screen the strip is the button it was";
}

}  // namespace
