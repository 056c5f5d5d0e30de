// How a toon-lit mesh comes out on screen: a grey ball lit from the side
// shows its three bands (shadow, half, full) in order and in their colours,
// the rim lights its outline and not its middle, and an unlit part keeps its
// colour exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mesh.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "engine/render_data.h"
#include "support/test_app.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

constexpr int kW = 390, kH = 844;
constexpr float kGrey = 0.5f;
constexpr float kAmbient = 0.45f;

struct Look {
  float rim = 0.f;
  bool unlit = false;
  bool atCorners = false;
  bool box = false;  // a box instead of the ball
};

// One grey ball (or box) 5 m in front of the camera, the light travelling along
// `lightTravelEuler`; the frame's red channel, rows top first.
std::vector<float> DrawBall(const Look& look, Vec3 lightTravelEuler) {
  eng::render::Offscreen gl;
  if (!gl.Create(kW, kH)) return {};
  test::TestApp game;
  eng::Scene& s = game.scene();
  eng::Object* cam = s.CreateObject("Camera");
  cam->AddComponent<eng::Camera>()->background = Color(0.f, 0.f, 0.f, 1.f);
  game.ctx().mainCamera = cam;
  eng::Object* light = s.CreateObject("Light");
  light->transform.localEulerAngles = lightTravelEuler;
  auto* l = light->AddComponent<eng::Light>();
  l->color = Color(1.f);
  l->ambient = Color(kAmbient, kAmbient, kAmbient, 1.f);
  eng::Object* ball = s.CreateObject("Ball");
  ball->transform.localPosition = {0.f, 0.f, 5.f};
  auto* mr = ball->AddComponent<eng::MeshRenderer>();
  mr->mesh = look.box ? eng::MakeBox({1.4f, 1.4f, 1.4f}) : eng::MakeSphere(1.f, 48, 64);
  mr->material = eng::MakeMaterial("grey", Color(kGrey, kGrey, kGrey, 1.f), look.rim, true);
  mr->material->unlit = look.unlit;
  mr->material->litAtCorners = look.atCorners;
  Vec2 logical;
  const eng::render::Viewport vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
  game.app().SetScreenSize(logical);
  eng::render::Renderer renderer;
  renderer.Init("");  // no font: nothing here draws text
  game.Frame();
  gl.Bind();
  renderer.Draw(game.ctx(), vp);
  const std::vector<uint8_t> rgba = gl.ReadPixels();
  std::vector<float> red(kW * kH);
  for (int i = 0; i < kW * kH; ++i) red[i] = rgba[i * 4] / 255.f;
  return red;
}

float At(const std::vector<float>& red, int x, int y) { return red[y * kW + x]; }

// The ball's left and right edges on the middle row.
std::pair<int, int> Edges(const std::vector<float>& red) {
  int lo = kW, hi = -1;
  for (int x = 0; x < kW; ++x)
    if (At(red, x, kH / 2) > 0.05f) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

constexpr Vec3 kFromTheRight{0.f, -90.f, 0.f};  // travelling along -X

TEST(MeshLight, ABallLitFromTheSideShowsThreeBandsInOrder) {
  const std::vector<float> red = DrawBall({}, kFromTheRight);
  if (red.empty()) GTEST_SKIP() << "no EGL surfaceless context here";
  const auto [lo, hi] = Edges(red);
  ASSERT_GT(hi - lo, 200) << "the ball fills the middle of the frame";
  const float bands[3] = {kGrey * kAmbient, kGrey * (kAmbient + 0.31f), kGrey * (kAmbient + 0.62f)};
  int counts[3] = {}, last = -1, crossed[3] = {-1, -1, -1};
  bool ordered = true, onBands = true;
  for (int x = lo + 3; x <= hi - 3; ++x) {
    const float v = At(red, x, kH / 2);
    for (int b = 1; b < 3; ++b)  // half way up a step is where its ramp is centred
      if (crossed[b] < 0 && v > 0.5f * (bands[b - 1] + bands[b])) crossed[b] = x;
    int band = -1;
    for (int b = 0; b < 3; ++b)
      if (std::fabs(v - bands[b]) < 0.015f) band = b;
    if (band < 0) {
      // Only the narrow steps between bands lie off them.
      onBands = onBands && v > bands[0] && v < bands[2];
      continue;
    }
    ++counts[band];
    ordered = ordered && band >= last;
    last = band;
  }
  EXPECT_TRUE(onBands) << "every pixel is a band or a step between two";
  EXPECT_TRUE(ordered) << "shadow, then half, then full toward the light";
  for (int b = 0; b < 3; ++b) EXPECT_GT(counts[b], 10) << "band " << b;
  // The steps are centred where the light falls at 0 and at 0.44. On the
  // middle row a normal (s, 0, -c) seen from 5 m lies on screen at
  // s / (5 - c), the outline at the normal with c = 1/5.
  auto onScreen = [](float s) { return s / (5.f - std::sqrt(1.f - s * s)); };
  const float radius = 0.5f * (hi - lo), middle = 0.5f * (lo + hi);
  EXPECT_NEAR((crossed[1] - middle) / radius, 0.f, 0.03f) << "shadow to half";
  EXPECT_NEAR((crossed[2] - middle) / radius, onScreen(0.44f) / onScreen(std::sqrt(1.f - 0.04f)), 0.03f)
      << "half to full";
}

TEST(MeshLight, TheRimLightsTheOutlineNotTheMiddleAndUnlitKeepsItsColour) {
  const std::vector<float> plain = DrawBall({}, kFromTheRight);
  if (plain.empty()) GTEST_SKIP() << "no EGL surfaceless context here";
  const std::vector<float> rimmed = DrawBall({0.4f, false}, kFromTheRight);
  const auto [lo, hi] = Edges(plain);
  const int mid = (lo + hi) / 2;
  // On the shadow side the rim adds 0.4 * 0.25 of the light's white.
  EXPECT_NEAR(At(rimmed, lo + 2, kH / 2) - At(plain, lo + 2, kH / 2), 0.1f, 0.03f) << "the outline";
  EXPECT_NEAR(At(rimmed, mid - 20, kH / 2), At(plain, mid - 20, kH / 2), 1.5f / 255.f) << "the middle";

  const std::vector<float> unlit = DrawBall({0.4f, true}, kFromTheRight);
  for (int x : {lo + 2, mid, hi - 2}) EXPECT_NEAR(At(unlit, x, kH / 2), kGrey, 1.5f / 255.f) << x;
}

// Flat faces lit at their corners look as lit per pixel: each face keeps
// its band, unlit keeps its colour.
TEST(MeshLight, ABoxLitAtItsCornersLooksAsLitPerPixel) {
  for (const Vec3 euler : {kFromTheRight, Vec3(30.f, -60.f, 0.f)})
    for (const bool unlit : {false, true}) {
      SCOPED_TRACE(testing::Message() << euler.x << (unlit ? " unlit" : ""));
      const std::vector<float> perPixel = DrawBall({0.f, unlit, false, true}, euler);
      if (perPixel.empty()) GTEST_SKIP() << "no EGL surfaceless context here";
      const std::vector<float> atCorners = DrawBall({0.f, unlit, true, true}, euler);
      float worst = 0.f;
      for (size_t i = 0; i < perPixel.size(); ++i) worst = std::max(worst, std::fabs(perPixel[i] - atCorners[i]));
      EXPECT_LE(worst, 1.5f / 255.f);
    }
}

}  // namespace
