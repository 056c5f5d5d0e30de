// The game area inside the framebuffer: a portrait rectangle that fills any
// phone-shaped window and is centred on anything wider (or taller), where the
// room carries on into the bars beside it and the HUD stays in the area.
// Pure arithmetic; front ends call FitPortrait on start and on resize.
#pragma once
#include "engine/math.h"

namespace eng::render {

struct Viewport {
  int fbWidth = 0, fbHeight = 0;  // framebuffer pixels
  int x = 0, y = 0, w = 0, h = 0;  // game area in framebuffer pixels, origin bottom-left
  float pixelRatio = 1.f;          // framebuffer pixels per logical pixel
  bool empty() const { return w <= 0 || h <= 0; }
  bool fillsFramebuffer() const { return x == 0 && y == 0 && w == fbWidth && h == fbHeight; }
};

// Portrait aspects (width / height) that fill the window as they are.
constexpr float kWidestAspect = 9.f / 16.f;
constexpr float kTallestAspect = 9.f / 21.f;

// Aspects from 9:16 down to 9:21 fill the framebuffer; wider ones show a 9:16
// area centred horizontally, taller ones a 9:21 area centred vertically.
// logicalOut (if given) receives the game area in logical pixels, the input of
// App::SetScreenSize. A zero-sized framebuffer (minimised window) gives an
// empty area and leaves logicalOut untouched; pixelRatio <= 0 counts as 1.
Viewport FitPortrait(int fbW, int fbH, float pixelRatio, Vec2* logicalOut);

// Every window and phone shows the game this many logical pixels wide, so the
// HUD keeps its proportions however large the game area is.
constexpr float kLogicalWidth = 390.f;
// FitPortrait with the pixel ratio that makes the game area kLogicalWidth
// logical pixels wide.
Viewport FitPortraitToWidth(int fbW, int fbH, Vec2* logicalOut);

// Takes clip space made for the game area (a lens with the area's aspect) to
// clip space of the whole framebuffer: every point keeps its pixel in the
// area, and what the lens would cut off at the area's edges lands in the
// bars. Identity when the area fills the framebuffer.
Mat4 AreaToFramebufferClip(const Viewport& vp);

}  // namespace eng::render
