// Vertex lists for the screen-space UI: every Image, Text and screen-space
// particle of a canvas becomes quads of one vertex format, so a canvas draws
// in hierarchy order with a single shader and, normally, a single draw call.
// CPU only; the renderer uploads and draws what is collected here.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/font_atlas.h"
#include "engine/ui.h"

namespace eng::render {

// What the UI fragment shader needs per vertex (see shaders.cpp). `local` is
// the point in the element's own units, relative to its centre (glyphs: the
// atlas uv); `shape` = half size xy, corner radius (< 0: ellipse), framebuffer
// pixels per local unit (glyphs: per atlas pixel); `params` = outline width,
// right edge of the fill, kind (0 shape, 1 glyph).
struct UiVertex {
  Vec2 pos;  // canvas units (logical pixels)
  Vec2 local;
  Vec4 shape;
  Vec3 params;
  uint8_t color[4];
  uint8_t outline[4];
};

constexpr int kMaxQuadsPerDraw = 16384;  // 65536 vertices: the 16-bit index limit

// A colour as normalised bytes for a vertex, clamped to 0..1.
inline void PackColor(Color c, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}

class UiBatch {
 public:
  void Clear() { vertices.clear(); }
  size_t quads() const { return vertices.size() / 4; }

  // pxPerUnit: framebuffer pixels per canvas unit. world: the element's
  // world matrix (canvas units).
  void AddImage(const Mat4& world, const Image& image, float pxPerUnit);
  void AddText(const Mat4& world, const Text& text, const FontAtlas& font, float pxPerUnit);
  // A round dot centred at `centre` (canvas units), e.g. a UI particle.
  void AddDot(Vec2 centre, float diameter, Color color, float pxPerUnit);

  std::vector<UiVertex> vertices;  // four per quad: corners in the order -,- +,- +,+ -,+

 private:
  void Quad(const Mat4& world, Vec2 lo, Vec2 hi, Vec2 localLo, Vec2 localHi, Vec4 shape, Vec3 params,
            Color color, Color outline);
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace eng::render
