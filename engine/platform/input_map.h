// Pointer positions from window coordinates (origin top-left, y down, in the
// window system's units) to the game's logical pixels (origin bottom-left of
// the game area, y up). Pure arithmetic shared by the desktop and web fronts.
#pragma once
#include <algorithm>

#include "engine/math.h"
#include "engine/render/viewport.h"

namespace eng::platform {

// windowSize: the window in the same units as pos (GLFW screen coordinates or
// CSS pixels); vp: the game area in framebuffer pixels. Points in the bars
// beside the game area map outside [0, area size]: the swipe surface takes
// them. With clamp set the point is first kept inside the window (drags that
// leave it), so a drag from a bar keeps its true direction.
inline Vec2 WindowToLogical(Vec2 pos, Vec2 windowSize, const render::Viewport& vp, bool clamp) {
  if (windowSize.x <= 0.f || windowSize.y <= 0.f || vp.empty()) return Vec2(0.f);
  const float sx = static_cast<float>(vp.fbWidth) / windowSize.x;
  const float sy = static_cast<float>(vp.fbHeight) / windowSize.y;
  if (clamp) pos = glm::clamp(pos, Vec2(0.f), windowSize);
  const float fbX = pos.x * sx;
  const float fbY = static_cast<float>(vp.fbHeight) - pos.y * sy;  // flip to bottom-up
  return {(fbX - static_cast<float>(vp.x)) / vp.pixelRatio, (fbY - static_cast<float>(vp.y)) / vp.pixelRatio};
}

}  // namespace eng::platform
