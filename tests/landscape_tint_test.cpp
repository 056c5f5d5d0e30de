// A window wider than the game's column: the HUD's screen-wide tints (the
// wrong-verdict fade, the dim behind the results) cover the bars too, and
// meet the column without an edge, so they read as the window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cases/level_details.h"
#include "courtroom/world.h"
#include "engine/app.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "engine/ui.h"
#include "support/game_driver.h"
#include "ui/result_overlay.h"
#include "ui/round_complete.h"

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr int kW = 844, kH = 390;

struct Frame {
  int colX0 = 0, colX1 = 0;  // the column, [colX0, colX1)
  std::vector<uint8_t> rgba;
  Vec3 At(int x, int y) const {
    const uint8_t* p = &rgba[(y * kW + x) * 4];
    return Vec3(p[0], p[1], p[2]);
  }
  // Mean colour of the bars.
  Vec3 Bars() const {
    Vec3 sum(0.f);
    int n = 0;
    for (int y = 0; y < kH; y += 2)
      for (int x = 0; x < kW; x += 2)
        if (x < colX0 || x >= colX1) {
          sum += At(x, y);
          ++n;
        }
    return sum / static_cast<float>(n);
  }
  // The step in colour from the column's edge pixel to the bar's beside it,
  // per row and side.
  std::vector<float> EdgeSteps() const {
    std::vector<float> steps;
    for (int y = 0; y < kH; ++y)
      for (auto [in, out] : {std::pair{colX0, colX0 - 1}, std::pair{colX1 - 1, colX1}}) {
        const Vec3 d = At(out, y) - At(in, y);
        steps.push_back(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
      }
    return steps;
  }
};

// How much a tint changes the step at the column's edge, on a typical row
// (HUD elements cut by the edge take a few rows).
float EdgeChange(const Frame& with, const Frame& without) {
  const std::vector<float> a = with.EdgeSteps(), b = without.EdgeSteps();
  std::vector<float> change(a.size());
  for (size_t i = 0; i < a.size(); ++i) change[i] = std::fabs(a[i] - b[i]);
  std::nth_element(change.begin(), change.begin() + change.size() / 2, change.end());
  return change[change.size() / 2];
}

class LandscapeTint : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.Create(kW, kH)) GTEST_SKIP() << "no EGL surfaceless context here";
    ASSERT_TRUE(renderer_.Init("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    Vec2 logical;
    vp_ = eng::render::FitPortraitToWidth(kW, kH, &logical);
    ASSERT_FALSE(vp_.fillsFramebuffer());
    g_.app().SetScreenSize(logical);
  }
  Frame Render() {
    gl_.Bind();
    renderer_.Draw(g_.t().ctx(), vp_);
    return {vp_.x, vp_.x + vp_.w, gl_.ReadPixels()};
  }
  // The frame with `tint` shown, and the same frame without it.
  std::pair<Frame, Frame> WithAndWithout(eng::Object* tint) {
    Frame with = Render();
    tint->SetActive(false);
    Frame without = Render();
    tint->SetActive(true);
    return {with, without};
  }
  // The hearings from the first on, each given the wrong verdict.
  void JudgeWrongly() {
    const LevelDetail& day = LevelDetails::GetLevelDetail();
    const bool guilty = day.people[static_cast<size_t>(g_.world()->PersonCounter)].isGuilty;
    g_.app().Queue({guilty ? eng::InputEvent::KeyRight : eng::InputEvent::KeyLeft});
    g_.Frame();
  }

  eng::render::Offscreen gl_;
  eng::render::Renderer renderer_;
  eng::render::Viewport vp_;
  GameDriver g_;
};

TEST_F(LandscapeTint, TheWrongVerdictFadeTintsTheBarsAndMeetsTheColumnSoftly) {
  ASSERT_GT(g_.PlayToFirstHearing(), 0.0);
  g_.DismissTutorial();
  JudgeWrongly();
  ResultOverlay* overlay = g_.overlay();
  for (int n = 0; n < 200 && !(overlay->object()->activeInHierarchy() && overlay->fadeLeft->color.a > 0.4f); ++n)
    g_.Frame();
  ASSERT_GT(overlay->fadeLeft->color.a, 0.4f) << "the fade never showed";
  const auto [with, without] = WithAndWithout(overlay->object());
  const Vec3 tinted = with.Bars(), plain = without.Bars();
  EXPECT_GT((tinted.x - tinted.y) - (plain.x - plain.y), 25.f) << "the bars are not red-tinted";
  EXPECT_LT(EdgeChange(with, without), 6.f) << "the fade stops at the column's edge";
}

TEST_F(LandscapeTint, TheResultsDimCoversTheBars) {
  ASSERT_GT(g_.PlayToFirstHearing(), 0.0);
  g_.DismissTutorial();
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      ASSERT_GT(g_.StepUntilHearing(), 0.0) << "hearing " << i;
    }
    JudgeWrongly();
  }
  ASSERT_TRUE(g_.StepUntilResults());
  g_.Step(1.0);
  const auto [with, without] = WithAndWithout(g_.results()->object());
  const Vec3 dim = with.Bars(), plain = without.Bars();
  EXPECT_LT(dim.x + dim.y + dim.z, 0.5f * (plain.x + plain.y + plain.z)) << "the bars are not dimmed";
  EXPECT_LT(EdgeChange(with, without), 6.f) << "the dim stops at the column's edge";
}

}  // namespace
