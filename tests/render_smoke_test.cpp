// The real scene rendered through the surfaceless offscreen path: the title
// state and the first hearing must show the HUD's amber progress dot where
// the dot is, drawn text, and a 3D room behind the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/font_atlas.h"
#include "engine/render/offscreen.h"
#include "engine/render/ui_batch.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "engine/ui.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/touch_layer.h"
#include "driver/autoplay.h"
#include "scene/courtroom_scene.h"
#include "support/game_driver.h"
#include "support/test_app.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"
#include "ui/round_complete.h"

namespace {

constexpr int kW = 390, kH = 844;

struct Frame {
  std::vector<uint8_t> rgba;
  eng::Color At(eng::Vec2 logical) const {  // logical pixels, y up
    const int x = std::clamp(static_cast<int>(logical.x), 0, kW - 1);
    const int y = std::clamp(kH - 1 - static_cast<int>(logical.y), 0, kH - 1);
    const uint8_t* p = &rgba[(y * kW + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
  }
  int DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < rgba.size(); i += 4 * 7) seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
  }
  // The middle of the white ink within `radius` of `centre`, by its leftmost
  // and rightmost pixels (-1 when there is none).
  float WhiteInkMiddleX(eng::Vec2 centre, float radius) const {
    int lo = kW, hi = -1;
    for (int y = int(centre.y - radius); y <= int(centre.y + radius); ++y)
      for (int x = int(centre.x - radius); x <= int(centre.x + radius); ++x) {
        const eng::Vec2 p(x + 0.5f, y + 0.5f);
        const eng::Color c = At(p);
        if (glm::length(p - centre) < radius && std::min({c.r, c.g, c.b}) > 0.85f)
          lo = std::min(lo, x), hi = std::max(hi, x);
      }
    return lo <= hi ? (lo + hi + 1) * 0.5f : -1.f;
  }
  // Share of pixels inside r that are near colour c.
  float Share(const eng::Rect& r, eng::Color c, float tol = 0.12f) const {
    int hits = 0, all = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        const eng::Color p = At({x + 0.5f, y + 0.5f});
        ++all;
        if (std::abs(p.r - c.r) < tol && std::abs(p.g - c.g) < tol && std::abs(p.b - c.b) < tol) ++hits;
      }
    return all ? float(hits) / float(all) : 0.f;
  }
};

struct RenderSmoke : ::testing::Test {
  eng::render::Offscreen gl;
  test::TestApp game;
  eng::render::Renderer renderer;
  eng::render::Viewport vp;
  MainUI* ui = nullptr;
  Core* core = nullptr;

  void SetUp() override {
    if (!gl.Create(kW, kH)) GTEST_SKIP() << "no EGL surfaceless context here";
    BuildCourtroomScene(game.app());
    eng::Vec2 logical;
    vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
    game.app().SetScreenSize(logical);
    ASSERT_TRUE(renderer.Init("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    core = game.scene().FindRoot("GameController")->GetComponent<Core>();
    game.Frame();
    ui = core->mainUI;
  }
  Frame Draw() {
    gl.Bind();
    renderer.Draw(game.ctx(), vp);
    return {gl.ReadPixels()};
  }
  void ExpectAmberDot(const Frame& f, int i) {
    const eng::Rect r = eng::ScreenRect(ui->dots[i]->object(), ui->dots[i]->size * 0.3f);
    EXPECT_GT(f.Share(r, {1.f, 0xBD / 255.f, 0.f, 1.f}), 0.8f) << "dot " << i << " is amber";
  }
};

TEST_F(RenderSmoke, TitleShowsTheRoomTheLogoAndOneAmberDot) {
  game.Step(1.0);
  const Frame f = Draw();
  EXPECT_GT(f.DistinctColours(), 200) << "a lit room, not a flat fill";
  ExpectAmberDot(f, 0);
  // The logo's text is drawn in its colour inside its box.
  auto* logo = ui->gameLogo->GetComponentInChildren<eng::Text>();
  ASSERT_NE(logo, nullptr);
  const eng::Rect box = eng::ScreenRect(logo->object(), {logo->fontSize * 2.f, logo->fontSize * 0.6f});
  EXPECT_GT(f.Share(box, logo->color, 0.15f), 0.05f);
  EXPECT_LT(renderer.drawCalls(), 100);
}

TEST_F(RenderSmoke, FirstHearingShowsTheSuspectAndTheCurrentDot) {
  AutoPlay play(game.app(), "L", 1);
  while (!core->touchLayer->object()->activeInHierarchy() && game.time() < 30) {
    play.Tick();
    game.Frame();
  }
  ASSERT_TRUE(core->touchLayer->object()->activeInHierarchy());
  game.Step(1.0);  // the dots' and bar's tweens have landed
  const Frame f = Draw();
  ExpectAmberDot(f, 0);
  EXPECT_GT(f.DistinctColours(), 200);
  EXPECT_LT(renderer.drawCalls(), 100);
}

// Whatever the grade, the stamp's letter lands with its ink in the middle of
// the stamp, in the real font and renderer (the game shifts "C" by its own
// value; the drawing must not show it).
TEST_F(RenderSmoke, EveryGradeLetterLandsInTheMiddleOfTheStamp) {
  ui->levelResult->Find("Word")->SetActive(false);  // inside the ring only the letter is white
  for (const char* grade : {"A", "B", "C", "D", "F"}) {
    SCOPED_TRACE(grade);
    pd::saveData().SetGrade(pd::saveData().currentLevel, grade);
    ui->OpenLevelResult();
    game.Step(0.5);  // landed
    const eng::Vec2 centre = eng::ScreenRect(ui->levelResult, eng::Vec2(0.f)).min;
    EXPECT_NEAR(Draw().WhiteInkMiddleX(centre, 66.f), centre.x, 1.5f);
    game.Step(2.5);  // gone again
  }
}

// The results rows' letters sit in the middle of their badges the same way.
TEST_F(RenderSmoke, EveryResultsRowLetterSitsInTheMiddleOfItsBadge) {
  const char* grades[] = {"A", "B", "C", "D", "F", ""};  // the last row is next to play: "?"
  for (int i = 0; i < 6; ++i) pd::saveData().SetGrade(i, grades[i]);
  core->complete->Open();
  game.Step(1.0);  // every row has popped in
  const Frame f = Draw();
  for (DayEntry* row : core->complete->dayEntries) {
    SCOPED_TRACE(row->gradeTxt->text);
    const eng::Vec2 centre = eng::ScreenRect(row->gradeColor->object(), eng::Vec2(0.f)).min;
    EXPECT_NEAR(f.WhiteInkMiddleX(centre, row->gradeColor->size.x * 0.45f), centre.x, 1.5f);
  }
}

// A feathered image fades across its edge: a linear ramp centred on the
// outline, full inside and nothing outside; without a feather the edge is crisp.
TEST(UiRender, AFeatheredEdgeRampsAcrossTheOutline) {
  eng::render::Offscreen gl;
  if (!gl.Create(kW, kH)) GTEST_SKIP() << "no EGL surfaceless context here";
  const struct {
    float feather;
    float offsets[5];  // logical px from the right edge, inward negative
    float want[5];     // cover there: 1 the image, 0 the background
  } rows[] = {
      {0.f, {-60.f, -3.f, 3.f, 60.f, -1.f}, {1.f, 1.f, 0.f, 0.f, 1.f}},
      {100.f, {-60.f, -25.f, 25.f, 60.f, 0.f}, {1.f, 0.75f, 0.25f, 0.f, 0.5f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.feather);
    test::TestApp game;
    eng::Object* canvas = game.scene().CreateObject("HUD");
    canvas->AddComponent<eng::Canvas>();
    eng::Object* centre = canvas->AddChild("Centre");
    centre->AddComponent<eng::Anchor>()->anchor = eng::Vec2(0.5f);
    auto* img = centre->AddChild("Band")->AddComponent<eng::Image>();
    img->shape = eng::Shape::Rect;
    img->size = eng::Vec2(200.f);
    img->color = eng::Color(1.f);
    img->feather = row.feather;
    eng::Vec2 logical;
    const eng::render::Viewport vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
    game.app().SetScreenSize(logical);
    eng::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    game.Frame();
    gl.Bind();
    renderer.Draw(game.ctx(), vp);
    const Frame f{gl.ReadPixels()};
    const eng::Vec2 mid = logical * 0.5f;
    const float bg = f.At({2.f, 2.f}).r;
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(f.At({mid.x + 100.f + row.offsets[i], mid.y}).r, bg + row.want[i] * (1.f - bg), 0.04f)
          << row.offsets[i];
  }
}

}  // namespace

// The lesson's swipe cards: every label, outline included, lies inside its
// card clear of the card's border, in the game's own font.
TEST(TutorialCards, EveryLabelFitsInsideItsCard) {
  eng::render::FontAtlas font;
  ASSERT_TRUE(font.Build("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
  GameDriver g;
  g.Frame();
  for (const char* side : {"LeftCard", "RightCard"}) {
    eng::Object* card = g.core()->tutorialPopup->Find(side);
    ASSERT_NE(card, nullptr) << side;
    const eng::Image* face = card->GetComponent<eng::Image>();
    const eng::Vec2 inner = face->size * 0.5f - eng::Vec2(face->outlineWidth + 2.f);  // a little air inside the border
    for (const char* name : {"Way", "Word"}) {
      const eng::Text* t = card->Find(name)->GetComponent<eng::Text>();
      std::vector<eng::render::GlyphQuad> quads;
      eng::render::LayoutText(font, t->text, t->fontSize, t->align, quads);
      const eng::Vec2 at(t->object()->transform.localPosition.x, t->object()->transform.localPosition.y);
      for (const auto& q : quads) {
        // The quads carry the field's padding; the ink lies inside them.
        const float pad = eng::render::FontAtlas::kPaddingPx * t->fontSize / eng::render::FontAtlas::kEmPx;
        const float reach = t->outlineWidth - pad;
        EXPECT_GT(at.x + q.min.x - reach, -inner.x) << side << " " << name;
        EXPECT_LT(at.x + q.max.x + reach, inner.x) << side << " " << name;
        EXPECT_GT(at.y + q.min.y - reach, -inner.y) << side << " " << name;
        EXPECT_LT(at.y + q.max.y + reach, inner.y) << side << " " << name;
      }
    }
  }
}

// A lone letter set to centre its ink lies evenly either side of its centre,
// whatever the letter's side bearings; laid out by its advance it need not.
TEST(UiRender, InkCentredLettersSitOnTheirCentre) {
  eng::render::FontAtlas font;
  ASSERT_TRUE(font.Build("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
  float worstByAdvance = 0.f;
  for (const char* letter : {"A", "B", "C", "D", "F", "J", "L", "?"}) {
    for (bool ink : {true, false}) {
      eng::Text t;
      t.text = letter;
      t.fontSize = 120.f;
      t.centreInk = ink;
      eng::render::UiBatch batch;
      batch.Begin(eng::Vec2(390.f, 844.f), 1.f);
      batch.AddText(eng::Mat4(1.f), t, font);
      batch.End();
      ASSERT_EQ(batch.quads(), 1u) << letter;
      float lo = 1e9f, hi = -1e9f;
      for (const auto& v : batch.vertices()) lo = std::min(lo, v.pos.x), hi = std::max(hi, v.pos.x);
      const float off = (lo + hi) * 0.5f;
      if (ink)
        EXPECT_NEAR(off, 0.f, 0.01f) << letter;
      else
        worstByAdvance = std::max(worstByAdvance, std::abs(off));
    }
  }
  EXPECT_GT(worstByAdvance, 1.f) << "some letter's ink sits off its advance's centre, or the check shows nothing";
}

namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The screen box of a label's ink, outline included.
eng::Rect InkRect(const eng::render::FontAtlas& font, const eng::Text* t) {
  std::vector<eng::render::GlyphQuad> quads;
  eng::render::LayoutText(font, t->text, t->fontSize, t->align, quads);
  // The quads carry the field's padding; the ink lies inside them.
  const float reach = t->outlineWidth - eng::render::FontAtlas::kPaddingPx * t->fontSize / eng::render::FontAtlas::kEmPx;
  const eng::Mat4 m = t->object()->transform.worldMatrix();
  eng::Rect r{eng::Vec2(1e9f), eng::Vec2(-1e9f)};
  for (const auto& q : quads)
    for (const eng::Vec2 corner : {q.min - eng::Vec2(reach), q.max + eng::Vec2(reach)}) {
      const eng::Vec2 p(m * eng::Vec4(corner, 0.f, 1.f));
      r.min = glm::min(r.min, p);
      r.max = glm::max(r.max, p);
    }
  return r;
}

// An image's box with its outline and drop shadow.
eng::Rect DrawnRect(const eng::Image* img) {
  eng::Rect r = eng::ScreenRect(img->object(), img->size + eng::Vec2(img->outlineWidth * 2.f));
  r.min.y -= img->shadowOffset;
  return r;
}

}  // namespace

// On every screen height the game fills (9:16 to 9:21, 390 wide), the
// day's card and the wrong-verdict word leave the day's dots clear, and the
// word the landed grade stamp, in the game's own font.
TEST(HudLayout, TheDotsTheWordAndTheStampStayClearOnEveryHeight) {
  eng::render::FontAtlas font;
  ASSERT_TRUE(font.Build("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
  for (float height : {693.f, 760.f, 844.f, 910.f}) {
    SCOPED_TRACE(height);
    GameDriver g;
    g.app().SetScreenSize({390.f, height});
    g.Frame();
    MainUI* ui = g.ui();
    ui->SetDots(5);
    g.save().SetGrade(g.save().currentLevel, "B");
    g.overlay()->ShowResult();
    ui->OpenLevelResult();
    g.Step(1.0);  // the word at full size, the stamp landed
    eng::Rect word{eng::Vec2(1e9f), eng::Vec2(-1e9f)};
    for (const char* copy : {"Shadow", "Face"}) {
      const eng::Rect r = InkRect(font, g.overlay()->oops->Find(copy)->GetComponent<eng::Text>());
      word = {glm::min(word.min, r.min), glm::max(word.max, r.max)};
    }
    EXPECT_LT(word.max.y, height) << "the word is on the screen";
    for (eng::Image* dot : ui->dots) EXPECT_FALSE(Overlap(word, DrawnRect(dot))) << "the word on " << dot->object()->name;
    const eng::Rect stamp = DrawnRect(ui->levelResult->Find("StampFace")->GetComponent<eng::Image>());
    EXPECT_FALSE(Overlap(word, stamp)) << "word " << word.min.y << ".." << word.max.y << ", stamp up to "
                                       << stamp.max.y;
    EXPECT_GT(stamp.min.y, 0.f) << "the stamp is on the screen";
    ui->OpenDayCounter();
    g.Step(0.6);  // the card at rest
    for (const char* part : {"Content", "Tab"}) {
      const eng::Rect card = DrawnRect(ui->dayCount->Find(part)->GetComponent<eng::Image>());
      for (eng::Image* dot : ui->dots) EXPECT_FALSE(Overlap(card, DrawnRect(dot))) << part << " on " << dot->object()->name;
    }
  }
}
