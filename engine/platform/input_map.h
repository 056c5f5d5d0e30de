// Pointer positions from window coordinates (origin top-left, y down, in the
// window system's units) to the game's logical pixels (origin bottom-left of
// the game area, y up). Pure arithmetic shared by the desktop and web fronts.
#pragma once
#include <algorithm>

#include "engine/math.h"
#include "engine/render/viewport.h"

namespace eng::platform {

// windowSize: the window in the same units as pos (GLFW screen coordinates or
// CSS pixels); vp: the game area in framebuffer pixels. With clamp set the
// result is kept inside the game area (drags that leave the window).
inline Vec2 WindowToLogical(Vec2 pos, Vec2 windowSize, const render::Viewport& vp, bool clamp) {
  if (windowSize.x <= 0.f || windowSize.y <= 0.f || vp.empty()) return Vec2(0.f);
  const float sx = static_cast<float>(vp.fbWidth) / windowSize.x;
  const float sy = static_cast<float>(vp.fbHeight) / windowSize.y;
  const float fbX = pos.x * sx;
  const float fbY = static_cast<float>(vp.fbHeight) - pos.y * sy;  // flip to bottom-up
  Vec2 logical((fbX - static_cast<float>(vp.x)) / vp.pixelRatio, (fbY - static_cast<float>(vp.y)) / vp.pixelRatio);
  if (clamp) {
    const Vec2 size(static_cast<float>(vp.w) / vp.pixelRatio, static_cast<float>(vp.h) / vp.pixelRatio);
    logical = glm::clamp(logical, Vec2(0.f), size);
  }
  return logical;
}

}  // namespace eng::platform
