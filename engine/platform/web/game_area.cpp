#include "engine/platform/web/game_area.h"

#include <algorithm>

namespace eng::web {

Vec2 GameArea::ToLogical(Vec2 css) const {
  const Vec2 t = (css - cssMin) / cssSize;
  return {t.x * logical.x, (1.f - t.y) * logical.y};
}

GameArea AreaFromViewport(int vpX, int vpY, int vpW, int vpH, int fbW, int fbH, Vec2 cssSize,
                          Vec2 logical) {
  // The backing store is CSS size times the device pixel ratio, rounded; the
  // per-axis ratio undoes exactly that rounding.
  const Vec2 cssPerPx{cssSize.x / float(std::max(fbW, 1)), cssSize.y / float(std::max(fbH, 1))};
  GameArea a;
  a.cssMin = {float(vpX) * cssPerPx.x, float(fbH - (vpY + vpH)) * cssPerPx.y};
  a.cssSize = {std::max(float(vpW) * cssPerPx.x, 1e-3f), std::max(float(vpH) * cssPerPx.y, 1e-3f)};
  a.logical = logical;
  return a;
}

}  // namespace eng::web
