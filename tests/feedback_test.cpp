// Colours from hex strings, haptics under the lock, and the camera shake.
#include <gtest/gtest.h>

#include "courtroom/world.h"
#include "engine/context.h"
#include "engine/object.h"
#include "game/cam_shake_simple.h"
#include "game/core.h"
#include "game/save_data.h"
#include "game/util.h"
#include "support/game_driver.h"

namespace {

TEST(Feedback, ColoursParseFromHexWithTheGivenAlpha) {
  const struct {
    const char* hex;
    double alpha;
    eng::Color want;
  } cases[] = {
      {"FFFFFF", 0.5, {1.f, 1.f, 1.f, 0.5f}},
      {"E22337", 1.0, {226 / 255.f, 35 / 255.f, 55 / 255.f, 1.f}},
      {"e22337", 1.0, {226 / 255.f, 35 / 255.f, 55 / 255.f, 1.f}},
      {"GG0000", 0.7, {0.f, 0.f, 0.f, 0.7f}},
      {"12345", 1.0, {0.f, 0.f, 0.f, 1.f}},
      {"#FFFFFF", 1.0, {0.f, 0.f, 0.f, 1.f}},
      {"", 0.25, {0.f, 0.f, 0.f, 0.25f}},
  };
  for (const auto& c : cases) {
    const eng::Color got = Util::GetColor(c.hex, c.alpha);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(got[k], c.want[k]) << c.hex << " channel " << k;
  }
}

TEST(Feedback, HapticsPlayUnderATenthOfASecondLockAndRespectTheSetting) {
  GameDriver g;
  g.Frame();
  auto& played = g.haptics();
  Util::Vibrate(HapticKind::Selection);
  Util::Vibrate(HapticKind::Warning);  // same instant: dropped, and the lock is not extended
  EXPECT_EQ(played, (std::vector<eng::HapticPattern>{HapticKind::Selection}));
  g.Step(0.05);  // 3 frames at 60 fps: still inside the lock
  Util::Vibrate(HapticKind::Warning);
  EXPECT_EQ(played.size(), 1u);
  g.Step(0.06);
  Util::Vibrate(HapticKind::MediumImpact);
  EXPECT_EQ(played.back(), HapticKind::MediumImpact);

  g.Step(0.2);
  g.save().haptics = false;
  Util::Vibrate(HapticKind::Selection);
  EXPECT_EQ(played.size(), 2u);
  EXPECT_FALSE(Util::vibrationIsLocked);
}

// Wherever the camera stands (the title view, the bench), a shake ends there;
// a second shake started during the first keeps the same home.
TEST(Feedback, TheShakeEndsWhereTheCameraStoodWhenItBegan) {
  for (const char* view : {"intro", "main"}) {
    SCOPED_TRACE(view);
    GameDriver g;
    g.Frame();
    CamShakeSimple* shake = g.core()->camShake;
    eng::Transform& cam = g.core()->mainCamera->transform();
    g.world()->MoveCamera(view, 0.f);
    const eng::Vec3 home = cam.position();
    shake->StartShake();
    g.Step(0.05);
    EXPECT_TRUE(shake->IsInvoking("CameraShake"));
    EXPECT_GT(glm::length(cam.position() - home), 0.f) << "shaking";
    shake->StartShake();  // a second shake on top, stopping 0.05 s after the first
    g.Step(0.07);
    EXPECT_FALSE(shake->IsInvoking("CameraShake")) << "the first stop ends every step";
    EXPECT_LT(glm::length(cam.position() - home), 1e-5f);
    g.Step(0.1);
    EXPECT_LT(glm::length(cam.position() - home), 1e-5f) << "the second stop, home again";
    EXPECT_FLOAT_EQ(shake->shakeAmt, 0.1f);
  }
}

}  // namespace
