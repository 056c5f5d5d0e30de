#include "engine/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/particles.h"

namespace eng::render {
namespace {

// How much the element is scaled on screen: square root of the area scale of
// its 2D part. Zero for a collapsed element.
float AreaScale(const Mat4& m) { return std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0])); }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A colour as normalised bytes, clamped to 0..1 (as a vertex carries it).
uint32_t Pack(Color c) {
  return uint32_t{Byte(c.r)} | uint32_t{Byte(c.g)} << 8 | uint32_t{Byte(c.b)} << 16 | uint32_t{Byte(c.a)} << 24;
}

// The same steps as a byte colour, for the palette.
Vec4 Quantised(Color c) { return Vec4(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)) / 255.f; }

// Exact equality, NaN included: a bad value must not make an element look
// new every frame.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

float CornerRadius(Shape shape, float radius, Vec2 half) {
  switch (shape) {
    case Shape::Rect: return 0.f;
    case Shape::RoundRect: return std::clamp(radius, 0.f, std::min(half.x, half.y));
    case Shape::Pill: return std::min(half.x, half.y);
    case Shape::Circle: return -1.f;
  }
  return 0.f;
}

}  // namespace

void UiBatch::Begin(Vec2 canvasSize, float pxPerUnit) {
  canvas_ = canvasSize;
  pxPerUnit_ = pxPerUnit;
  cursor_ = 0;
  changed_ = false;
  dirtyBegin_ = dirtyEnd_ = 0;
  chunkSlots_ = 0;
  afterBurst_ = false;
  draws_.clear();
  palette_.clear();
  chunkOpen_ = false;
  quadsShown_ = 0;
}

bool UiBatch::SameImage(const Element& e, const Image& img) const {
  return e.kind == Element::kImage && e.shape == img.shape && Same(e.size, glm::abs(img.size)) &&
         Same(e.cornerRadius, img.cornerRadius) && Same(e.outlineWidth, img.outlineWidth) &&
         Same(e.feather, img.feather) && e.outlineRgba == Pack(img.outlineColor) &&
         e.shadow == (img.shadowColor.w > 0.f) &&
         (!e.shadow || (Same(e.shadowOffset, img.shadowOffset) && e.shadowRgba == Pack(img.shadowColor)));
}

bool UiBatch::SameText(const Element& e, const Text& t) const {
  return e.kind == Element::kText && Same(e.fontSize, t.fontSize) && e.align == t.align &&
         e.centreInk == t.centreInk && Same(e.outlineWidth, t.outlineWidth) && e.outlineRgba == Pack(t.outlineColor) &&
         e.text == t.text;
}

const UiBatch::Element* UiBatch::Peek() const {
  return !changed_ && cursor_ < elements_.size() ? &elements_[cursor_] : nullptr;
}

void UiBatch::Diverge() {
  // The old quads are kept to send only what really differs.
  changed_ = true;
  changedFrom_ = cursor_ < elements_.size() ? elements_[cursor_].firstVertex : vertices_.size();
  before_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(changedFrom_), vertices_.end());
  vertices_.resize(changedFrom_);
  elements_.resize(cursor_);
}

UiBatch::Element& UiBatch::Next(bool same) {
  if (!changed_ && same) return elements_[cursor_++];
  if (!changed_) Diverge();
  ++cursor_;
  Element& e = elements_.emplace_back();
  e.firstVertex = vertices_.size();
  return e;
}

void UiBatch::Made(Element& e) {
  e.vertexCount = vertices_.size() - e.firstVertex;
  e.hasSlot = e.vertexCount > 0;
  if (!e.hasSlot) return;
  // A draw's palette holds kUiSlots entries; a burst's dots draw between two.
  e.newChunk = afterBurst_ || chunkSlots_ == 0 || chunkSlots_ >= kUiSlots;
  const float slot = static_cast<float>(e.newChunk ? 0 : chunkSlots_);
  for (size_t v = e.firstVertex; v < vertices_.size(); ++v) vertices_[v].params.z = slot;
}

void UiBatch::Track(const Element& e) {
  if (e.kind == Element::kBurst) afterBurst_ = true;
  if (!e.hasSlot) return;
  chunkSlots_ = e.newChunk ? 1 : chunkSlots_ + 1;
  afterBurst_ = false;
}

void UiBatch::Vertex(Vec2 pos, Vec2 local, Vec4 shape, Vec3 params, uint32_t rgba) {
  UiVertex v{pos, local, shape, params, {}};
  std::memcpy(v.outline, &rgba, 4);
  vertices_.push_back(v);
}

void UiBatch::BuildImage(Element& e) {
  const Vec2 half = e.size * 0.5f;
  if (!(half.x > 0.f && half.y > 0.f && std::isfinite(half.x) && std::isfinite(half.y))) return;
  const float radius = CornerRadius(e.shape, e.cornerRadius, half);
  const float outline = std::clamp(e.outlineWidth, 0.f, std::min(half.x, half.y));
  const Vec4 shape{half, radius, e.feather};
  const Vec2 signs[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
  e.lo = -half;
  e.hi = half;
  if (e.shadow) {
    // A crisp copy of the shape, dropped below it: a ring of four quads from
    // the shadow's corners (outer) to those of the middle the shape hides
    // while it is opaque (inner), which the shader works out per frame.
    const Vec2 drop{0.f, -e.shadowOffset};
    // Inside an outline that lets light through, only the fill hides it.
    const float margin = (e.outlineRgba >> 24) == 255u ? 0.f : outline;
    for (int side = 0; side < 4; ++side) {
      const Vec2 a = signs[side], b = signs[(side + 1) % 4];
      Vertex(drop, a, shape, {margin, kUiShadowOuter, 0.f}, e.shadowRgba);
      Vertex(drop, b, shape, {margin, kUiShadowOuter, 0.f}, e.shadowRgba);
      Vertex(drop, b, shape, {margin, kUiShadowInner, 0.f}, e.shadowRgba);
      Vertex(drop, a, shape, {margin, kUiShadowInner, 0.f}, e.shadowRgba);
    }
    e.lo.y += std::min(drop.y, 0.f);
    e.hi.y += std::max(drop.y, 0.f);
  }
  for (const Vec2& s : signs) Vertex(Vec2(0.f), s * half, shape, {outline, kUiShape, 0.f}, e.outlineRgba);
}

void UiBatch::BuildText(Element& e, const FontAtlas& font) {
  if (!(e.fontSize > 0.f && std::isfinite(e.fontSize)) || !font.ok()) return;
  LayoutText(font, e.text, e.fontSize, e.align, glyphs_);
  if (glyphs_.empty()) return;
  const float atlasPerUnit = FontAtlas::kEmPx / e.fontSize;
  // The outline lives in the distance field; it cannot reach past the padding.
  const float outline = std::clamp(e.outlineWidth * atlasPerUnit, 0.f, FontAtlas::kPaddingPx - 1.f);
  Vec2 shift{0.f};
  if (e.centreInk) {
    // Each quad is its glyph's bitmap with even padding round the ink.
    float lo = glyphs_.front().min.x, hi = glyphs_.front().max.x;
    for (const GlyphQuad& g : glyphs_) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    shift.x = -(lo + hi) * 0.5f;
  }
  e.lo = Vec2(1e30f);
  e.hi = Vec2(-1e30f);
  const Vec4 shape{0.f, 0.f, 0.f, atlasPerUnit};
  const Vec3 params{outline, kUiGlyph, 0.f};
  for (const GlyphQuad& g : glyphs_) {
    const Vec2 lo = g.min + shift, hi = g.max + shift;
    Vertex({lo.x, lo.y}, {g.uvMin.x, g.uvMin.y}, shape, params, e.outlineRgba);
    Vertex({hi.x, lo.y}, {g.uvMax.x, g.uvMin.y}, shape, params, e.outlineRgba);
    Vertex({hi.x, hi.y}, {g.uvMax.x, g.uvMax.y}, shape, params, e.outlineRgba);
    Vertex({lo.x, hi.y}, {g.uvMin.x, g.uvMax.y}, shape, params, e.outlineRgba);
    e.lo = glm::min(e.lo, lo);
    e.hi = glm::max(e.hi, hi);
  }
}

void UiBatch::AddImage(const Mat4& world, const Image& img) {
  const Element* old = Peek();
  const bool same = old && SameImage(*old, img);
  Element& e = Next(same);
  if (!same) {
    e.kind = Element::kImage;
    e.shape = img.shape;
    e.size = glm::abs(img.size);
    e.cornerRadius = img.cornerRadius;
    e.outlineWidth = img.outlineWidth;
    e.feather = img.feather;
    e.outlineRgba = Pack(img.outlineColor);
    e.shadow = img.shadowColor.w > 0.f;
    e.shadowOffset = e.shadow ? img.shadowOffset : 0.f;
    e.shadowRgba = e.shadow ? Pack(img.shadowColor) : 0u;
    BuildImage(e);
    Made(e);
  }
  Track(e);
  if (!e.hasSlot) return;
  const float px = pxPerUnit_ * AreaScale(world);  // framebuffer pixels per local unit
  const Vec2 half = e.size * 0.5f;
  const float fill = std::clamp(img.fillAmount, 0.f, 1.f);
  const bool shape = img.color.w > 0.f || (img.outlineWidth > 0.f && img.outlineColor.w > 0.f);
  const bool shadow = e.shadow && img.color.w + img.outlineColor.w > 0.f;
  const bool show = px > 0.f && fill > 0.f && (shape || shadow);
  const float pad = show ? std::max(2.f, e.feather * 0.5f * px + 1.f) / px : 0.f;  // the shader's edge padding
  Entry(e, world, px, -half.x + 2.f * half.x * fill, img.color, show, pad);
}

void UiBatch::AddText(const Mat4& world, const Text& t, const FontAtlas& font) {
  const Element* old = Peek();
  const bool same = old && SameText(*old, t);
  Element& e = Next(same);
  if (!same) {
    e.kind = Element::kText;
    e.text = t.text;
    e.fontSize = t.fontSize;
    e.align = t.align;
    e.centreInk = t.centreInk;
    e.outlineWidth = t.outlineWidth;
    e.outlineRgba = Pack(t.outlineColor);
    BuildText(e, font);
    Made(e);
  }
  Track(e);
  if (!e.hasSlot) return;
  const float px = pxPerUnit_ * AreaScale(world);
  const bool shows = t.color.w > 0.f || (t.outlineWidth > 0.f && t.outlineColor.w > 0.f);
  Entry(e, world, px, 0.f, t.color, px > 0.f && shows, 0.f);
}

void UiBatch::AddParticles(const Mat4& world, const ParticleBurst& burst) {
  const Element* old = Peek();
  const bool same = old && old->kind == Element::kBurst;
  Element& e = Next(same);
  if (!same) {
    e.kind = Element::kBurst;
    Made(e);
  }
  Track(e);
  CloseChunk();
  if (pxPerUnit_ <= 0.f) return;
  // Each dot is the unit dot scaled to its size: its edge stays as sharp.
  const Vec2 origin{world[3].x, world[3].y};
  UiDraw dots{true, 0, 0, palette_.size() / kUiSlotVectors, 0};
  Particle p;
  for (int i = 0; i < burst.count; ++i) {
    if (!EvaluateParticle(burst, i, true, &p)) continue;
    const Vec2 at = origin + Vec2(p.offset);
    palette_.insert(palette_.end(), {Vec4(p.size, 0.f, at.x, pxPerUnit_ * p.size),
                                     Vec4(0.f, p.size, at.y, 0.5f + 1.f / p.size), Quantised(p.color)});
    ++quadsShown_;
    if (++dots.slots == kUiSlots) {
      dots.quads = dots.slots;
      draws_.push_back(dots);
      dots = {true, 0, 0, palette_.size() / kUiSlotVectors, 0};
    }
  }
  if (dots.slots > 0) {
    dots.quads = dots.slots;
    draws_.push_back(dots);
  }
}

void UiBatch::Entry(const Element& e, const Mat4& world, float px, float fillEdge, Color color, bool show,
                    float pad) {
  if (e.newChunk) {
    CloseChunk();
    chunk_ = {false, 0, 0, palette_.size() / kUiSlotVectors, 0};
    chunkOpen_ = true;
    chunkShows_ = false;
  }
  // Local units to the canvas, in the two rows the shader reads.
  const Vec4 row0(world[0][0], world[1][0], world[3][0], px);
  const Vec4 row1(world[0][1], world[1][1], world[3][1], fillEdge);
  if (show) {
    // Wholly off the canvas (a panel parked below the screen): nothing to do.
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 c : {e.lo - pad, Vec2(e.hi.x + pad, e.lo.y - pad), e.hi + pad, Vec2(e.lo.x - pad, e.hi.y + pad)}) {
      const Vec2 p(row0.x * c.x + row0.y * c.y + row0.z, row1.x * c.x + row1.y * c.y + row1.z);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    show = lo.x < canvas_.x && lo.y < canvas_.y && hi.x > 0.f && hi.y > 0.f;
  }
  palette_.insert(palette_.end(), {show ? row0 : Vec4(0.f), row1, Quantised(color)});
  ++chunk_.slots;
  if (!show) return;
  // The draw covers the shown elements' quads; hidden ones at its ends are left out.
  const size_t end = e.firstVertex + e.vertexCount;
  if (!chunkShows_) chunk_.firstVertex = e.firstVertex;
  chunk_.quads = (end - chunk_.firstVertex) / 4;
  chunkShows_ = true;
  quadsShown_ += e.vertexCount / 4;
}

void UiBatch::CloseChunk() {
  if (chunkOpen_ && chunkShows_) draws_.push_back(chunk_);
  chunkOpen_ = false;
}

void UiBatch::End() {
  if (!changed_ && cursor_ < elements_.size()) Diverge();  // elements gone from the end
  CloseChunk();
  if (!changed_) return;
  // Send what differs from what the buffer holds: a label of as many
  // letters changes only its own quads.
  const UiVertex* now = vertices_.data() + changedFrom_;
  const size_t n = vertices_.size() - changedFrom_, m = std::min(n, before_.size());
  auto same = [&](size_t i) { return std::memcmp(&now[i], &before_[i], sizeof(UiVertex)) == 0; };
  size_t first = 0;
  while (first < m && same(first)) ++first;
  if (first == n) return;  // the same, or fewer
  size_t last = n;
  if (n <= before_.size())
    while (last > first && same(last - 1)) --last;
  dirtyBegin_ = changedFrom_ + first;
  dirtyEnd_ = changedFrom_ + last;
}

std::vector<UiVertex> DotVertices() {
  std::vector<UiVertex> v;
  const Vec2 signs[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
  for (int slot = 0; slot < kUiSlots; ++slot)
    for (const Vec2& s : signs)
      v.push_back({Vec2(0.f), s * 0.5f, {0.5f, 0.5f, -1.f, 0.f}, {0.f, kUiShape, static_cast<float>(slot)}, {}});
  return v;
}

}  // namespace eng::render
