// Where the letter-boxed game sits inside the page's canvas, and the mapping
// from CSS pixels (origin top-left of the canvas, y down) to the game's
// logical pixels (origin bottom-left of the game area, y up). Plain
// arithmetic with no browser calls, so it is also testable natively.
#pragma once
#include "engine/math.h"

namespace eng::web {

struct GameArea {
  Vec2 cssMin{0.f};       // top-left corner of the game area, CSS pixels
  Vec2 cssSize{1.f};      // its size, CSS pixels
  Vec2 logical{1.f};      // its size, logical pixels

  // Logical position of a CSS point; points outside the area map outside
  // [0, logical] rather than being clamped.
  Vec2 ToLogical(Vec2 css) const;
};

// The game area of a viewport given in framebuffer pixels with GL's origin
// (bottom-left), on a canvas whose backing store is fbW x fbH and whose
// on-page size is cssSize.
GameArea AreaFromViewport(int vpX, int vpY, int vpW, int vpH, int fbW, int fbH, Vec2 cssSize,
                          Vec2 logical);

}  // namespace eng::web
