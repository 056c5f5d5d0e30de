// A window wider (or taller) than the game's column: the column shows what a
// window of its own size shows, and the room carries on into the bars
// beside it, through the same lens, darkening toward the window's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "support/game_driver.h"

namespace {

using eng::Vec2;
using eng::Vec4;
using eng::render::Viewport;

TEST(AreaToFramebufferClip, TheAreaKeepsItsPixelsInTheWholeFramebuffer) {
  const struct {
    const char* what;
    int fbW, fbH;
  } cases[] = {{"bars left and right", 1920, 1080}, {"bars above and below", 900, 3000}, {"odd bars", 845, 390}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Viewport vp = eng::render::FitPortrait(c.fbW, c.fbH, 1.f, nullptr);
    ASSERT_FALSE(vp.fillsFramebuffer());
    const eng::Mat4 m = eng::render::AreaToFramebufferClip(vp);
    for (Vec2 ndc : {Vec2(-1, -1), Vec2(1, 1), Vec2(0.25f, -0.5f)}) {
      const float w = 2.5f;  // any clip w: the mapping must survive the divide
      const Vec4 clip = m * Vec4(ndc * w, 0.3f * w, w);
      const Vec2 px = (Vec2(clip) / clip.w + 1.f) * 0.5f * Vec2(c.fbW, c.fbH);
      const Vec2 want = Vec2(vp.x, vp.y) + (ndc + 1.f) * 0.5f * Vec2(vp.w, vp.h);
      EXPECT_NEAR(px.x, want.x, 1e-3f);
      EXPECT_NEAR(px.y, want.y, 1e-3f);
      EXPECT_NEAR(clip.z / clip.w, 0.3f, 1e-6f) << "depth is untouched";
    }
  }
  const Viewport phone = eng::render::FitPortrait(1170, 2532, 3.f, nullptr);
  EXPECT_EQ(eng::render::AreaToFramebufferClip(phone), eng::Mat4(1.f));
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  const uint8_t* At(int x, int y) const { return &rgba[(y * w + x) * 4]; }
};

struct Shot {
  Image image;
  int culled = 0;
};

Shot Render(eng::render::Offscreen& gl, eng::render::Renderer& renderer, GameDriver& g, int w, int h) {
  EXPECT_TRUE(gl.Resize(w, h));
  Vec2 logical;
  const Viewport vp = eng::render::FitPortraitToWidth(w, h, &logical);
  g.app().SetScreenSize(logical);
  gl.Bind();
  renderer.Draw(g.t().ctx(), vp);
  return {{w, h, gl.ReadPixels()}, renderer.stats().culled};
}

// 844x390, a phone held sideways: a 219x390 column with 312 px of room each
// side. The column must be the frame a 219x390 window draws, but for a few
// pixels on triangle edges that the wider lens's rounding tips over.
TEST(LandscapeRender, TheColumnIsAPortraitFrameAndTheRoomFillsTheBars) {
  eng::render::Offscreen gl;
  if (!gl.Create(219, 390)) GTEST_SKIP() << "no EGL surfaceless context here";
  eng::render::Renderer renderer;
  ASSERT_TRUE(renderer.Init("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
  GameDriver g;
  g.app().SetScreenSize(Vec2(390.f, 390.f * 390.f / 219.f));
  g.Frame();
  for (const bool hearing : {false, true}) {
    SCOPED_TRACE(hearing ? "the first hearing" : "the title");
    if (hearing) {
      ASSERT_GT(g.PlayToFirstHearing(), 0.0);
    }
    const Shot column = Render(gl, renderer, g, 219, 390);
    const Shot wide = Render(gl, renderer, g, 844, 390);
    const int x0 = 312;
    int differing = 0;
    for (int y = 0; y < 390; ++y)
      for (int x = 0; x < 219; ++x)
        differing += std::memcmp(column.image.At(x, y), wide.image.At(x0 + x, y), 3) != 0;
    EXPECT_LE(differing, 219 * 390 / 2000) << "more than 0.05% of the column changed";
    // Each bar shows the room: lit, and not one flat colour.
    for (int bx : {0, x0 + 219}) {
      std::set<uint32_t> colours;
      long sum = 0;
      for (int y = 0; y < 390; y += 3)
        for (int x = bx; x < bx + 312; x += 3) {
          const uint8_t* p = wide.image.At(x, y);
          colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
          sum += p[0] + p[1] + p[2];
        }
      EXPECT_GT(sum / (3 * 130 * 104), 40) << "bar at x " << bx << " is dark";
      EXPECT_GT(colours.size(), 200u) << "bar at x " << bx;
    }
    EXPECT_LT(wide.culled, column.culled) << "the bars' room is culled against the wider view";
    Render(gl, renderer, g, 844, 390);
    EXPECT_EQ(renderer.stats().uiUploadBytes, 0u) << "the same frame again sends no quads, the bars' shade included";
  }
}

}  // namespace
