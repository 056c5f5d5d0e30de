// The UI event system: clicks, the drag threshold, stacking, hidden targets,
// and arrow keys as swipes through a key-swipe target only.
#include <gtest/gtest.h>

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
  int clicks = 0;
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

}  // namespace
