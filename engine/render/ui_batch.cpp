#include "engine/render/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace eng::render {
namespace {

// How much the element is scaled on screen: square root of the area scale of
// its 2D part. Zero for a collapsed element.
float AreaScale(const Mat4& m) { return std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0])); }

}  // namespace

void UiBatch::Quad(const Mat4& world, Vec2 lo, Vec2 hi, Vec2 localLo, Vec2 localHi, Vec4 shape, Vec3 params,
                   Color color, Color outline) {
  const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vec2 locals[4] = {{localLo.x, localLo.y}, {localHi.x, localLo.y}, {localHi.x, localHi.y},
                          {localLo.x, localHi.y}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    Vec4 p = world * Vec4(corners[i], 0.f, 1.f);
    v.pos = {p.x, p.y};
    v.local = locals[i];
    v.shape = shape;
    v.params = params;
    PackColor(color, v.color);
    PackColor(outline, v.outline);
    vertices.push_back(v);
  }
}

void UiBatch::AddImage(const Mat4& world, const Image& img, float pxPerUnit) {
  float px = pxPerUnit * AreaScale(world);  // framebuffer pixels per local unit
  Vec2 half = glm::abs(img.size) * 0.5f;
  float fill = std::clamp(img.fillAmount, 0.f, 1.f);
  if (px <= 0.f || half.x <= 0.f || half.y <= 0.f || fill <= 0.f) return;

  float radius = 0.f;
  switch (img.shape) {
    case Shape::Rect: radius = 0.f; break;
    case Shape::RoundRect: radius = std::clamp(img.cornerRadius, 0.f, std::min(half.x, half.y)); break;
    case Shape::Pill: radius = std::min(half.x, half.y); break;
    case Shape::Circle: radius = -1.f; break;
  }
  float aa = 1.f / px;
  float pad = 2.f * aa;  // room for the anti-aliased edge
  float fillEdge = -half.x + 2.f * half.x * fill;
  float outline = std::clamp(img.outlineWidth, 0.f, std::min(half.x, half.y));
  Vec4 shape{half, radius, px};
  if (img.feather > aa) {
    // The shader's edge ramp is one unit of 1/w wide: widen it to the feather,
    // and reach out past the shape for the ramp's outer half.
    shape.w = 1.f / img.feather;
    pad = img.feather * 0.5f + aa;
  }

  if (img.shadowColor.w > 0.f && img.color.w + img.outlineColor.w > 0.f) {
    // A crisp copy of the shape, dropped below it.
    Vec2 off{0.f, -img.shadowOffset};
    Vec2 lo = -half - pad, hi = half + pad;
    Quad(world, lo + off, hi + off, lo, hi, shape, {0.f, fillEdge, 0.f}, img.shadowColor, img.shadowColor);
  }
  if (img.color.w <= 0.f && (outline <= 0.f || img.outlineColor.w <= 0.f)) return;
  Vec2 lo = -half - pad, hi = half + pad;
  Quad(world, lo, hi, lo, hi, shape, {outline, fillEdge, 0.f}, img.color, img.outlineColor);
}

void UiBatch::AddText(const Mat4& world, const Text& text, const FontAtlas& font, float pxPerUnit) {
  float px = pxPerUnit * AreaScale(world);
  if (px <= 0.f || text.fontSize <= 0.f || !font.ok()) return;
  if (text.color.w <= 0.f && (text.outlineWidth <= 0.f || text.outlineColor.w <= 0.f)) return;
  LayoutText(font, text.text, text.fontSize, text.align, glyphs_);
  float atlasPerUnit = FontAtlas::kEmPx / text.fontSize;
  // The outline lives in the distance field; it cannot reach past the padding.
  float outline = std::clamp(text.outlineWidth * atlasPerUnit, 0.f, FontAtlas::kPaddingPx - 1.f);
  Vec4 shape{0.f, 0.f, 0.f, px / atlasPerUnit};  // framebuffer pixels per atlas pixel
  Vec3 params{outline, 0.f, 1.f};
  Vec2 shift{0.f};
  if (text.centreInk && !glyphs_.empty()) {
    // Each quad is its glyph's bitmap with even padding round the ink.
    float lo = glyphs_.front().min.x, hi = glyphs_.front().max.x;
    for (const GlyphQuad& g : glyphs_) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    shift.x = -(lo + hi) * 0.5f;
  }
  for (const GlyphQuad& g : glyphs_)
    Quad(world, g.min + shift, g.max + shift, g.uvMin, g.uvMax, shape, params, text.color, text.outlineColor);
}

void UiBatch::AddDot(Vec2 centre, float diameter, Color color, float pxPerUnit) {
  if (diameter <= 0.f || color.w <= 0.f || pxPerUnit <= 0.f) return;
  float r = diameter * 0.5f;
  float pad = 2.f / pxPerUnit;
  Mat4 at(1.f);
  at[3] = Vec4(centre, 0.f, 1.f);
  Vec2 lo{-r - pad}, hi{r + pad};
  Quad(at, lo, hi, lo, hi, {r, r, -1.f, pxPerUnit}, {0.f, r + 1.f, 0.f}, color, color);
}

}  // namespace eng::render
