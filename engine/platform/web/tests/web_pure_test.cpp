// The web front end's plain arithmetic, tested natively: the frame pacer
// that caps the game at 60 steps a second on any display, and the mapping
// from CSS pixels to the game's logical pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/platform/web/frame_pacer.h"
#include "engine/platform/web/game_area.h"

namespace {

using eng::Vec2;
using eng::web::AreaFromViewport;
using eng::web::FramePacer;

struct PacerCase {
  double refreshHz;
  double jitterSeconds;  // alternating late/early callback times, the first one late
  int expectedSteps;     // game steps in 1 s of display refreshes (its first and last included)
};
void PrintTo(const PacerCase& c, std::ostream* os) {
  *os << c.refreshHz << " Hz, jitter " << c.jitterSeconds * 1000.0 << " ms";
}

class PacerRates : public testing::TestWithParam<PacerCase> {};

TEST_P(PacerRates, StepsAtMostSixtyTimesASecondAndNeverDropsAtSixtyHz) {
  const PacerCase c = GetParam();
  FramePacer pacer;
  const int refreshes = int(std::lround(c.refreshHz));
  int steps = 0;
  double simulated = 0.0;
  for (int i = 0; i <= refreshes; ++i) {
    // A late first callback sets the deadlines late: the early ones that
    // follow must still count, or a 60 Hz phone drops to 30.
    const double now = 100.0 + i / c.refreshHz + (i % 2 ? -c.jitterSeconds : c.jitterSeconds);
    double dt = -1.0;
    if (!pacer.Tick(now, &dt)) continue;
    ++steps;
    if (steps > 1) simulated += dt;
  }
  EXPECT_EQ(steps, c.expectedSteps);
  EXPECT_NEAR(simulated, 1.0, 0.02) << "dt must add up to the real time that passed";
}

INSTANTIATE_TEST_SUITE_P(Displays, PacerRates,
                         testing::Values(PacerCase{60, 0.0, 61}, PacerCase{60, 0.0015, 61},
                                         PacerCase{90, 0.0, 61}, PacerCase{120, 0.0, 61},
                                         PacerCase{144, 0.0, 61}, PacerCase{30, 0.0, 31}),
                         [](const testing::TestParamInfo<PacerCase>& i) {
                           return std::to_string(int(i.param.refreshHz)) + "Hz" +
                                  (i.param.jitterSeconds > 0.0 ? "Jittered" : "");
                         });

TEST(FramePacer, FirstFrameIsDueAtOnceWithZeroDt) {
  FramePacer pacer;
  double dt = -1.0;
  EXPECT_TRUE(pacer.Tick(5.0, &dt));
  EXPECT_EQ(dt, 0.0);
}

TEST(FramePacer, AfterAStallItStepsOnceAndDoesNotBurst) {
  FramePacer pacer;
  double dt = 0.0;
  pacer.Tick(0.0, &dt);
  ASSERT_TRUE(pacer.Tick(10.0, &dt));  // a hidden tab comes back
  EXPECT_DOUBLE_EQ(dt, 10.0);          // App::Frame clamps it
  EXPECT_FALSE(pacer.Tick(10.0 + 1.0 / 120, &dt));
  EXPECT_TRUE(pacer.Tick(10.0 + 1.0 / 60, &dt));
}

TEST(FramePacer, HonoursALowerCap) {
  FramePacer pacer(30.0);
  int steps = 0;
  double dt = 0.0;
  for (int i = 0; i <= 60; ++i) steps += pacer.Tick(i / 60.0, &dt) ? 1 : 0;
  EXPECT_EQ(steps, 31);
}

TEST(GameArea, PhoneFillsTheCanvasAndFlipsY) {
  // 390x844 CSS at 3x: the whole 1170x2532 framebuffer is the game.
  const auto a = AreaFromViewport(0, 0, 1170, 2532, 1170, 2532, {390.f, 844.f}, {390.f, 844.f});
  const struct {
    Vec2 css, logical;
  } cases[] = {{{0.f, 0.f}, {0.f, 844.f}}, {{390.f, 844.f}, {390.f, 0.f}}, {{195.f, 422.f}, {195.f, 422.f}},
               {{10.f, 834.f}, {10.f, 10.f}}};
  for (const auto& c : cases) {
    const Vec2 p = a.ToLogical(c.css);
    EXPECT_NEAR(p.x, c.logical.x, 1e-3f);
    EXPECT_NEAR(p.y, c.logical.y, 1e-3f);
  }
}

TEST(GameArea, LetterBoxedColumnOnAWideWindow) {
  // 1200x800 CSS at 2x: a 9:16 column of 900x1600 px centred at x = 750 px.
  const auto a = AreaFromViewport(750, 0, 900, 1600, 2400, 1600, {1200.f, 800.f}, {450.f, 800.f});
  EXPECT_NEAR(a.cssMin.x, 375.f, 1e-3f);
  EXPECT_NEAR(a.cssSize.x, 450.f, 1e-3f);
  const Vec2 mid = a.ToLogical({600.f, 400.f});
  EXPECT_NEAR(mid.x, 225.f, 1e-3f);
  EXPECT_NEAR(mid.y, 400.f, 1e-3f);
  // The bars beside the column lie outside [0, 450]: the swipe surface takes them.
  EXPECT_NEAR(a.ToLogical({375.f, 0.f}).x, 0.f, 1e-3f);
  EXPECT_LT(a.ToLogical({374.f, 400.f}).x, 0.f);
  EXPECT_GT(a.ToLogical({826.f, 400.f}).x, 450.f);
}

TEST(GameArea, TallPhoneBarsAboveAndBelow) {
  // A 9:21 area of 900x2100 px centred in a 900x2400 px canvas (300x800 CSS at 3x).
  const auto a = AreaFromViewport(0, 150, 900, 2100, 900, 2400, {300.f, 800.f}, {300.f, 700.f});
  EXPECT_NEAR(a.cssMin.y, 50.f, 1e-3f);  // GL's bottom-left y becomes CSS top
  EXPECT_NEAR(a.ToLogical({0.f, 50.f}).y, 700.f, 1e-3f);
  EXPECT_NEAR(a.ToLogical({0.f, 750.f}).y, 0.f, 1e-3f);
  EXPECT_GT(a.ToLogical({150.f, 20.f}).y, 700.f);
}

}  // namespace
