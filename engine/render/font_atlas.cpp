/*
 * Turns a TrueType font or a baked atlas file into one in-memory state and places text quads from
 * it. Open checks a file's leading tag and passes it to Load or Build; both end with the same
 * glyph records, kerning and metrics, and derive the drawable glyphs through SetGlyph once scale
 * and atlas size are known. KeepOnly thins that state in place and Save writes it, so a bake runs
 * Build, KeepOnly, Save. built_ is cleared first and set last, so a failed attempt reports not ok.
 * LayoutText needs no pixels, while Save does.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The web build ships only the baked atlas, so it leaves the font renderer out.
#ifndef GAVEL_BAKED_FONT_ONLY
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#endif

#include "engine/context.h"

namespace eng::render {
namespace {

// Both ends count: 126 - 32 + 1 = 95. It is also the side of the square kerning tables.
constexpr int kCount = FontAtlas::kLast - FontAtlas::kFirst + 1;
[[maybe_unused]] constexpr int kAtlasWidthPx = 1024;  // only the baker lays glyphs out
// A baked atlas: this tag, the range and size, the scale and metrics, the
// glyphs in font units and atlas pixels, the kerning pairs that are not
// zero (font units), then the pixels, each stored as its
// difference from the gradient guess of Predict (the field's smooth ramps
// then compress to little when the site is gzipped). Host byte order: the
// bake runs on the same little-endian machines as the game and the browser.
constexpr char kAtlasTag[8] = {'G', 'V', 'F', 'O', 'N', 'T', '0', '4'};
// Load checks both sides against this before it multiplies them, so a damaged header can claim at
// most 4096 * 4096 bytes.
constexpr int kMaxAtlasSidePx = 4096;

// Appends the raw bytes of a value. Save puts fields one at a time, so struct padding stays out of
// the file, and Load must read them in the same order and widths.
struct Writer {
  std::string bytes;
  template <class T>
  void Put(const T& v) {
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
};

// Walks a string it only refers to, so that string must outlive the reader.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  template <class T>
  bool Get(T* v) {
    // `at` moves only after this check passes, so it stays within the string and the subtraction
    // cannot wrap. A failed read leaves both `v` and `at` as they were.
    if (bytes.size() - at < sizeof *v) return false;
    std::memcpy(v, bytes.data() + at, sizeof *v);
    at += sizeof *v;
    return true;
  }
};

// Plain stdio rather than file streams: the web build then leaves libc++'s
// file buffers out of the wasm. An unreadable file reads as empty.
std::string ReadFile(const std::string& path, size_t atMost = SIZE_MAX) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char chunk[16384];
  size_t n = 0;
  while (bytes.size() < atMost && (n = std::fread(chunk, 1, std::min(sizeof chunk, atMost - bytes.size()), f)) > 0)
    bytes.append(chunk, n);
  // A read error part-way drops what was already gathered, so callers see an unreadable file and
  // not a shortened one.
  if (std::ferror(f)) bytes.clear();
  std::fclose(f);
  return bytes;
}

// The pixel at `i` guessed from its left, upper and upper-left neighbours
// (left + up - corner, clamped): a distance field is nearly a plane locally,
// so this guesses better than the pixel above alone. Outside the atlas reads 0.
uint8_t Predict(const std::vector<uint8_t>& px, size_t i, size_t width) {
  // With left 100, up 110 and corner 105 the guess is 105. On the first row it comes down to the
  // left pixel, in the first column to the one above. Only pixels before `i` are used, which is
  // what lets Load undo the differences in a single forward pass.
  const bool hasLeft = i % width != 0, hasUp = i >= width;
  const int left = hasLeft ? px[i - 1] : 0, up = hasUp ? px[i - width] : 0;
  const int corner = hasLeft && hasUp ? px[i - width - 1] : 0;
  return static_cast<uint8_t>(std::clamp(left + up - corner, 0, 255));
}

bool Finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Maps one code point into 32..126. A newline would come out as '?', so FoldToAscii handles it
// before calling here.
int Fold(uint32_t cp) {
  if (cp >= 32 && cp <= 126) return static_cast<int>(cp);
  switch (cp) {
    case '\t': return ' ';
    case 0x00A0: return ' ';                              // no-break space
    case 0x2018: case 0x2019: case 0x2032: return '\'';   // curly single quotes, prime
    case 0x201C: case 0x201D: case 0x2033: return '"';
    case 0x2013: case 0x2014: case 0x2212: return '-';    // dashes, minus
    case 0x00D7: return 'x';                              // multiplication sign
    default: return '?';
  }
}

}  // namespace

std::vector<int> FoldToAscii(const std::string& s) {
  std::vector<int> out;
  // The input's byte count is enough: a sequence gives one entry, and the ellipsis gives three
  // from its three bytes.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c == '\n' ? '\n' : Fold(c));
      ++i;
      continue;
    }
    // The lead byte sets the length, and a stray continuation byte gets 1, which counts as invalid
    // below. Bytes E2 80 99 give 2, then 0x80, then 0x2019, which folds to a straight quote.
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uint32_t cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0Fu : c & 0x1Fu;
    // A sequence cut off by the end of the string is rejected here, before the loop reads its
    // missing bytes.
    bool valid = len > 1 && i + len <= s.size();
    for (int k = 1; valid && k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!valid) {
      out.push_back('?');
      ++i;  // resynchronise on the next byte
      continue;
    }
    if (cp == 0x2026) {  // ellipsis
      out.insert(out.end(), {'.', '.', '.'});
    } else {
      out.push_back(Fold(cp));
    }
    i += len;
  }
  return out;
}

bool FontAtlas::Build(const std::string& path) {
  built_ = false;
  pixels.clear();
#ifdef GAVEL_BAKED_FONT_ONLY
  LogL("render: '", path, "' is not a baked font atlas, the only kind this build reads; text will not be drawn");
  return false;
#else
  const std::string file = ReadFile(path);
  std::vector<unsigned char> ttf(file.begin(), file.end());
  stbtt_fontinfo info;
  // Index 0 picks the first font of a collection; a negative offset means the data is not a font.
  if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
      !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    LogL("render: cannot read font '", path, "'; text will not be drawn");
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kEmPx);
  scale_ = scale;
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent = asc * scale;
  // Descent lies below the baseline and is normally negative, which is why the line height
  // subtracts it.
  descent = desc * scale;
  lineGap = gap * scale;
  int x0, y0, x1, y1;
  capHeight = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? y1 * scale : ascent * 0.7f;

  struct Bitmap {
    unsigned char* data;
    int w, h;
  };
  // The bitmaps are held until all glyphs are packed, because the atlas height, and so the pixel
  // buffer, is known only then. The second loop copies and frees them.
  Bitmap bitmaps[kCount];
  // Shelf packing, one pixel of air between glyphs so linear filtering never bleeds.
  int penX = 1, penY = 1, shelf = 0;
  for (int i = 0; i < kCount; ++i) {
    int c = kFirst + i;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
    int w = 0, h = 0, xo = 0, yo = 0;
    bitmaps[i].data = stbtt_GetCodepointSDF(&info, scale, c, kPaddingPx, kOnEdge, kPerPx, &w, &h, &xo, &yo);
    bitmaps[i].w = w;
    bitmaps[i].h = h;
    GlyphUnits& u = units_[i];
    // stb gives the bitmap's top offset with y down, so it is negated: -29 becomes 29 above the
    // baseline. A glyph with no bitmap, such as the space, keeps its advance but takes no room.
    u = {static_cast<int16_t>(adv), static_cast<int16_t>(xo), static_cast<int16_t>(-yo), static_cast<uint16_t>(w),
         static_cast<uint16_t>(h), 0, 0, bitmaps[i].data != nullptr};
    if (!u.visible) continue;
    // The extra pixel keeps the right-hand column empty: a glyph 40 wide still fits at x = 983
    // (983 + 40 + 1 = 1024) and wraps from 984.
    if (penX + w + 1 > kAtlasWidthPx) {
      penX = 1;
      penY += shelf + 1;
      shelf = 0;
    }
    u.x = static_cast<uint16_t>(penX);
    u.y = static_cast<uint16_t>(penY);
    penX += w + 1;
    shelf = std::max(shelf, h);
  }
  width = kAtlasWidthPx;
  // Rounds up to a multiple of 4: penY 150 with a shelf of 40 needs 191 rows and gets 192.
  height = (penY + shelf + 1 + 3) & ~3;
  pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int i = 0; i < kCount; ++i) {
    SetGlyph(i, units_[i]);
    if (!bitmaps[i].data) continue;
    for (int row = 0; row < bitmaps[i].h; ++row)
      std::copy_n(bitmaps[i].data + row * bitmaps[i].w, bitmaps[i].w,
                  pixels.begin() + (units_[i].y + row) * width + units_[i].x);
    stbtt_FreeSDF(bitmaps[i].data, nullptr);
  }
  kern_.assign(static_cast<size_t>(kCount) * kCount, 0.f);
  kernUnits_.assign(static_cast<size_t>(kCount) * kCount, 0);
  if (info.kern || info.gpos) {
    for (int a = 0; a < kCount; ++a)
      for (int b = 0; b < kCount; ++b) {
        // The row is the left character and the column the right one. Without a kern or GPOS table
        // the cells stay zero.
        kernUnits_[a * kCount + b] = static_cast<int16_t>(stbtt_GetCodepointKernAdvance(&info, kFirst + a, kFirst + b));
        kern_[a * kCount + b] = kernUnits_[a * kCount + b] * scale;
      }
  }
  built_ = true;
  return true;
#endif
}

// Derives the scaled glyph from its record. scale_, width and height must already be set, since
// advances and texture coordinates come from them.
void FontAtlas::SetGlyph(int index, const GlyphUnits& u) {
  units_[index] = u;
  Glyph& g = glyphs_[index];
  g.advance = u.advance * scale_;
  g.topLeft = {static_cast<float>(u.left), static_cast<float>(u.top)};
  g.size = {static_cast<float>(u.w), static_cast<float>(u.h)};
  g.visible = u.visible;
  g.uvMin = g.uvMax = Vec2(0.f);
  if (!u.visible) return;
  // Row 0 of the atlas is the top of the texture (t = 0), so the glyph's
  // bottom edge has the larger t.
  g.uvMin = {u.x / float(width), (u.y + u.h) / float(height)};
  g.uvMax = {(u.x + u.w) / float(width), u.y / float(height)};
}

void FontAtlas::KeepOnly(std::string_view keep) {
  for (int i = 0; i < kCount; ++i) {
    const int c = kFirst + i;
    if (c == ' ' || keep.find(static_cast<char>(c)) != std::string_view::npos) continue;
    const GlyphUnits& u = units_[i];
    // The pixels may have been dropped after upload; then only the records and kerning are
    // blanked.
    if (u.visible && pixels.size() == static_cast<size_t>(width) * height) {
      for (int y = u.y; y < u.y + u.h; ++y) std::fill_n(pixels.begin() + y * width + u.x, u.w, uint8_t{0});
    }
    GlyphUnits blank;
    // Taken before SetGlyph overwrites the record that `u` refers to.
    blank.advance = u.advance;
    SetGlyph(i, blank);
    for (int o = 0; o < kCount && !kern_.empty(); ++o) {
      // Clears the glyph's row and its column, so pairs with it on either side are gone.
      kern_[i * kCount + o] = kern_[o * kCount + i] = 0.f;
      kernUnits_[i * kCount + o] = kernUnits_[o * kCount + i] = 0;
    }
  }
}

bool FontAtlas::Save(const std::string& path) const {
  if (!built_ || pixels.size() != static_cast<size_t>(width) * height) return false;
  Writer w;
  w.bytes.append(kAtlasTag, sizeof kAtlasTag);
  for (int32_t v : {kFirst, kLast, width, height}) w.Put(v);
  for (float v : {scale_, ascent, descent, lineGap, capHeight}) w.Put(v);
  for (const GlyphUnits& u : units_) {
    for (int16_t v : {u.advance, u.left, u.top}) w.Put(v);
    for (uint16_t v : {u.w, u.h, u.x, u.y}) w.Put(v);
    w.Put(static_cast<uint8_t>(u.visible));
  }
  // Pairs gather in their own string because their count goes first. Each takes four bytes: two
  // one-byte indices, which 95 glyphs fit, and the value.
  std::string pairs;
  uint32_t count = 0;
  for (int a = 0; a < kCount; ++a)
    for (int b = 0; b < kCount; ++b)
      if (int16_t k = kernUnits_.empty() ? int16_t{0} : kernUnits_[a * kCount + b]; k != 0) {
        Writer p;
        p.Put(static_cast<uint8_t>(a));
        p.Put(static_cast<uint8_t>(b));
        p.Put(k);
        pairs += p.bytes;
        ++count;
      }
  w.Put(count);
  w.bytes += pairs;
  const size_t start = w.bytes.size();
  w.bytes.resize(start + pixels.size());
  // The difference wraps at 256: pixel 3 guessed as 10 is stored as 249, and Load gets 249 + 10 =
  // 259, which wraps back to 3.
  for (size_t i = 0; i < pixels.size(); ++i)
    w.bytes[start + i] = static_cast<char>(pixels[i] - Predict(pixels, i, static_cast<size_t>(width)));
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(w.bytes.data(), 1, w.bytes.size(), out) == w.bytes.size();
  // Closing flushes buffered bytes and can fail by itself, so its result counts too. It comes
  // first in the test so the file is closed even after a short write.
  return std::fclose(out) == 0 && written;
}

// Everything is parsed into locals and checked before the metrics, glyphs and kerning are
// replaced.
bool FontAtlas::Load(const std::string& path) {
  built_ = false;
  pixels.clear();
  const std::string bytes = ReadFile(path);
  auto fail = [&](const char* why) {
    LogL("render: font atlas '", path, "' ", why, "; text will not be drawn");
    pixels.clear();
    return false;
  };
  if (bytes.size() < sizeof kAtlasTag || std::memcmp(bytes.data(), kAtlasTag, sizeof kAtlasTag) != 0)
    return fail(bytes.empty() ? "cannot be read" : "is not a baked atlas of this version");
  Reader r{bytes, sizeof kAtlasTag};
  int32_t first = 0, last = 0, w = 0, h = 0;
  if (!r.Get(&first) || !r.Get(&last) || !r.Get(&w) || !r.Get(&h)) return fail("is cut short");
  if (first != kFirst || last != kLast || w <= 0 || h <= 0 || w > kMaxAtlasSidePx || h > kMaxAtlasSidePx)
    return fail("has another glyph range or an impossible size");
  float metrics[5];  // scale, ascent, descent, line gap, cap height
  for (float& m : metrics)
    if (!r.Get(&m)) return fail("is cut short");
  GlyphUnits units[kCount];
  for (GlyphUnits& u : units) {
    uint8_t visible = 0;
    if (!r.Get(&u.advance) || !r.Get(&u.left) || !r.Get(&u.top) || !r.Get(&u.w) || !r.Get(&u.h) || !r.Get(&u.x) ||
        !r.Get(&u.y) || !r.Get(&visible))
      return fail("is cut short");
    u.visible = visible != 0;
    // The sums are made as int, so two large 16-bit values cannot wrap past the test. Hidden
    // glyphs are let through because their rectangle is not used.
    if (u.visible && (u.x + u.w > w || u.y + u.h > h)) return fail("has a damaged glyph");
  }
  uint32_t pairs = 0;
  if (!r.Get(&pairs) || pairs > static_cast<uint32_t>(kCount * kCount)) return fail("has a damaged kerning table");
  std::vector<int16_t> kernUnits(static_cast<size_t>(kCount) * kCount, 0);
  for (uint32_t i = 0; i < pairs; ++i) {
    uint8_t a = 0, b = 0;
    int16_t k = 0;
    if (!r.Get(&a) || !r.Get(&b) || !r.Get(&k)) return fail("is cut short");
    if (a >= kCount || b >= kCount) return fail("has a damaged kerning table");
    kernUnits[a * kCount + b] = k;
  }
  const size_t size = static_cast<size_t>(w) * h;
  // The pixels must fill the rest of the file exactly; a missing or an extra byte is refused.
  if (bytes.size() - r.at != size) return fail("has the wrong number of pixels");
  if (!Finite({metrics[0], metrics[1], metrics[2], metrics[3], metrics[4]}) || !(metrics[0] > 0.f))
    return fail("has damaged metrics");
  pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
  // Runs forward in place: the neighbours Predict reads are already restored when their turn
  // comes.
  for (size_t i = 0; i < size; ++i)
    pixels[i] = static_cast<uint8_t>(pixels[i] + Predict(pixels, i, static_cast<size_t>(w)));
  width = w;
  height = h;
  scale_ = metrics[0];
  ascent = metrics[1];
  descent = metrics[2];
  lineGap = metrics[3];
  capHeight = metrics[4];
  for (int i = 0; i < kCount; ++i) SetGlyph(i, units[i]);
  kernUnits_ = std::move(kernUnits);
  kern_.resize(kernUnits_.size());
  // Multiplies the same whole units by the same scale as Build, so the kerning matches the built
  // atlas.
  for (size_t i = 0; i < kern_.size(); ++i) kern_[i] = kernUnits_[i] * scale_;
  built_ = true;
  return true;
}

// Reads just the tag to choose. An unreadable file has none and goes to Build, which logs the
// failure.
bool FontAtlas::Open(const std::string& path) {
  const std::string tag = ReadFile(path, sizeof kAtlasTag);
  return tag.size() == sizeof kAtlasTag && std::memcmp(tag.data(), kAtlasTag, sizeof kAtlasTag) == 0 ? Load(path)
                                                                                                    : Build(path);
}

const Glyph& FontAtlas::glyph(int c) const {
  if (c < kFirst || c > kLast) c = '?';
  return glyphs_[c - kFirst];
}

float FontAtlas::Kern(int a, int b) const {
  if (kern_.empty() || a < kFirst || a > kLast || b < kFirst || b > kLast) return 0.f;
  return kern_[(a - kFirst) * kCount + (b - kFirst)];
}

void LayoutText(const FontAtlas& font, const std::string& text, float fontSize, Align align,
                std::vector<GlyphQuad>& out) {
  out.clear();
  if (!font.ok() || fontSize <= 0.f || text.empty()) return;
  const float k = fontSize / FontAtlas::kEmPx;  // local units per atlas pixel
  std::vector<int> cps = FoldToAscii(text);
  int lines = 1 + static_cast<int>(std::count(cps.begin(), cps.end(), '\n'));
  float lineHeight = (font.ascent - font.descent + font.lineGap) * k;
  float cap = font.capHeight * k;
  // Centres the span from the first line's cap top to the last baseline. With cap 20, line height
  // 30 and three lines the first baseline is (60 + 20) / 2 - 20 = 20, so the block runs from 40
  // down to -40.
  float baseline = ((lines - 1) * lineHeight + cap) * 0.5f - cap;

  size_t begin = 0;
  // `<=` lets a trailing newline give its empty last line, in step with the `lines` count; `begin
  // = end + 1` then passes the size and ends the loop.
  while (begin <= cps.size()) {
    size_t end = begin;
    while (end < cps.size() && cps[end] != '\n') ++end;
    // Measured with the same advances and kerning as the placing loop below, and both must change
    // together or centred and right-aligned lines drift.
    float width = 0.f;
    for (size_t i = begin; i < end; ++i) {
      width += font.glyph(cps[i]).advance * k;
      if (i + 1 < end) width += font.Kern(cps[i], cps[i + 1]) * k;
    }
    float x = align == Align::Left ? 0.f : align == Align::Center ? -width * 0.5f : -width;
    for (size_t i = begin; i < end; ++i) {
      const Glyph& g = font.glyph(cps[i]);
      if (g.visible) {
        Vec2 tl{x + g.topLeft.x * k, baseline + g.topLeft.y * k};
        out.push_back({{tl.x, tl.y - g.size.y * k}, {tl.x + g.size.x * k, tl.y}, g.uvMin, g.uvMax});
      }
      // Hidden glyphs move the pen too, so spaces and blanked glyphs keep their width.
      x += g.advance * k;
      if (i + 1 < end) x += font.Kern(cps[i], cps[i + 1]) * k;
    }
    baseline -= lineHeight;
    begin = end + 1;
  }
}

}  // namespace eng::render
