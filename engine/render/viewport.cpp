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

}  // namespace eng::render
