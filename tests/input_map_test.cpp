// Window coordinates to the game's logical pixels: plain windows, HiDPI
// framebuffers, letter-boxed landscape windows, and clamped drags.
#include <gtest/gtest.h>

#include "engine/platform/input_map.h"

namespace {

using eng::Vec2;
using eng::platform::WindowToLogical;
using eng::render::FitPortrait;

TEST(InputMap, WindowPositionsLandOnLogicalPixels) {
  struct Case {
    const char* what;
    Vec2 window;    // window size in window units
    Vec2 fb;        // framebuffer pixels
    float ratio;    // framebuffer pixels per logical pixel
    Vec2 pos;       // pointer, window units, y down
    bool clamp;
    Vec2 want;      // logical, y up
  } cases[] = {
      {"top-left corner", {390, 844}, {390, 844}, 1, {0, 0}, false, {0, 844}},
      {"bottom-right corner", {390, 844}, {390, 844}, 1, {390, 844}, false, {390, 0}},
      {"HiDPI: framebuffer twice the window", {390, 844}, {780, 1688}, 2, {195, 422}, false, {195, 422}},
      {"HiDPI with pixel-sized window units", {780, 1688}, {780, 1688}, 2, {780, 0}, false, {390, 844}},
      {"landscape: bars left and right", {1600, 900}, {1600, 900}, 1, {800, 450}, false, {253.125f, 450}},
      {"landscape: left bar is outside", {1600, 900}, {1600, 900}, 1, {100, 450}, false, {-446.875f, 450}},
      {"drag leaving the window is clamped", {390, 844}, {390, 844}, 1, {-50, 900}, true, {0, 0}},
      {"a drag over a bar is clamped to the window, not the area", {1600, 900}, {1600, 900}, 1, {1590, -20}, true,
       {1043, 900}},
  };
  for (const auto& c : cases) {
    Vec2 logical;
    const auto vp = FitPortrait(int(c.fb.x), int(c.fb.y), c.ratio, &logical);
    const Vec2 got = WindowToLogical(c.pos, c.window, vp, c.clamp);
    EXPECT_NEAR(got.x, c.want.x, 0.6f) << c.what;  // the area is whole pixels
    EXPECT_NEAR(got.y, c.want.y, 0.6f) << c.what;
  }
}

TEST(InputMap, WindowsOfAnySizeShowTheGame390LogicalPixelsWide) {
  struct Case {
    const char* what;
    Vec2 fb;     // framebuffer pixels (window units are the same here)
    Vec2 pos;    // pointer, y down
    Vec2 want;   // logical, y up
    Vec2 size;   // logical size of the game area
  } cases[] = {
      {"the default window", {390, 844}, {195, 0}, {195, 844}, {390, 844}},
      {"a window enlarged to 600 wide", {600, 1298.5f}, {600, 1298.5f}, {390, 0}, {390, 844}},
      {"a phone at 3x", {1170, 2532}, {585, 1266}, {195, 422}, {390, 844}},
      {"a landscape window, letter-boxed", {1000, 600}, {500, 300}, {195, 346.2f}, {390, 692.3f}},  // a 338 px wide area
  };
  for (const auto& c : cases) {
    Vec2 logical;
    const auto vp = eng::render::FitPortraitToWidth(int(c.fb.x), int(c.fb.y), &logical);
    EXPECT_NEAR(logical.x, c.size.x, 0.6f) << c.what;
    EXPECT_NEAR(logical.y, c.size.y, 0.6f) << c.what;
    const Vec2 got = WindowToLogical(c.pos, c.fb, vp, true);
    EXPECT_NEAR(got.x, c.want.x, 0.6f) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 0.6f) << c.what;
  }
}

TEST(InputMap, AMinimisedWindowMapsToTheOrigin) {
  Vec2 logical(390, 844);
  const auto vp = FitPortrait(0, 0, 1, &logical);
  EXPECT_EQ(WindowToLogical({10, 10}, {0, 0}, vp, true), Vec2(0.f));
}

}  // namespace
