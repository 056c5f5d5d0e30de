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

// A text's room is its quads rounded up, so a longer one mostly fits in place.
constexpr size_t kTextRoomQuads = 8;
// Spare quads after each palette's run, for an element in it that outgrows its room.
constexpr size_t kRunSpareQuads = 32;

// A quad of no area (the element's slot, wherever it is).
UiVertex Blank(float slot) { return {Vec2(0.f), Vec2(0.f), Vec4(0.f), Vec3(0.f, kUiGlyph, slot), {}}; }

}  // namespace

void UiBatch::Begin(Vec2 canvasSize, float pxPerUnit) {
  canvas_ = canvasSize;
  pxPerUnit_ = pxPerUnit;
  cursor_ = 0;
  diverged_ = false;
  dirty_.clear();
  runSlots_ = 0;
  afterBurst_ = false;
  draws_.clear();
  palette_.clear();
  drawOpen_ = false;
  quadsShown_ = 0;
}

size_t UiBatch::quads() const {
  size_t n = 0;
  for (const Element& e : elements_) n += e.used / 4;
  return n;
}

bool UiBatch::SameImage(const Element& e, const Image& img) const {
  return e.shape == img.shape && Same(e.size, glm::abs(img.size)) && Same(e.cornerRadius, img.cornerRadius) &&
         Same(e.outlineWidth, img.outlineWidth) && Same(e.feather, img.feather) &&
         e.outlineRgba == Pack(img.outlineColor) && e.shadow == (img.shadowColor.w > 0.f) &&
         (!e.shadow || (Same(e.shadowOffset, img.shadowOffset) && e.shadowRgba == Pack(img.shadowColor)));
}

bool UiBatch::SameText(const Element& e, const Text& t) const {
  return Same(e.fontSize, t.fontSize) && e.align == t.align && e.centreInk == t.centreInk &&
         Same(e.outlineWidth, t.outlineWidth) && e.outlineRgba == Pack(t.outlineColor) && e.text == t.text;
}

void UiBatch::SetLook(Element& e, const Image& img) {
  e.shape = img.shape;
  e.size = glm::abs(img.size);
  e.cornerRadius = img.cornerRadius;
  e.outlineWidth = img.outlineWidth;
  e.feather = img.feather;
  e.outlineRgba = Pack(img.outlineColor);
  e.shadow = img.shadowColor.w > 0.f;
  e.shadowOffset = e.shadow ? img.shadowOffset : 0.f;
  e.shadowRgba = e.shadow ? Pack(img.shadowColor) : 0u;
}

void UiBatch::SetLook(Element& e, const Text& t) {
  e.text = t.text;
  e.fontSize = t.fontSize;
  e.align = t.align;
  e.centreInk = t.centreInk;
  e.outlineWidth = t.outlineWidth;
  e.outlineRgba = Pack(t.outlineColor);
}

UiBatch::Element* UiBatch::Kept(Element::Kind kind) {
  if (diverged_) return nullptr;
  if (cursor_ < elements_.size() && elements_[cursor_].kind == kind) return &elements_[cursor_];
  Diverge();
  return nullptr;
}

void UiBatch::Diverge() {
  // From the end of the element before; the old quads are kept to send only
  // what really differs.
  diverged_ = true;
  if (cursor_ > 0) {
    const Element& prev = elements_[cursor_ - 1];
    divergedFrom_ = prev.firstVertex + prev.room;
    runOpen_ = prev.kind != Element::kBurst;
  } else {
    divergedFrom_ = 0;
    runOpen_ = false;
  }
  before_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(divergedFrom_), vertices_.end());
  vertices_.resize(divergedFrom_);
  elements_.resize(cursor_);
}

UiBatch::Element& UiBatch::Append(Element::Kind kind) {
  Element& e = elements_.emplace_back();
  e.kind = kind;
  return e;
}

void UiBatch::EndRun() {
  if (!runOpen_) return;
  vertices_.insert(vertices_.end(), kRunSpareQuads * 4, Blank(0.f));
  runOpen_ = false;
}

void UiBatch::Place(Element& e) {
  if (e.kind == Element::kBurst) {
    // A burst's dots draw between two palettes.
    EndRun();
    e.firstVertex = vertices_.size();
    return;
  }
  e.newChunk = afterBurst_ || runSlots_ == 0 || runSlots_ >= kUiSlots;
  if (e.newChunk) EndRun();
  runOpen_ = true;
  e.slot = e.newChunk ? 0 : runSlots_;
  for (UiVertex& v : made_) v.params.z = static_cast<float>(e.slot);
  e.firstVertex = vertices_.size();
  e.used = made_.size();
  e.room = e.kind == Element::kText ? (e.used / 4 / kTextRoomQuads + 1) * kTextRoomQuads * 4 : e.used;
  vertices_.insert(vertices_.end(), made_.begin(), made_.end());
  vertices_.insert(vertices_.end(), e.room - e.used, made_.empty() ? Blank(e.slot) : made_.back());
}

bool UiBatch::Rewrite(size_t index) {
  Element& e = elements_[index];
  for (UiVertex& v : made_) v.params.z = static_cast<float>(e.slot);
  if (made_.size() > e.room) {
    // Outgrown: the rest of its run moves up into the run's spare room.
    size_t next = index + 1;
    while (next < elements_.size() && !elements_[next].newChunk && elements_[next].kind != Element::kBurst) ++next;
    const size_t runEnd = next < elements_.size() ? elements_[next].firstVertex : vertices_.size();
    const Element& last = elements_[next - 1];
    const size_t tail = last.firstVertex + last.room;
    const size_t room = (made_.size() / 4 / kTextRoomQuads + 1) * kTextRoomQuads * 4;
    const size_t grow = room - e.room;
    if (tail + grow > runEnd) return false;
    const auto at = vertices_.begin();
    std::copy_backward(at + static_cast<std::ptrdiff_t>(e.firstVertex + e.room), at + static_cast<std::ptrdiff_t>(tail),
                       at + static_cast<std::ptrdiff_t>(tail + grow));
    for (size_t i = index + 1; i < next; ++i) elements_[i].firstVertex += grow;
    e.room = room;
    Dirty(e.firstVertex, tail + grow);
  }
  const size_t reach = std::max(made_.size(), e.used);
  std::copy(made_.begin(), made_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(e.firstVertex));
  std::fill(vertices_.begin() + static_cast<std::ptrdiff_t>(e.firstVertex + made_.size()),
            vertices_.begin() + static_cast<std::ptrdiff_t>(e.firstVertex + e.room),
            made_.empty() ? Blank(e.slot) : made_.back());
  Dirty(e.firstVertex, e.firstVertex + reach);
  e.used = made_.size();
  return true;
}

void UiBatch::Track(const Element& e) {
  if (e.kind == Element::kBurst) {
    afterBurst_ = true;
    return;
  }
  runSlots_ = e.newChunk ? 1 : runSlots_ + 1;
  afterBurst_ = false;
}

void UiBatch::Dirty(size_t begin, size_t end) {
  if (end <= begin) return;
  if (!dirty_.empty() && begin <= dirty_.back().end) {
    dirty_.back().begin = std::min(dirty_.back().begin, begin);
    dirty_.back().end = std::max(dirty_.back().end, end);
    return;
  }
  dirty_.push_back({begin, end});
}

void UiBatch::Vertex(Vec2 pos, Vec2 local, Vec4 shape, Vec3 params, uint32_t rgba) {
  UiVertex v{pos, local, shape, params, {}};
  std::memcpy(v.outline, &rgba, 4);
  made_.push_back(v);
}

void UiBatch::BuildImage(Element& e) {
  made_.clear();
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
  made_.clear();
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

void UiBatch::AddImage(const Mat4& world, const Image& img, bool shown) {
  Element* e = Kept(Element::kImage);
  if (e && !SameImage(*e, img)) {
    SetLook(*e, img);
    BuildImage(*e);
    if (!Rewrite(cursor_)) Diverge(), e = nullptr;
  }
  if (!e) {
    e = &Append(Element::kImage);
    SetLook(*e, img);
    BuildImage(*e);
    Place(*e);
  }
  ++cursor_;
  Track(*e);
  const float px = pxPerUnit_ * AreaScale(world);  // framebuffer pixels per local unit
  const Vec2 half = e->size * 0.5f;
  const float fill = std::clamp(img.fillAmount, 0.f, 1.f);
  const bool shape = img.color.w > 0.f || (img.outlineWidth > 0.f && img.outlineColor.w > 0.f);
  const bool shadow = e->shadow && img.color.w + img.outlineColor.w > 0.f;
  const bool show = shown && px > 0.f && fill > 0.f && (shape || shadow);
  const float pad = show ? std::max(2.f, e->feather * 0.5f * px + 1.f) / px : 0.f;  // the shader's edge padding
  Entry(*e, world, px, -half.x + 2.f * half.x * fill, img.color, show, pad);
}

void UiBatch::AddText(const Mat4& world, const Text& t, const FontAtlas& font, bool shown) {
  Element* e = Kept(Element::kText);
  if (e && !SameText(*e, t)) {
    SetLook(*e, t);
    BuildText(*e, font);
    if (!Rewrite(cursor_)) Diverge(), e = nullptr;
  }
  if (!e) {
    e = &Append(Element::kText);
    SetLook(*e, t);
    BuildText(*e, font);
    Place(*e);
  }
  ++cursor_;
  Track(*e);
  const float px = pxPerUnit_ * AreaScale(world);
  const bool shows = t.color.w > 0.f || (t.outlineWidth > 0.f && t.outlineColor.w > 0.f);
  Entry(*e, world, px, 0.f, t.color, shown && px > 0.f && shows, 0.f);
}

void UiBatch::AddParticles(const Mat4& world, const ParticleBurst& burst, bool shown) {
  Element* e = Kept(Element::kBurst);
  if (!e) {
    e = &Append(Element::kBurst);
    Place(*e);
  }
  ++cursor_;
  Track(*e);
  CloseDraw();
  if (pxPerUnit_ <= 0.f || !shown) return;
  // Each dot is the unit dot scaled to its size: its edge stays as sharp.
  const Vec2 origin{world[3].x, world[3].y};
  UiDraw dots{true, false, false, 0, 0, palette_.size() / kUiSlotVectors, 0, 0.f};
  Particle p;
  for (int i = 0; i < burst.count; ++i) {
    if (!EvaluateParticle(burst, i, true, &p)) continue;
    const Vec2 at = origin + Vec2(p.offset);
    palette_.insert(palette_.end(), {Vec4(p.size, 0.f, at.x, pxPerUnit_ * p.size),
                                     Vec4(0.f, p.size, at.y, 0.5f + 1.f / p.size), Quantised(p.color)});
    ++quadsShown_;
    dots.shapePixels += pxPerUnit_ * pxPerUnit_ * p.size * p.size;
    if (++dots.slots == kUiSlots) {
      dots.quads = dots.slots;
      draws_.push_back(dots);
      dots = {true, false, false, 0, 0, palette_.size() / kUiSlotVectors, 0, 0.f};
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
    CloseDraw();
    paletteFirst_ = palette_.size() / kUiSlotVectors;
  }
  // Local units to the canvas, in the two rows the shader reads.
  const Vec4 row0(world[0][0], world[1][0], world[3][0], px);
  const Vec4 row1(world[0][1], world[1][1], world[3][1], fillEdge);
  Vec2 lo(1e30f), hi(-1e30f);
  if (show && e.used > 0) {
    // Wholly off the canvas (a panel parked below the screen): nothing to do.
    for (Vec2 c : {e.lo - pad, Vec2(e.hi.x + pad, e.lo.y - pad), e.hi + pad, Vec2(e.lo.x - pad, e.hi.y + pad)}) {
      const Vec2 p(row0.x * c.x + row0.y * c.y + row0.z, row1.x * c.x + row1.y * c.y + row1.z);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    show = lo.x < canvas_.x && lo.y < canvas_.y && hi.x > 0.f && hi.y > 0.f;
  } else {
    show = false;
  }
  palette_.insert(palette_.end(), {show ? row0 : Vec4(0.f), row1, Quantised(color)});
  if (!show) return;
  // A draw covers its shown elements' quads; hidden ones at its ends are
  // left out. A new one starts where glyphs start or stop.
  const bool glyphs = e.kind == Element::kText;
  if (drawOpen_ && draw_.glyphs != glyphs) {
    CloseDraw();
    draw_.joined = true;
  } else if (!drawOpen_) {
    draw_.joined = false;
  }
  if (!drawOpen_) {
    draw_.dots = false;
    draw_.glyphs = glyphs;
    draw_.firstVertex = e.firstVertex;
    draw_.firstSlot = paletteFirst_;
    draw_.shapePixels = 0.f;
    drawOpen_ = true;
  }
  draw_.quads = (e.firstVertex + e.used - draw_.firstVertex) / 4;
  draw_.slots = palette_.size() / kUiSlotVectors - paletteFirst_;
  if (!glyphs) {
    const Vec2 a = glm::clamp(lo, Vec2(0.f), canvas_), b = glm::clamp(hi, Vec2(0.f), canvas_);
    draw_.shapePixels += (b.x - a.x) * (b.y - a.y) * pxPerUnit_ * pxPerUnit_;
  }
  quadsShown_ += e.used / 4;
}

void UiBatch::CloseDraw() {
  if (drawOpen_) draws_.push_back(draw_);
  drawOpen_ = false;
}

void UiBatch::End() {
  if (!diverged_ && cursor_ < elements_.size()) Diverge();  // elements gone from the end
  if (diverged_) EndRun();
  CloseDraw();
  if (!diverged_) return;
  // Send what differs from what the buffer held: the same quads in the same
  // places are not sent again.
  const UiVertex* now = vertices_.data() + divergedFrom_;
  const size_t n = vertices_.size() - divergedFrom_, m = std::min(n, before_.size());
  auto same = [&](size_t i) { return std::memcmp(&now[i], &before_[i], sizeof(UiVertex)) == 0; };
  size_t first = 0;
  while (first < m && same(first)) ++first;
  if (first == n) return;  // the same, or fewer
  size_t last = n;
  if (n <= before_.size())
    while (last > first && same(last - 1)) --last;
  Dirty(divergedFrom_ + first, divergedFrom_ + last);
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
