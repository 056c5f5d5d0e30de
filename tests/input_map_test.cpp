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
      {"clamped inside a letter-box", {1600, 900}, {1600, 900}, 1, {1590, -20}, true, {506.25f, 900}},
  };
  for (const auto& c : cases) {
    Vec2 logical;
    const auto vp = FitPortrait(int(c.fb.x), int(c.fb.y), c.ratio, &logical);
    const Vec2 got = WindowToLogical(c.pos, c.window, vp, c.clamp);
    EXPECT_NEAR(got.x, c.want.x, 0.6f) << c.what;  // the area is whole pixels
    EXPECT_NEAR(got.y, c.want.y, 0.6f) << c.what;
  }
}

TEST(InputMap, AMinimisedWindowMapsToTheOrigin) {
  Vec2 logical(390, 844);
  const auto vp = FitPortrait(0, 0, 1, &logical);
  EXPECT_EQ(WindowToLogical({10, 10}, {0, 0}, vp, true), Vec2(0.f));
}

}  // namespace
