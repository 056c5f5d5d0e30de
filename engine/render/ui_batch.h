// The screen-space UI of one canvas, kept for the GPU: every Image, Text and
// screen-space particle burst under the canvas, inactive ones included,
// becomes quads in the element's own units, made once; per frame only each
// element's placement, colour and fill are collected into a uniform palette
// (kUiSlots entries per draw) that the UI shader places the quads from.
// Moving, scaling, turning, fading, showing or hiding an element therefore
// changes no vertex: a hidden one keeps its quads and its palette entry
// says not to draw them. An element's quads are made again, in place, when
// its own look changes (text, font size, shape, size, outline, shadow); a
// text keeps spare room so a longer one usually fits, and each palette's
// run of quads keeps spare room after it, so an element that outgrows its
// own moves only the ones after it in that run. Only elements that come or
// go (made or destroyed) lay out the rest again. `dirty` says which
// vertices to send. Particles are placed the same way from a shared buffer
// of unit dots (DotVertices).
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
// `glyphs`: some shown quad reads the atlas (otherwise the shape-only
// program draws it the same). `joined`: the same palette as the draw before
// it, split off only where glyphs start or stop; drawing the two as one
// (from the first's start to the second's end) looks the same.
// `shapePixels`: about how many pixels its shapes cover (for glyph-free
// draws), what a split saves.
struct UiDraw {
  bool dots = false;
  bool glyphs = false;
  bool joined = false;
  size_t firstVertex = 0;
  size_t quads = 0;
  size_t firstSlot = 0;
  size_t slots = 0;
  float shapePixels = 0.f;
};

// A range of vertices to send, [begin, end).
struct UiRange {
  size_t begin = 0, end = 0;
};

class UiBatch {
 public:
  // A frame of a canvas `canvasSize` units big, drawn `pxPerUnit` framebuffer
  // pixels per canvas unit; then every element in hierarchy order, then End.
  void Begin(Vec2 canvasSize, float pxPerUnit);
  // world: the element's world matrix (canvas units); shown: active in the
  // hierarchy (a hidden element keeps its place and its quads).
  void AddImage(const Mat4& world, const Image& image, bool shown = true);
  void AddText(const Mat4& world, const Text& text, const FontAtlas& font, bool shown = true);
  void AddParticles(const Mat4& world, const ParticleBurst& burst, bool shown = true);
  void End();
  Vec2 canvas() const { return canvas_; }

  // The buffer: every element's quads and spare room, four vertices per
  // quad (corners -,- +,- +,+ -,+); spare quads have no area.
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  // Quads made for the elements, spare room left out.
  size_t quads() const;
  // Vertices that changed in the last frame, in order, apart.
  const std::vector<UiRange>& dirty() const { return dirty_; }
  // This frame's draws in order (split where glyphs start or stop), their
  // palette (kUiSlotVectors per entry) and the quads they show.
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
    size_t firstVertex = 0;
    size_t used = 0;  // vertices made
    size_t room = 0;  // vertices it may use in place
    int slot = -1;    // its palette entry in its run (bursts: none)
    bool newChunk = false;  // its entry starts a draw's palette
    Vec2 lo{0.f}, hi{0.f};  // bounds of its quads before the edge padding
  };

  bool SameImage(const Element& e, const Image& img) const;
  bool SameText(const Element& e, const Text& t) const;
  // The element at the cursor, of `kind`, kept (or null, from the first
  // element that came or went on: those are laid out anew).
  Element* Kept(Element::Kind kind);
  Element& Append(Element::Kind kind);
  void Diverge();  // the elements from the cursor on are laid out again
  // Gives an element made anew its slot and room at the buffer's end.
  void Place(Element& e);
  // Writes an element's new quads (made_) over its old ones; false if they
  // do not fit in its room and its run's spare room.
  bool Rewrite(size_t index);
  void Track(const Element& e);  // follows the slots taken, made or kept
  void EndRun();  // the run of the last palette gets its spare room
  void Vertex(Vec2 pos, Vec2 local, Vec4 shape, Vec3 params, uint32_t rgba);
  void SetLook(Element& e, const Image& img);
  void SetLook(Element& e, const Text& t);
  void BuildImage(Element& e);
  void BuildText(Element& e, const FontAtlas& font);
  void Dirty(size_t begin, size_t end);
  // This frame's palette entry of the element; `show` false (or the element
  // wholly off the canvas, `pad` units round its bounds) hides its quads.
  void Entry(const Element& e, const Mat4& world, float px, float fillEdge, Color color, bool show, float pad);
  void CloseDraw();

  Vec2 canvas_{1.f};  // size in canvas units
  float pxPerUnit_ = 1.f;
  std::vector<Element> elements_;
  std::vector<UiVertex> vertices_;
  std::vector<UiVertex> made_;    // an element's quads as just made
  std::vector<UiVertex> before_;  // the old vertices from the first element that came or went on
  std::vector<GlyphQuad> glyphs_;
  std::vector<UiRange> dirty_;
  size_t cursor_ = 0;
  bool diverged_ = false;
  size_t divergedFrom_ = 0;  // first vertex laid out anew
  // Laying out: slots taken in the current run, whether a burst ended it.
  int runSlots_ = 0;
  bool afterBurst_ = false;
  bool runOpen_ = false;  // the last run laid out has no spare room yet
  // This frame's draws.
  std::vector<UiDraw> draws_;
  std::vector<Vec4> palette_;
  UiDraw draw_;
  bool drawOpen_ = false;
  size_t paletteFirst_ = 0;  // first entry of the current palette
  size_t quadsShown_ = 0;
};

// kUiSlots unit dots (diameter 1, centred), slot i in quad i: the quads UI
// particles are placed on.
std::vector<UiVertex> DotVertices();

}  // namespace eng::render
