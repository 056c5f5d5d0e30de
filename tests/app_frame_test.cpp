// The frame step: the long frames of a slow phone play the game at real
// speed; only a stall is cut short, and a step that is no positive number
// moves nothing.
#include <gtest/gtest.h>

#include <limits>

#include "support/test_app.h"

namespace {

TEST(AppFrame, AdvancesTheGameClockByTheFrameAndCutsOnlyAStall) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double dt;
    double advances;
  } cases[] = {
      {1.0 / 60.0, 1.0 / 60.0}, {1.0 / 20.0, 1.0 / 20.0}, {1.0 / 7.0, 1.0 / 7.0},
      {0.2, 0.2},               {0.25, 0.25},             {2.0, 0.25},
      {kInf, 0.25},             {0.0, 0.0},               {-1.0, 0.0},
      {-kInf, 0.0},             {std::numeric_limits<double>::quiet_NaN(), 0.0},
  };
  for (const auto& c : cases) {
    test::TestApp t;
    t.app().Frame(1.0);  // the first frame runs at time 0 whatever it is given
    ASSERT_EQ(t.time(), 0.0);
    t.app().Frame(c.dt);
    EXPECT_DOUBLE_EQ(t.time(), c.advances) << "a frame of " << c.dt << " s";
    t.app().Frame(0.1);
    EXPECT_DOUBLE_EQ(t.time(), c.advances + 0.1) << "the frame after one of " << c.dt << " s";
  }
}

}  // namespace
