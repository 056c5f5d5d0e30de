// The UI font: a signed-distance glyph atlas of ASCII 32..126 (every glyph
// the game can show: text is folded to that range) built from a TrueType
// file, or baked into a file at build time (tools/bake_font) and loaded, and
// the text layout that places glyph quads for a label. CPU only (the
// renderer uploads `pixels`); build or load it at start-up, lay out any time
// after.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace eng::render {

struct Glyph {
  float advance = 0.f;   // atlas pixels
  Vec2 topLeft{0.f};     // bitmap corner relative to the pen on the baseline, y up
  Vec2 size{0.f};        // bitmap size in atlas pixels (padding included)
  Vec2 uvMin{0.f}, uvMax{0.f};
  bool visible = false;  // false for the space
};

struct GlyphQuad {
  Vec2 min, max;  // local units at the label's font size, y up
  Vec2 uvMin, uvMax;  // uvMin at min (bottom-left)
};

class FontAtlas {
 public:
  static constexpr int kFirst = 32, kLast = 126;
  static constexpr float kEmPx = 32.f;           // ascent - descent in atlas pixels
  static constexpr int kPaddingPx = 6;           // distance field reach around a glyph
  static constexpr uint8_t kOnEdge = 128;        // field value on the outline
  static constexpr float kPerPx = 128.f / kPaddingPx;  // field steps per atlas pixel

  // Reads the font and renders the atlas; false (and logged) if the file is
  // missing or not a font, leaving the atlas empty.
  bool Build(const std::string& ttfPath);
  // Blanks every glyph but the space and those in `glyphs` (its pixels, its
  // place in the atlas and its kerning): the game's texts use a few dozen of
  // the 95, and the rest would only weigh on the web download. Advances stay,
  // so kept text lays out exactly as before; a blanked glyph draws nothing.
  void KeepOnly(std::string_view glyphs);
  // Writes a built atlas (with its pixels) for Load; false if it cannot.
  bool Save(const std::string& atlasPath) const;
  // Reads a baked atlas; false (and logged) if the file is missing, of
  // another version or damaged, leaving the atlas empty.
  bool Load(const std::string& atlasPath);
  // Load for a baked atlas, Build for anything else.
  bool Open(const std::string& path);
  bool ok() const { return built_; }

  // Glyph of a code point (already folded to ASCII; anything else gives '?').
  const Glyph& glyph(int c) const;
  float Kern(int a, int b) const;  // atlas pixels

  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // one channel, row 0 at the top; may be dropped once uploaded
  float ascent = 0.f, descent = 0.f, lineGap = 0.f, capHeight = 0.f;  // atlas pixels

 private:
  // A glyph as the font gives it, in whole font units and atlas pixels: what
  // a baked atlas stores, and what both Build and Load make each Glyph from,
  // so a loaded glyph is the built one bit for bit.
  struct GlyphUnits {
    int16_t advance = 0;    // font units
    int16_t left = 0, top = 0;
    uint16_t w = 0, h = 0;  // bitmap size
    uint16_t x = 0, y = 0;  // bitmap's top-left corner in the atlas
    bool visible = false;
  };
  void SetGlyph(int index, const GlyphUnits& u);

  bool built_ = false;
  float scale_ = 0.f;  // atlas pixels per font unit
  Glyph glyphs_[kLast - kFirst + 1];
  GlyphUnits units_[kLast - kFirst + 1];
  std::vector<float> kern_;  // (a - kFirst) * count + (b - kFirst)
  std::vector<int16_t> kernUnits_;  // the same in font units
};

// Lays `text` out at `fontSize` logical pixels in the label's local space:
// lines stack downward, the block is centred vertically on y = 0 (on the cap
// height, so capitals and digits sit exactly centred), and each line starts at
// x = 0 (Left), is centred on it (Center) or ends at it (Right). UTF-8 is
// folded to ASCII where a close match exists, '?' otherwise.
void LayoutText(const FontAtlas& font, const std::string& text, float fontSize, Align align,
                std::vector<GlyphQuad>& out);

// The code points of a UTF-8 string folded to the atlas range.
std::vector<int> FoldToAscii(const std::string& utf8);

}  // namespace eng::render
