#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

// The web build ships only the baked atlas, so it leaves the font renderer out.
#ifndef GAVEL_BAKED_FONT_ONLY
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#endif

#include "engine/context.h"

namespace eng::render {
namespace {

constexpr int kCount = FontAtlas::kLast - FontAtlas::kFirst + 1;
[[maybe_unused]] constexpr int kAtlasWidthPx = 1024;  // only the baker lays glyphs out
// A baked atlas: this tag, the range and size, the metrics, the glyphs, the
// kerning pairs that are not zero, then the pixels, each stored as its
// difference from the one above (the field's smooth ramps then compress to
// little when the site is gzipped). Host byte order: the bake runs on the
// same little-endian machines as the game and the browser.
constexpr char kAtlasTag[8] = {'G', 'V', 'F', 'O', 'N', 'T', '0', '3'};
constexpr int kMaxAtlasSidePx = 4096;

struct Writer {
  std::string bytes;
  template <class T>
  void Put(const T& v) {
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
};

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  template <class T>
  bool Get(T* v) {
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
  if (std::ferror(f)) bytes.clear();
  std::fclose(f);
  return bytes;
}

bool Finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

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
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c == '\n' ? '\n' : Fold(c));
      ++i;
      continue;
    }
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uint32_t cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0Fu : c & 0x1Fu;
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
  if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
      !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    LogL("render: cannot read font '", path, "'; text will not be drawn");
    return false;
  }
  float scale = stbtt_ScaleForPixelHeight(&info, kEmPx);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent = asc * scale;
  descent = desc * scale;
  lineGap = gap * scale;
  int x0, y0, x1, y1;
  capHeight = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? y1 * scale : ascent * 0.7f;

  struct Bitmap {
    unsigned char* data;
    int w, h;
  };
  Bitmap bitmaps[kCount];
  // Shelf packing, one pixel of air between glyphs so linear filtering never bleeds.
  int penX = 1, penY = 1, shelf = 0;
  int pos[kCount][2];
  for (int i = 0; i < kCount; ++i) {
    int c = kFirst + i;
    Glyph& g = glyphs_[i];
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
    g.advance = adv * scale;
    int w = 0, h = 0, xo = 0, yo = 0;
    bitmaps[i].data = stbtt_GetCodepointSDF(&info, scale, c, kPaddingPx, kOnEdge, kPerPx, &w, &h, &xo, &yo);
    bitmaps[i].w = w;
    bitmaps[i].h = h;
    g.visible = bitmaps[i].data != nullptr;
    g.topLeft = {static_cast<float>(xo), static_cast<float>(-yo)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    if (!g.visible) continue;
    if (penX + w + 1 > kAtlasWidthPx) {
      penX = 1;
      penY += shelf + 1;
      shelf = 0;
    }
    pos[i][0] = penX;
    pos[i][1] = penY;
    penX += w + 1;
    shelf = std::max(shelf, h);
  }
  width = kAtlasWidthPx;
  height = (penY + shelf + 1 + 3) & ~3;
  pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int i = 0; i < kCount; ++i) {
    if (!bitmaps[i].data) continue;
    for (int row = 0; row < bitmaps[i].h; ++row)
      std::copy_n(bitmaps[i].data + row * bitmaps[i].w, bitmaps[i].w,
                  pixels.begin() + (pos[i][1] + row) * width + pos[i][0]);
    Glyph& g = glyphs_[i];
    // Row 0 of the atlas is the top of the texture (t = 0), so the glyph's
    // bottom edge has the larger t.
    g.uvMin = {pos[i][0] / float(width), (pos[i][1] + bitmaps[i].h) / float(height)};
    g.uvMax = {(pos[i][0] + bitmaps[i].w) / float(width), pos[i][1] / float(height)};
    stbtt_FreeSDF(bitmaps[i].data, nullptr);
  }
  kern_.assign(static_cast<size_t>(kCount) * kCount, 0.f);
  if (info.kern || info.gpos) {
    for (int a = 0; a < kCount; ++a)
      for (int b = 0; b < kCount; ++b)
        kern_[a * kCount + b] = stbtt_GetCodepointKernAdvance(&info, kFirst + a, kFirst + b) * scale;
  }
  built_ = true;
  return true;
#endif
}

bool FontAtlas::Save(const std::string& path) const {
  if (!built_ || pixels.size() != static_cast<size_t>(width) * height) return false;
  Writer w;
  w.bytes.append(kAtlasTag, sizeof kAtlasTag);
  for (int32_t v : {kFirst, kLast, width, height}) w.Put(v);
  for (float v : {ascent, descent, lineGap, capHeight}) w.Put(v);
  for (const Glyph& g : glyphs_) {
    for (float v : {g.advance, g.topLeft.x, g.topLeft.y, g.size.x, g.size.y, g.uvMin.x, g.uvMin.y, g.uvMax.x,
                    g.uvMax.y})
      w.Put(v);
    w.Put(static_cast<uint8_t>(g.visible));
  }
  std::string pairs;
  uint32_t count = 0;
  for (int a = 0; a < kCount; ++a)
    for (int b = 0; b < kCount; ++b)
      if (float k = kern_.empty() ? 0.f : kern_[a * kCount + b]; k != 0.f) {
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
  w.bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  for (size_t i = pixels.size(); i-- > static_cast<size_t>(width);)
    w.bytes[start + i] = static_cast<char>(pixels[i] - pixels[i - width]);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(w.bytes.data(), 1, w.bytes.size(), out) == w.bytes.size();
  return std::fclose(out) == 0 && written;
}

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
  float metrics[4];
  for (float& m : metrics)
    if (!r.Get(&m)) return fail("is cut short");
  Glyph glyphs[kCount];
  for (Glyph& g : glyphs) {
    float v[9];
    uint8_t visible = 0;
    for (float& f : v)
      if (!r.Get(&f)) return fail("is cut short");
    if (!r.Get(&visible)) return fail("is cut short");
    g = {v[0], {v[1], v[2]}, {v[3], v[4]}, {v[5], v[6]}, {v[7], v[8]}, visible != 0};
    if (!Finite({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}) || v[3] < 0.f || v[4] < 0.f)
      return fail("has a damaged glyph");
  }
  uint32_t pairs = 0;
  if (!r.Get(&pairs) || pairs > static_cast<uint32_t>(kCount * kCount)) return fail("has a damaged kerning table");
  std::vector<float> kern(static_cast<size_t>(kCount) * kCount, 0.f);
  for (uint32_t i = 0; i < pairs; ++i) {
    uint8_t a = 0, b = 0;
    float k = 0.f;
    if (!r.Get(&a) || !r.Get(&b) || !r.Get(&k)) return fail("is cut short");
    if (a >= kCount || b >= kCount || !std::isfinite(k)) return fail("has a damaged kerning table");
    kern[a * kCount + b] = k;
  }
  const size_t size = static_cast<size_t>(w) * h;
  if (bytes.size() - r.at != size) return fail("has the wrong number of pixels");
  if (!Finite({metrics[0], metrics[1], metrics[2], metrics[3]})) return fail("has damaged metrics");
  pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
  for (size_t i = static_cast<size_t>(w); i < size; ++i) pixels[i] = static_cast<uint8_t>(pixels[i] + pixels[i - w]);
  width = w;
  height = h;
  ascent = metrics[0];
  descent = metrics[1];
  lineGap = metrics[2];
  capHeight = metrics[3];
  std::copy(std::begin(glyphs), std::end(glyphs), glyphs_);
  kern_ = std::move(kern);
  built_ = true;
  return true;
}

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
  float baseline = ((lines - 1) * lineHeight + cap) * 0.5f - cap;

  size_t begin = 0;
  while (begin <= cps.size()) {
    size_t end = begin;
    while (end < cps.size() && cps[end] != '\n') ++end;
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
      x += g.advance * k;
      if (i + 1 < end) x += font.Kern(cps[i], cps[i + 1]) * k;
    }
    baseline -= lineHeight;
    begin = end + 1;
  }
}

}  // namespace eng::render
