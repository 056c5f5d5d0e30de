#include "engine/render/viewport.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

Viewport FitPortrait(int fbW, int fbH, float pixelRatio, Vec2* logicalOut) {
  Viewport vp;
  vp.fbWidth = fbW > 0 ? fbW : 0;
  vp.fbHeight = fbH > 0 ? fbH : 0;
  vp.pixelRatio = pixelRatio > 0.f ? pixelRatio : 1.f;
  if (vp.fbWidth == 0 || vp.fbHeight == 0) return vp;

  float aspect = static_cast<float>(fbW) / static_cast<float>(fbH);
  vp.w = fbW;
  vp.h = fbH;
  // A small tolerance so 1080x1920 and friends count as exactly 9:16.
  if (aspect > kWidestAspect * 1.001f) {
    vp.w = std::max(1, static_cast<int>(std::lround(fbH * kWidestAspect)));
    vp.x = (fbW - vp.w) / 2;
  } else if (aspect < kTallestAspect * 0.999f) {
    vp.h = std::max(1, static_cast<int>(std::lround(fbW / kTallestAspect)));
    vp.y = (fbH - vp.h) / 2;
  }
  if (logicalOut) *logicalOut = Vec2(vp.w, vp.h) / vp.pixelRatio;
  return vp;
}

Viewport FitPortraitToWidth(int fbW, int fbH, Vec2* logicalOut) {
  Viewport vp = FitPortrait(fbW, fbH, 1.f, nullptr);
  if (vp.empty()) return vp;
  vp.pixelRatio = static_cast<float>(vp.w) / kLogicalWidth;
  if (logicalOut) *logicalOut = Vec2(vp.w, vp.h) / vp.pixelRatio;
  return vp;
}

Mat4 AreaToFramebufferClip(const Viewport& vp) {
  Mat4 m(1.f);
  if (vp.empty() || vp.fillsFramebuffer()) return m;
  const float fbW = static_cast<float>(vp.fbWidth), fbH = static_cast<float>(vp.fbHeight);
  // ndc' = ndc * (area / framebuffer) + offset of the area's centre, written
  // on clip coordinates (times w) so it commutes with the perspective divide.
  m[0][0] = static_cast<float>(vp.w) / fbW;
  m[1][1] = static_cast<float>(vp.h) / fbH;
  m[3][0] = (2.f * static_cast<float>(vp.x) + static_cast<float>(vp.w)) / fbW - 1.f;
  m[3][1] = (2.f * static_cast<float>(vp.y) + static_cast<float>(vp.h)) / fbH - 1.f;
  return m;
}

}  // namespace eng::render
