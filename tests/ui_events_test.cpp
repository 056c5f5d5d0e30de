// The UI event system: clicks, the drag threshold, stacking, hidden targets,
// arrow keys as swipes through a key-swipe target only, modal panels and
// buttons that are shown but not interactable.
#include <gtest/gtest.h>

#include <limits>

#include "engine/app.h"
#include "engine/ui.h"
#include "support/test_app.h"

namespace {

using eng::InputEvent;
using eng::Vec2;

struct UiFixture : ::testing::Test {
  test::TestApp t;
  eng::Object* canvas = nullptr;
  eng::Object* layer = nullptr;
  eng::Object* button = nullptr;
  eng::Object* panel = nullptr;  // a modal panel over the top half, hidden
  int clicks = 0;
  int panelClicks = 0;
  std::vector<std::string> drags;
  void SetUp() override {
    canvas = t.scene().CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    layer = canvas->AddChild("layer");
    layer->transform.localPosition = {195, 422, 0};
    auto* d = layer->AddComponent<eng::Draggable>();
    d->size = {390, 844};
    d->acceptsKeySwipes = true;
    d->onBeginDrag = [&](const eng::PointerData&) { drags.push_back("begin"); };
    d->onEndDrag = [&](const eng::PointerData& p) {
      drags.push_back(p.position.x > p.pressPosition.x ? "end right" : "end left");
    };
    button = canvas->AddChild("button");
    button->transform.localPosition = {195, 100, 0};
    button->AddComponent<eng::Image>()->size = {200, 80};
    button->AddComponent<eng::Clickable>()->onClick = [&] { ++clicks; };
    panel = canvas->AddChild("panel");
    panel->transform.localPosition = {195, 600, 0};
    panel->AddComponent<eng::InputBlocker>();
    panel->AddComponent<eng::Image>()->size = {300, 300};
    eng::Object* ok = panel->AddChild("ok");
    ok->AddComponent<eng::Image>()->size = {100, 50};
    ok->AddComponent<eng::Clickable>()->onClick = [&] { ++panelClicks; };
    panel->SetActive(false);
    t.Frame();
  }
  void Input(InputEvent::Kind k, Vec2 p = {}) {
    t.app().Queue({k, p});
    t.Frame();
  }
};

TEST_F(UiFixture, PressAndReleaseOnTheSameElementIsOneClick) {
  Input(InputEvent::PointerDown, {195, 100});
  EXPECT_EQ(clicks, 0);
  Input(InputEvent::PointerMove, {198, 103});  // under the threshold
  Input(InputEvent::PointerUp, {198, 103});
  EXPECT_EQ(clicks, 1);
  Input(InputEvent::PointerDown, {195, 100});
  Input(InputEvent::PointerUp, {195, 400});  // released elsewhere
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, DragsStartPastTheThresholdAndNeverClick) {
  Input(InputEvent::PointerDown, {300, 500});
  Input(InputEvent::PointerMove, {300 - eng::kDragThresholdPx + 1, 500});
  EXPECT_TRUE(drags.empty());
  Input(InputEvent::PointerMove, {200, 500});
  Input(InputEvent::PointerUp, {200, 500});
  EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end left"}));
  // The button sits above the layer: a drag from it is not the layer's.
  Input(InputEvent::PointerDown, {195, 100});
  Input(InputEvent::PointerMove, {300, 100});
  Input(InputEvent::PointerUp, {300, 100});
  EXPECT_EQ(drags.size(), 2u);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, HiddenElementsTakeNoInput) {
  button->SetActive(false);
  layer->SetActive(false);
  Input(InputEvent::PointerDown, {195, 100});
  Input(InputEvent::PointerMove, {300, 100});
  Input(InputEvent::PointerUp, {300, 100});
  Input(InputEvent::KeyRight);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(drags.empty());
}

TEST_F(UiFixture, ArrowKeysArriveAsHorizontalDrags) {
  Input(InputEvent::KeyRight);
  Input(InputEvent::KeyLeft);
  EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end right", "begin", "end left"}));
}

TEST_F(UiFixture, NothingBeneathAModalPanelTakesInputWhereverThePointerIs) {
  auto tryEverything = [&] {
    Input(InputEvent::PointerDown, {195, 100});  // the button, outside the panel
    Input(InputEvent::PointerUp, {195, 100});
    Input(InputEvent::PointerDown, {300, 300});  // the layer, outside the panel
    Input(InputEvent::PointerMove, {200, 300});
    Input(InputEvent::PointerUp, {200, 300});
    Input(InputEvent::KeyRight);
  };
  panel->SetActive(true);
  tryEverything();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(drags.empty());
  Input(InputEvent::PointerDown, {195, 600});  // the panel's own button
  Input(InputEvent::PointerUp, {195, 600});
  EXPECT_EQ(panelClicks, 1);

  panel->GetComponent<eng::InputBlocker>()->blocking = false;  // shown, no longer modal
  tryEverything();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end left", "begin", "end right"}));
}

TEST_F(UiFixture, APanelComingUpDuringAGestureLetsItEndWithoutActing) {
  Input(InputEvent::PointerDown, {300, 300});
  Input(InputEvent::PointerMove, {250, 300});  // a drag has begun on the layer
  panel->SetActive(true);
  Input(InputEvent::PointerMove, {200, 300});
  Input(InputEvent::PointerUp, {200, 300});
  EXPECT_EQ(drags, std::vector<std::string>{"begin"});

  panel->SetActive(false);
  Input(InputEvent::PointerDown, {300, 300});  // pressed before it came up, dragged after
  panel->SetActive(true);
  Input(InputEvent::PointerMove, {250, 300});
  Input(InputEvent::PointerUp, {250, 300});
  EXPECT_EQ(drags, std::vector<std::string>{"begin"}) << "no second drag began";

  panel->SetActive(false);
  Input(InputEvent::PointerDown, {195, 100});
  panel->SetActive(true);
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 0);
}

// A target destroyed between press and release (a button whose panel closed,
// a layer torn down mid-swipe) gets nothing more, and the next gesture starts
// clean on whatever is there now.
TEST_F(UiFixture, ATargetDestroyedBetweenPressAndReleaseGetsNothingMore) {
  int ups = 0;
  button->GetComponent<eng::Clickable>()->onUp = [&] { ++ups; };
  Input(InputEvent::PointerDown, {195, 100});
  eng::Destroy(button);
  t.Frame();
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 0);
  EXPECT_FALSE(t.ctx().events.pressed());

  Input(InputEvent::PointerDown, {300, 500});
  Input(InputEvent::PointerMove, {200, 500});
  ASSERT_TRUE(t.ctx().events.dragging());
  eng::Destroy(layer);
  t.Frame();
  Input(InputEvent::PointerMove, {150, 500});
  Input(InputEvent::PointerUp, {150, 500});
  EXPECT_EQ(drags, std::vector<std::string>{"begin"});
  EXPECT_FALSE(t.ctx().events.dragging());

  eng::Object* again = canvas->AddChild("again");
  again->transform.localPosition = {195, 100, 0};
  again->AddComponent<eng::Image>()->size = {200, 80};
  again->AddComponent<eng::Clickable>()->onClick = [&] { ++clicks; };
  Input(InputEvent::PointerDown, {195, 100});
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, AButtonThatIsNotInteractableTakesThePressButDoesNotClick) {
  auto* c = button->GetComponent<eng::Clickable>();
  int downs = 0;
  c->onDown = [&] { ++downs; };
  c->interactable = false;
  Input(InputEvent::PointerDown, {195, 100});
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(t.ctx().events.RaycastTop({195, 100}), button) << "still the surface there";

  c->interactable = true;
  Input(InputEvent::PointerDown, {195, 100});  // pressed while live, released once leaving
  c->interactable = false;
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 1);
}

TEST_F(UiFixture, PointersAtNoRealPlaceAreLoggedAndChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Vec2 last{0.f};
  layer->GetComponent<eng::Draggable>()->onDrag = [&](const eng::PointerData& p) { last = p.position; };
  Input(InputEvent::PointerDown, {nan, 100});  // no press
  Input(InputEvent::PointerUp, {195, 100});
  EXPECT_EQ(clicks, 0);
  Input(InputEvent::PointerDown, {300, 500});
  Input(InputEvent::PointerMove, {200, 500});
  Input(InputEvent::PointerMove, {inf, 500});
  Input(InputEvent::PointerMove, {150, -inf});
  Input(InputEvent::PointerUp, {nan, nan});
  EXPECT_EQ(last, Vec2(200, 500)) << "the drag stays where it really was";
  Input(InputEvent::PointerUp, {150, 500});
  EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end left"}));
  for (const char* what : {"down", "move", "up"})
    EXPECT_TRUE(t.log().Contains(std::string("EventSystem: pointer ") + what + " at a non-finite position ignored"))
        << what;
}

// A button parked below the screen (a closed panel's, say) is out of reach:
// a press there, in a letter-box bar, hits nothing.
TEST_F(UiFixture, NothingOutsideTheScreenTakesAPress) {
  button->transform.localPosition = {195, -200, 0};
  for (Vec2 at : {Vec2(195, -200), Vec2(195, -170)}) {
    Input(InputEvent::PointerDown, at);
    Input(InputEvent::PointerUp, at);
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(drags.empty());
  button->transform.localPosition = {195, 20, 0};  // half on screen: its visible half acts
  Input(InputEvent::PointerDown, {195, 30});
  Input(InputEvent::PointerUp, {195, 30});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
