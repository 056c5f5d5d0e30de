// The renderer's GL-free parts: the letter-box table, text layout, the
// particle paths the renderer draws and the window's choice of MSAA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/msaa.h"
#include "engine/render/particles.h"
#include "engine/render/viewport.h"

using namespace eng;
using namespace eng::render;

TEST(FitPortrait, FillsPhoneShapesAndLetterBoxesTheRest) {
  struct Case {
    int fbW, fbH;
    float ratio;
    int x, y, w, h;
    Vec2 logical;
  } cases[] = {
      {1080, 1920, 3.f, 0, 0, 1080, 1920, {360.f, 640.f}},   // 9:16 exactly
      {1170, 2532, 3.f, 0, 0, 1170, 2532, {390.f, 844.f}},   // 9:19.5
      {1080, 2520, 2.f, 0, 0, 1080, 2520, {540.f, 1260.f}},  // 9:21 exactly
      {1920, 1080, 1.f, 656, 0, 608, 1080, {608.f, 1080.f}}, // landscape: centred 9:16
      {1000, 1000, 2.f, 218, 0, 563, 1000, {281.5f, 500.f}}, // square
      {900, 3000, 1.f, 0, 450, 900, 2100, {900.f, 2100.f}},  // taller than 9:21: centred 9:21
      {780, 1688, 0.f, 0, 0, 780, 1688, {780.f, 1688.f}},    // unusable ratio counts as 1
  };
  for (const Case& c : cases) {
    Vec2 logical{-1.f};
    Viewport vp = FitPortrait(c.fbW, c.fbH, c.ratio, &logical);
    SCOPED_TRACE(testing::Message() << c.fbW << "x" << c.fbH);
    EXPECT_EQ(vp.fbWidth, c.fbW);
    EXPECT_EQ(vp.fbHeight, c.fbH);
    EXPECT_EQ(vp.x, c.x);
    EXPECT_EQ(vp.y, c.y);
    EXPECT_EQ(vp.w, c.w);
    EXPECT_EQ(vp.h, c.h);
    EXPECT_NEAR(logical.x, c.logical.x, 1e-3f);
    EXPECT_NEAR(logical.y, c.logical.y, 1e-3f);
  }
}

TEST(FitPortrait, MinimisedWindowGivesAnEmptyAreaAndKeepsTheLogicalSize) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 800}, {800, 0}, {-5, 100}}) {
    Vec2 logical{390.f, 844.f};
    Viewport vp = FitPortrait(w, h, 2.f, &logical);
    EXPECT_TRUE(vp.empty());
    EXPECT_EQ(logical, Vec2(390.f, 844.f));
  }
}

class Layout : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new FontAtlas;
    ASSERT_TRUE(font_->Build(GAVEL_FONT));
  }
  static void TearDownTestSuite() { delete font_; }
  static std::vector<GlyphQuad> Lay(const std::string& s, float size, Align a) {
    std::vector<GlyphQuad> q;
    LayoutText(*font_, s, size, a, q);
    return q;
  }
  static FontAtlas* font_;
};
FontAtlas* Layout::font_ = nullptr;

TEST_F(Layout, AlignmentShiftsTheLineByItsWidth) {
  auto left = Lay("Objection!", 32.f, Align::Left);
  auto centre = Lay("Objection!", 32.f, Align::Center);
  auto right = Lay("Objection!", 32.f, Align::Right);
  ASSERT_EQ(left.size(), 10u);
  ASSERT_EQ(centre.size(), left.size());
  ASSERT_EQ(right.size(), left.size());
  float halfWidth = left[0].min.x - centre[0].min.x;
  EXPECT_GT(halfWidth, 32.f);  // ten glyphs of a 32 px font are wider than 64 px
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(left[i].min.x - centre[i].min.x, halfWidth, 1e-3f);
    EXPECT_NEAR(left[i].min.x - right[i].min.x, 2.f * halfWidth, 1e-3f);
    EXPECT_EQ(left[i].min.y, right[i].min.y);
  }
  // The pen advances left to right and the glyphs keep their order.
  for (size_t i = 1; i < left.size(); ++i) EXPECT_GT(left[i].min.x, left[i - 1].min.x);
}

TEST_F(Layout, CapitalsSitCentredAndLinesStackDownward) {
  const float size = 40.f, pad = FontAtlas::kPaddingPx * size / FontAtlas::kEmPx, slack = size / FontAtlas::kEmPx;
  auto one = Lay("H", size, Align::Center);
  ASSERT_EQ(one.size(), 1u);
  // The glyph's ink (quad minus the field's padding) spans the cap height around y = 0.
  EXPECT_NEAR(one[0].min.y + pad, -(one[0].max.y - pad), 2.f * slack);
  EXPECT_NEAR(one[0].min.x + one[0].max.x, 0.f, 2.f * slack);

  auto two = Lay("H\nH", size, Align::Center);
  ASSERT_EQ(two.size(), 2u);
  float line = two[0].min.y - two[1].min.y;
  EXPECT_GT(line, size * 0.9f);
  EXPECT_NEAR(two[0].min.y + two[1].min.y, 2.f * one[0].min.y, 1e-3f);  // the block is centred
  EXPECT_EQ(two[0].min.x, two[1].min.x);
}

// Quads of `text` in two atlases are the same, glyph for glyph.
void ExpectSameLayout(const FontAtlas& a, const FontAtlas& b, const char* text) {
  std::vector<GlyphQuad> qa, qb;
  LayoutText(a, text, 37.f, Align::Center, qa);
  LayoutText(b, text, 37.f, Align::Center, qb);
  ASSERT_EQ(qa.size(), qb.size()) << text;
  for (size_t i = 0; i < qa.size(); ++i) {
    EXPECT_EQ(qa[i].min, qb[i].min) << text;
    EXPECT_EQ(qa[i].max, qb[i].max) << text;
    EXPECT_EQ(qa[i].uvMin, qb[i].uvMin) << text;
    EXPECT_EQ(qa[i].uvMax, qb[i].uvMax) << text;
  }
}

// The pixels of one glyph's place in the atlas, row by row.
std::vector<uint8_t> GlyphPixels(const FontAtlas& f, const Glyph& g) {
  std::vector<uint8_t> out;
  const int x0 = static_cast<int>(std::lround(g.uvMin.x * f.width));
  const int y0 = static_cast<int>(std::lround(g.uvMax.y * f.height));
  for (int y = y0; y < y0 + static_cast<int>(g.size.y); ++y)
    out.insert(out.end(), f.pixels.begin() + y * f.width + x0, f.pixels.begin() + y * f.width + x0 + static_cast<int>(g.size.x));
  return out;
}

// The bake keeps the glyphs the game's texts use: those lay out and look
// exactly as built from the font; every other one is blank.
TEST_F(Layout, TheBakedAtlasLaysOutLikeTheOneBuiltFromTheFont) {
  FontAtlas baked;
  ASSERT_TRUE(baked.Open(GAVEL_FONT_ATLAS));
  EXPECT_EQ(baked.width, font_->width);
  EXPECT_EQ(baked.height, font_->height);
  for (const char* text : {"Objection!", "AVATAR Toy 42\nWAVE", "?"}) ExpectSameLayout(baked, *font_, text);
  size_t inked = 0;
  for (int c = FontAtlas::kFirst; c <= FontAtlas::kLast; ++c) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    EXPECT_EQ(baked.glyph(c).advance, font_->glyph(c).advance);
    if (!baked.glyph(c).visible) continue;
    EXPECT_TRUE(GlyphPixels(baked, baked.glyph(c)) == GlyphPixels(*font_, font_->glyph(c)));
    inked += GlyphPixels(baked, baked.glyph(c)).size();
  }
  // Nothing outside the kept glyphs: the blanked ones left no ink behind.
  EXPECT_LE(static_cast<size_t>(std::count_if(baked.pixels.begin(), baked.pixels.end(), [](uint8_t p) { return p != 0; })), inked);
}

// KeepOnly, Save and Load: the kept glyphs come back pixel for pixel and lay
// out as before (kerning included); the others draw nothing, keep their
// advance and lose their kerning.
TEST_F(Layout, KeptGlyphsSurviveTheBakeAndTheRestAreBlank) {
  FontAtlas kept = *font_;
  kept.KeepOnly("ATVWa");
  const std::string path = testing::TempDir() + "kept.atlas";
  ASSERT_TRUE(kept.Save(path));
  FontAtlas loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_TRUE(loaded.pixels == kept.pixels);
  ExpectSameLayout(loaded, *font_, "AVATA WAVA");
  ASSERT_NE(font_->Kern('A', 'V'), 0.f);
  EXPECT_EQ(loaded.Kern('A', 'V'), font_->Kern('A', 'V'));
  ExpectSameLayout(loaded, *font_, "A VAT");
  for (int c : {'R', 'B', 'v', '%'}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    EXPECT_FALSE(loaded.glyph(c).visible);
    EXPECT_EQ(loaded.glyph(c).advance, font_->glyph(c).advance);
    const std::vector<uint8_t> where = GlyphPixels(loaded, font_->glyph(c));  // its place in the full atlas
    ASSERT_FALSE(where.empty());
    EXPECT_TRUE(std::all_of(where.begin(), where.end(), [](uint8_t p) { return p == 0; }));
  }
  std::vector<GlyphQuad> q;
  LayoutText(loaded, "AR", 37.f, Align::Left, q);
  EXPECT_EQ(q.size(), 1u);
  EXPECT_EQ(loaded.Kern('A', 'R'), 0.f);
  EXPECT_TRUE(loaded.glyph(' ').advance > 0.f);
}

// A damaged or foreign file leaves the atlas empty (no text drawn) and says
// why; nothing half-read is kept.
TEST(FontAtlasFile, DamagedFilesAreRefusedWithALogLine) {
  std::ifstream in(GAVEL_FONT_ATLAS, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 1000u);
  std::string otherTag = good, formerSize = good, badRange = good, hugeKerning = good, outside = good;
  otherTag[7] = '9';
  formerSize[7] = '2';  // baked at 64 pixels to the em: its glyphs would come out twice too big
  badRange[8] = 0;  // the first code point
  // After the tag, range and size (8 + 4 * 4), scale and metrics (5 * 4), 15 bytes a glyph.
  const size_t glyphs = 8 + 4 * 4 + 5 * 4, glyphBytes = 15;
  hugeKerning.replace(glyphs + 95 * glyphBytes, 4, "\xff\xff\xff\x7f");
  outside.replace(glyphs + ('A' - 32) * glyphBytes + 10, 2, "\xff\x7f");  // A's left edge past the atlas
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "cannot be read"},
      {"other version", otherTag, "is not a baked atlas"},
      {"baked at the former size", formerSize, "is not a baked atlas"},
      {"cut in the header", good.substr(0, 20), "is cut short"},
      {"cut in the pixels", good.substr(0, good.size() - 10), "wrong number of pixels"},
      {"one byte too many", good + "x", "wrong number of pixels"},
      {"another glyph range", badRange, "another glyph range"},
      {"kerning count past the table", hugeKerning, "damaged kerning"},
      {"a glyph outside the atlas", outside, "damaged glyph"},
  };
  const std::string path = testing::TempDir() + "damaged.atlas";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    FontAtlas atlas;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atlas.Load(path));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_FALSE(atlas.ok());
    EXPECT_TRUE(atlas.pixels.empty());
  }
  FontAtlas missing;
  EXPECT_FALSE(missing.Load("/nonexistent/gavel-font.atlas"));
  FontAtlas viaOpen;  // Open tells a baked atlas from a font file
  EXPECT_TRUE(viaOpen.Open(GAVEL_FONT));
  EXPECT_TRUE(viaOpen.Open(GAVEL_FONT_ATLAS));
}

TEST_F(Layout, NothingToDrawGivesNoQuads) {
  EXPECT_TRUE(Lay("", 32.f, Align::Center).empty());
  EXPECT_TRUE(Lay("   ", 32.f, Align::Center).empty());
  EXPECT_TRUE(Lay("Hi", 0.f, Align::Center).empty());
  EXPECT_TRUE(Lay("Hi", -4.f, Align::Center).empty());
  FontAtlas none;
  EXPECT_FALSE(none.Build("/nonexistent/font.ttf"));
  std::vector<GlyphQuad> q;
  LayoutText(none, "Hi", 32.f, Align::Center, q);
  EXPECT_TRUE(q.empty());
}

TEST(FoldToAscii, KeepsAsciiFoldsTypographyAndReplacesTheRest) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Day 3: 12:30", "Day 3: 12:30"},
      {"It\xE2\x80\x99s \xE2\x80\x9C" "fine\xE2\x80\x9D", "It's \"fine\""},
      {"Wait\xE2\x80\xA6", "Wait..."},
      {"caf\xC3\xA9", "caf?"},
      {"\xF0\x9F\x98\x80!", "?!"},            // emoji: one '?' for the whole code point
      {"bad \xC3 byte", "bad ? byte"},         // broken sequence resynchronises
      {"cut \xE2\x80", "cut ??"},              // truncated at the end: no read past it
      {"two\nlines\ttab", "two\nlines tab"},
  };
  for (const Case& c : cases) {
    std::vector<int> cps = FoldToAscii(c.in);
    EXPECT_EQ(std::string(cps.begin(), cps.end()), c.out) << c.in;
  }
}

TEST(Particles, PathsDependOnlyOnSeedIndexAndTime) {
  ParticleBurst a, b;
  a.seed = b.seed = 5;
  a.Play();
  b.Play();
  a.Advance(0.1f);
  b.Advance(0.05f);
  b.Advance(0.05f);
  Particle pa, pb;
  int visible = 0;
  for (int i = 0; i < a.count; ++i) {
    bool va = EvaluateParticle(a, i, false, &pa), vb = EvaluateParticle(b, i, false, &pb);
    ASSERT_EQ(va, vb);
    if (!va) continue;
    ++visible;
    EXPECT_NEAR(glm::distance(pa.offset, pb.offset), 0.f, 1e-5f);
    EXPECT_GT(pa.offset.y, -1.f);
  }
  EXPECT_EQ(visible, a.count);  // 0.1 s is well inside every particle's life

  ParticleBurst other = a;
  other.seed = 6;
  ASSERT_TRUE(EvaluateParticle(other, 0, false, &pb));
  ASSERT_TRUE(EvaluateParticle(a, 0, false, &pa));
  EXPECT_GT(glm::distance(pa.offset, pb.offset), 1e-4f);

  ASSERT_TRUE(EvaluateParticle(a, 3, true, &pa));
  EXPECT_EQ(pa.offset.z, 0.f);  // screen-space bursts stay in the canvas plane
  EXPECT_FALSE(EvaluateParticle(a, -1, false, &pa));
  EXPECT_FALSE(EvaluateParticle(a, a.count, false, &pa));
}

TEST(Particles, FadeOutAndVanishWhenTheBurstEnds) {
  ParticleBurst burst;
  burst.lifetime = 1.f;
  Particle p;
  EXPECT_FALSE(EvaluateParticle(burst, 0, false, &p));  // never played
  burst.Play();
  ASSERT_TRUE(EvaluateParticle(burst, 0, false, &p));
  float fresh = p.color.w;
  burst.Advance(0.55f);
  if (EvaluateParticle(burst, 0, false, &p)) {
    EXPECT_LE(p.color.w, fresh);
  }
  burst.Advance(0.5f);  // past the lifetime: the burst stops
  for (int i = 0; i < burst.count; ++i) EXPECT_FALSE(EvaluateParticle(burst, i, false, &p));
}

TEST(Msaa, OffOnSoftwareRasterisersOnOnGpusAndThePlayersChoiceWins) {
  struct Case {
    int requested;
    const char* renderer;
    int samples;
  } cases[] = {
      {-1, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {-1, "softpipe", 0},
      {-1, "Google SwiftShader", 0},
      {-1, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 0},
      {-1, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kHardwareMsaaSamples},
      {-1, "Adreno (TM) 610", kHardwareMsaaSamples},
      {-1, "", kHardwareMsaaSamples},  // unknown: assume a GPU
      {2, "llvmpipe (LLVM 15.0.6, 256 bits)", 2},
      {0, "Mali-G52", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MsaaSamples(c.requested, c.renderer), c.samples) << c.renderer;
}

TEST(Msaa, SoftwareRasterisersDrawSmallWindowsOnTheCallingThread) {
  const struct {
    long pixels;
    int threads;
  } sizes[] = {{390 * 844, 0}, {kPixelsPerRasterThread, 0}, {kPixelsPerRasterThread + 1, 2}, {1920 * 1080, 6}, {7680 * 4320, 8}};
  for (const auto& c : sizes) EXPECT_EQ(SoftwareRasterThreads(c.pixels), c.threads) << c.pixels;
  const struct {
    const char* renderer;
    bool reads;
  } renderers[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Google SwiftShader", false},
                   {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"", false}};
  for (const auto& c : renderers) EXPECT_EQ(ReadsRasterThreadCount(c.renderer), c.reads) << c.renderer;
}
