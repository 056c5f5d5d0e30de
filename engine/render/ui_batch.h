// The screen-space UI of one canvas, kept for the GPU: every Image, Text and
// screen-space particle burst under the canvas becomes quads in the
// element's own units, made once; per frame only each element's placement,
// colour and fill are collected into a uniform palette (kUiSlots entries per
// draw) that the UI shader places the quads from. Moving, scaling, turning
// or fading an element therefore changes no vertex. An element's quads are
// made again when its own look changes (text, font size, shape, size,
// outline, shadow) or an element before it comes or goes; `dirty` says which
// vertices to send then. Particles are placed the same way from a shared
// buffer of unit dots (DotVertices).
// Hierarchy order is kept: later elements draw over earlier ones.
// CPU only; the renderer uploads and draws what is collected here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/font_atlas.h"
#include "engine/render/shaders.h"
#include "engine/render_data.h"
#include "engine/ui.h"

namespace eng::render {

// What the UI shader reads per vertex (see shaders.cpp). Units are the
// element's own (its local space at scale 1, relative to its centre).
struct UiVertex {
  Vec2 pos;     // glyphs: the corner; shapes: the quad's offset (a shadow's drop)
  Vec2 local;   // shapes: the corner before the edge padding (shadows: its signs); glyphs: atlas uv
  Vec4 shape;   // half size xy, corner radius (< 0: ellipse), feather (glyphs: atlas pixels per unit)
  Vec3 params;  // outline width (shadows: the see-through outline their shape's cover starts inside), kind, slot
  uint8_t outline[4];  // outline colour (shadows: their own colour)
};

// UiVertex::params.y: how the shader treats the vertex.
enum UiKind : int { kUiShape = 0, kUiGlyph = 1, kUiShadowOuter = 2, kUiShadowInner = 3 };

constexpr int kMaxQuadsPerDraw = 16384;  // 65536 vertices: the 16-bit index limit

// One draw: `quads` quads from `firstVertex` of the canvas's buffer (or of the
// dot buffer), placed by palette entries [firstSlot, firstSlot + slots).
struct UiDraw {
  bool dots = false;
  size_t firstVertex = 0;
  size_t quads = 0;
  size_t firstSlot = 0;
  size_t slots = 0;
};

class UiBatch {
 public:
  // A frame of a canvas `canvasSize` units big, drawn `pxPerUnit` framebuffer
  // pixels per canvas unit; then every element in hierarchy order, then End.
  void Begin(Vec2 canvasSize, float pxPerUnit);
  // world: the element's world matrix (canvas units).
  void AddImage(const Mat4& world, const Image& image);
  void AddText(const Mat4& world, const Text& text, const FontAtlas& font);
  void AddParticles(const Mat4& world, const ParticleBurst& burst);
  void End();

  // Every element's quads, four vertices each (corners -,- +,- +,+ -,+).
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  size_t quads() const { return vertices_.size() / 4; }
  // Vertices that changed in the last frame, [begin, end); empty if none did.
  size_t dirtyBegin() const { return dirtyBegin_; }
  size_t dirtyEnd() const { return dirtyEnd_; }
  // This frame's draws in order, their palette (kUiSlotVectors per entry)
  // and the quads they show.
  const std::vector<UiDraw>& draws() const { return draws_; }
  const std::vector<Vec4>& palette() const { return palette_; }
  size_t quadsShown() const { return quadsShown_; }

 private:
  // What an element's quads are made from, and where they are.
  struct Element {
    enum Kind : uint8_t { kImage, kText, kBurst } kind = kImage;
    Shape shape = Shape::Rect;
    Align align = Align::Center;
    bool shadow = false, centreInk = false;
    Vec2 size{0.f};
    float cornerRadius = 0.f, outlineWidth = 0.f, feather = 0.f, shadowOffset = 0.f, fontSize = 0.f;
    uint32_t outlineRgba = 0, shadowRgba = 0;
    std::string text;
    // Made from the above:
    size_t firstVertex = 0, vertexCount = 0;
    bool hasSlot = false;   // has quads, placed by one palette entry
    bool newChunk = false;  // its entry starts a draw's palette
    Vec2 lo{0.f}, hi{0.f};  // bounds of its quads before the edge padding
  };

  bool SameImage(const Element& e, const Image& img) const;
  bool SameText(const Element& e, const Text& t) const;
  // The element at the cursor if nothing before it changed this frame.
  const Element* Peek() const;
  // The element at the cursor: reused when `same`, otherwise made anew, and
  // every one after it too (their quads move).
  Element& Next(bool same);
  void Diverge();  // the elements from the cursor on are made again
  void Made(Element& e);  // gives newly made quads their palette slot
  void Track(const Element& e);  // follows the slots taken, made or reused
  void Vertex(Vec2 pos, Vec2 local, Vec4 shape, Vec3 params, uint32_t rgba);
  void BuildImage(Element& e);
  void BuildText(Element& e, const FontAtlas& font);
  // This frame's palette entry of the element; `show` false (or the element
  // wholly off the canvas, `pad` units round its bounds) hides its quads.
  void Entry(const Element& e, const Mat4& world, float px, float fillEdge, Color color, bool show, float pad);
  void CloseChunk();

  Vec2 canvas_{1.f};  // size in canvas units
  float pxPerUnit_ = 1.f;
  std::vector<Element> elements_;
  std::vector<UiVertex> vertices_;
  std::vector<UiVertex> before_;  // the old vertices from the first change on
  std::vector<GlyphQuad> glyphs_;
  size_t cursor_ = 0;
  bool changed_ = false;
  size_t changedFrom_ = 0;  // first vertex of the first changed element
  size_t dirtyBegin_ = 0, dirtyEnd_ = 0;
  // Making quads: slots taken in the current chunk, and whether a burst ended it.
  int chunkSlots_ = 0;
  bool afterBurst_ = false;
  // This frame's draws.
  std::vector<UiDraw> draws_;
  std::vector<Vec4> palette_;
  UiDraw chunk_;
  bool chunkOpen_ = false, chunkShows_ = false;
  size_t quadsShown_ = 0;
};

// kUiSlots unit dots (diameter 1, centred), slot i in quad i: the quads UI
// particles are placed on.
std::vector<UiVertex> DotVertices();

}  // namespace eng::render
