// The HUD's quads stay on the GPU: an element that moves, scales, turns,
// fades, shows or hides sends no vertex after the first frame, one whose look
// changes sends its own quads once, and every frame looks like a fresh
// renderer's drawing of the same state, however its draws are split. Drawn
// through the surfaceless offscreen path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_batch.h"
#include "engine/render/viewport.h"
#include "engine/render_data.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "support/test_app.h"

namespace {

constexpr int kW = 390, kH = 844;
constexpr const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const eng::Color kPanel{0.2f, 0.5f, 0.9f, 1.f};

using Pixels = std::vector<uint8_t>;

// RGB of a logical point (y up) of a full-window frame.
eng::Color At(const Pixels& px, eng::Vec2 p) {
  const int x = std::clamp(static_cast<int>(p.x), 0, kW - 1), y = std::clamp(kH - 1 - static_cast<int>(p.y), 0, kH - 1);
  const uint8_t* c = &px[(static_cast<size_t>(y) * kW + x) * 4];
  return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f};
}

bool Near(eng::Color a, eng::Color b, float tol = 0.03f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

// Largest difference of any channel between two frames, in byte steps.
int MaxDiff(const Pixels& a, const Pixels& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// A canvas with a panel (a shadowed, outlined card with a label, a badge
// and a burst of confetti between them) and a line of text below it.
struct Hud {
  eng::render::Offscreen& gl;
  test::TestApp game;
  eng::render::Viewport vp;
  eng::render::Renderer renderer;
  eng::Object* canvas = nullptr;
  eng::Object* panel = nullptr;
  eng::Image* card = nullptr;
  eng::Text* label = nullptr;
  eng::Image* badge = nullptr;
  eng::Text* line = nullptr;
  eng::Object* popup = nullptr;  // inactive from the start
  eng::Text* popupTitle = nullptr;

  explicit Hud(eng::render::Offscreen& target) : gl(target) {
    eng::Tween::Init(8);
    canvas = game.scene().CreateObject("HUD");
    canvas->AddComponent<eng::Canvas>();
    panel = canvas->AddChild("Panel");
    panel->transform.localPosition = {120.f, 400.f, 0.f};
    card = panel->AddComponent<eng::Image>();
    card->size = {160.f, 90.f};
    card->cornerRadius = 18.f;
    card->color = kPanel;
    card->outlineColor = {0.1f, 0.1f, 0.2f, 1.f};
    card->outlineWidth = 3.f;
    card->shadowColor = {0.f, 0.f, 0.f, 0.35f};
    card->shadowOffset = 6.f;
    eng::Object* c = panel->AddChild("Confetti");
    c->transform.localPosition = {0.f, 250.f, 0.f};  // clear of the card
    auto* confetti = c->AddComponent<eng::ParticleBurst>();
    confetti->count = 50;  // more than one draw's palette
    confetti->speed = 120.f;
    confetti->size = 9.f;
    confetti->gravity = 0.f;
    confetti->lifetime = 5.f;
    confetti->Play();
    label = panel->AddChild("Label")->AddComponent<eng::Text>();
    label->text = "DAY 1";
    label->fontSize = 30.f;
    label->color = {1.f, 1.f, 1.f, 1.f};
    label->outlineColor = {0.1f, 0.1f, 0.2f, 1.f};
    label->outlineWidth = 2.f;
    eng::Object* b = panel->AddChild("Badge");
    b->transform.localPosition = {60.f, 30.f, 0.f};
    badge = b->AddComponent<eng::Image>();
    badge->shape = eng::Shape::Circle;
    badge->size = eng::Vec2(24.f);
    badge->color = {1.f, 0.8f, 0.1f, 1.f};
    eng::Object* l = canvas->AddChild("Line");
    l->transform.localPosition = {195.f, 200.f, 0.f};
    line = l->AddComponent<eng::Text>();
    line->text = "ORDER IN THE COURT";
    line->fontSize = 24.f;
    popup = canvas->AddChild("Popup");
    popup->transform.localPosition = {270.f, 650.f, 0.f};
    auto* sheet = popup->AddComponent<eng::Image>();
    sheet->size = {150.f, 100.f};
    sheet->color = kPanel;
    sheet->shadowColor = {0.f, 0.f, 0.f, 0.35f};
    sheet->shadowOffset = 5.f;
    popupTitle = popup->AddChild("Title")->AddComponent<eng::Text>();
    popupTitle->text = "GUILTY?";
    popupTitle->fontSize = 28.f;
    popup->SetActive(false);
    eng::Vec2 logical;
    vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
    game.app().SetScreenSize(logical);
    EXPECT_TRUE(renderer.Init(kFont));
    game.Frame();
  }
  Pixels Draw(eng::render::Renderer& r) {
    gl.Bind();
    r.Draw(game.ctx(), vp);
    return gl.ReadPixels();
  }
  Pixels Draw() { return Draw(renderer); }
  // The same state drawn by a renderer that has never seen it before.
  Pixels DrawFresh() {
    eng::render::Renderer fresh;
    EXPECT_TRUE(fresh.Init(kFont));
    return Draw(fresh);
  }
  const eng::render::FrameStats& stats() const { return renderer.stats(); }
};

struct UiRender : ::testing::Test {
  eng::render::Offscreen gl;
  void SetUp() override {
    if (!gl.Create(kW, kH)) GTEST_SKIP() << "no EGL surfaceless context here";
  }
};

// Moving, scaling, turning or fading the panel (its particles flying all
// along) sends no vertex after the first frame, and looks right.
TEST_F(UiRender, AnimatingTheHudSendsNoVertices) {
  struct Row {
    const char* name;
    std::function<void(Hud&)> start;
    eng::Vec2 filled, gone;  // at the end: a point of the card's colour (x < 0: none), one without it
  };
  const Row rows[] = {
      {"moves", [](Hud& h) { eng::Tween::MoveLocalX(h.panel, 270.f, 0.5f); }, {270.f, 385.f}, {120.f, 385.f}},
      {"scales", [](Hud& h) { eng::Tween::Scale(h.panel, 0.3f, 0.5f); }, {120.f, 395.f}, {175.f, 400.f}},
      {"turns", [](Hud& h) { eng::Tween::RotateLocal(h.panel, {0.f, 0.f, 90.f}, 0.5f); }, {120.f, 460.f},
       {190.f, 400.f}},
      {"fades",
       [](Hud& h) {
         eng::Tween::Value(h.panel, 1.f, 0.f, 0.5f, [&h](float a) {
           h.card->color.w = a;
           h.label->color.w = a;
           h.badge->color.w = a;
         });
       },
       {-1.f, -1.f}, {90.f, 380.f}},
      {"fills", [](Hud& h) { eng::Tween::Value(h.panel, 1.f, 0.25f, 0.5f, [&h](float f) { h.card->fillAmount = f; }); },
       {60.f, 385.f}, {175.f, 385.f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Hud hud(gl);
    hud.Draw();  // the first frame sends everything
    EXPECT_GT(hud.stats().uiUploadBytes, 0u);
    row.start(hud);
    Pixels now;
    for (int frame = 1; frame <= 36; ++frame) {
      hud.game.Frame();
      now = hud.Draw();
      EXPECT_EQ(hud.stats().uiUploadBytes, 0u) << "frame " << frame;
      EXPECT_EQ(hud.stats().uploadBytes, 0u) << "frame " << frame;
      if (frame % 12 == 0) {
        EXPECT_EQ(MaxDiff(now, hud.DrawFresh()), 0) << "frame " << frame;
      }
    }
    if (row.filled.x >= 0.f) {
      EXPECT_TRUE(Near(At(now, row.filled), kPanel)) << "the card is where it went";
    }
    EXPECT_FALSE(Near(At(now, row.gone), kPanel)) << "and no longer where it was";
  }
}

// Showing or hiding a subtree (one inactive since before the first frame
// included) sends nothing, leaves the elements after it alone, and shows
// exactly what a fresh renderer shows.
TEST_F(UiRender, ShowingAndHidingSendsNothing) {
  const eng::Vec2 popupAt{300.f, 675.f}, badgeAt{180.f, 430.f};
  struct Row {
    const char* name;
    std::function<void(Hud&)> change;
    bool popupShows, badgeShows;  // at the end
  };
  const Row rows[] = {
      {"a panel never shown opens", [](Hud& h) { h.popup->SetActive(true); }, true, true},
      {"an element in the middle goes", [](Hud& h) { h.badge->object()->SetActive(false); }, false, false},
      {"the whole card goes", [](Hud& h) { h.panel->SetActive(false); }, false, false},
      {"opens and closes at once",
       [](Hud& h) {
         h.popup->SetActive(true);
         h.badge->object()->SetActive(false);
       },
       true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Hud hud(gl);
    hud.Draw();
    Pixels now;
    for (int frame = 1; frame <= 6; ++frame) {
      if (frame == 2) row.change(hud);
      if (frame == 4) row.change(hud);  // again: no change
      hud.game.Frame();
      now = hud.Draw();
      EXPECT_EQ(hud.stats().uploadBytes, 0u) << "frame " << frame;
    }
    EXPECT_EQ(MaxDiff(now, hud.DrawFresh()), 0);
    EXPECT_EQ(Near(At(now, popupAt), kPanel), row.popupShows);
    EXPECT_EQ(Near(At(now, badgeAt), eng::Color{1.f, 0.8f, 0.1f, 1.f}), row.badgeShows);
    // Shown again, it is all still there.
    hud.popup->SetActive(!hud.popup->activeSelf());
    hud.badge->object()->SetActive(true);
    hud.panel->SetActive(true);
    hud.game.Frame();
    now = hud.Draw();
    EXPECT_EQ(hud.stats().uploadBytes, 0u);
    EXPECT_EQ(MaxDiff(now, hud.DrawFresh()), 0);
  }
}

// Runs of big shapes drawn apart from the glyphs between them (without the
// atlas read) look like the same elements drawn in one draw per palette by
// the program that reads glyphs.
TEST_F(UiRender, ShapesDrawnApartLookTheSame) {
  Hud hud(gl);
  hud.popup->SetActive(true);
  const eng::Color ink{0.1f, 0.1f, 0.2f, 1.f};
  struct Look {
    eng::Shape shape;
    eng::Color color, outlineColor;
    float outlineWidth, fill, feather, turnDeg, scale, shadow;
  };
  const Look looks[] = {
      {eng::Shape::RoundRect, kPanel, ink, 0.f, 1.f, 0.f, 0.f, 1.f, 6.f},
      {eng::Shape::RoundRect, {0.2f, 0.5f, 0.9f, 0.6f}, ink, 4.f, 1.f, 0.f, 0.f, 1.f, 6.f},
      {eng::Shape::Rect, kPanel, {0.1f, 0.1f, 0.2f, 0.5f}, 5.f, 0.6f, 0.f, 15.f, 1.f, 0.f},
      {eng::Shape::Pill, kPanel, ink, 2.f, 0.35f, 0.f, 0.f, 1.3f, 4.f},
      {eng::Shape::Circle, {0.9f, 0.3f, 0.2f, 1.f}, ink, 3.f, 1.f, 0.f, 0.f, 1.f, 0.f},
      {eng::Shape::RoundRect, kPanel, ink, 0.f, 1.f, 14.f, -20.f, 0.8f, 0.f},
  };
  for (size_t i = 0; i < std::size(looks); ++i) {
    const Look& look = looks[i];
    eng::Object* o = hud.canvas->AddChild("Card");
    o->transform.localPosition = {110.f + 170.f * (i % 2), 130.f + 120.f * (i / 2), 0.f};
    o->transform.localEulerAngles = {0.f, 0.f, look.turnDeg};
    o->transform.localScale = eng::Vec3(look.scale);
    auto* img = o->AddComponent<eng::Image>();
    img->shape = look.shape;
    img->size = {140.f, 90.f};
    img->cornerRadius = 20.f;
    img->color = look.color;
    img->outlineColor = look.outlineColor;
    img->outlineWidth = look.outlineWidth;
    img->fillAmount = look.fill;
    img->feather = look.feather;
    img->shadowColor = {0.f, 0.f, 0.f, look.shadow > 0.f ? 0.4f : 0.f};
    img->shadowOffset = look.shadow;
    auto* t = o->AddChild("Caption")->AddComponent<eng::Text>();  // over the card: a glyph run between shapes
    t->text = "EXHIBIT";
    t->fontSize = 22.f;
    t->outlineColor = ink;
    t->outlineWidth = 1.5f;
  }
  hud.game.Frame();
  const Pixels apart = hud.Draw();
  const int apartDraws = hud.stats().uiDrawCalls;
  eng::render::Renderer merged;
  ASSERT_TRUE(merged.Init(kFont));
  merged.SetDrawBudget(0);
  // The same sums, compiled into two programs: a software rasteriser may
  // round an edge pixel one step apart, never more.
  EXPECT_LE(MaxDiff(apart, hud.Draw(merged)), 1);
  EXPECT_GT(apartDraws, merged.stats().uiDrawCalls) << "the shapes were drawn apart";
  EXPECT_LE(hud.stats().drawCalls, 99);
}

// A look that changes is sent once, in the frame it changes, while the panel
// keeps sliding; a label of as many letters sends no more than its own quads.
TEST_F(UiRender, AChangedLookIsSentOnce) {
  const size_t labelBytes = 5 * 4 * sizeof(eng::render::UiVertex);  // "DAY 1": five quads
  struct Row {
    const char* name;
    std::function<void(Hud&)> change;
    size_t atMost;  // bytes
  };
  const Row rows[] = {
      {"text of as many letters", [](Hud& h) { h.label->text = "DAY 2"; }, labelBytes},
      {"longer text", [](Hud& h) { h.label->text = "DAY 10"; }, 6 * 4 * sizeof(eng::render::UiVertex)},
      {"shorter text", [](Hud& h) { h.label->text = "DAY"; }, labelBytes},
      {"text outgrowing its room", [](Hud& h) { h.label->text = "DAY 1 OF THE TRIAL"; }, SIZE_MAX},
      {"text outgrowing its room while hidden", [](Hud& h) { h.popupTitle->text = "NOT GUILTY?"; },
       16 * 4 * sizeof(eng::render::UiVertex)},
      {"font size", [](Hud& h) { h.label->fontSize = 36.f; }, labelBytes},
      {"shape size", [](Hud& h) { h.badge->size = eng::Vec2(30.f); }, 4 * sizeof(eng::render::UiVertex)},
      {"a new element", [](Hud& h) { h.panel->AddChild("Star")->AddComponent<eng::Image>()->size = eng::Vec2(20.f); },
       SIZE_MAX},
      {"an element destroyed", [](Hud& h) { eng::Destroy(h.badge->object()); }, SIZE_MAX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Hud hud(gl);
    hud.Draw();
    eng::Tween::MoveLocalX(hud.panel, 270.f, 0.5f);
    int sends = 0;
    for (int frame = 1; frame <= 20; ++frame) {
      if (frame == 10) row.change(hud);
      hud.game.Frame();
      const Pixels now = hud.Draw();
      const size_t sent = hud.stats().uiUploadBytes;
      if (sent == 0) continue;
      ++sends;
      EXPECT_EQ(frame, 10);
      EXPECT_LE(sent, row.atMost);
      EXPECT_EQ(MaxDiff(now, hud.DrawFresh()), 0) << "the buffer holds what a fresh one would";
    }
    EXPECT_EQ(sends, 1);
  }
}

// A hasty frame: texts growing past their room and shrinking, panels shown
// and hidden, elements made and destroyed, several in one frame, every
// frame looking like a fresh renderer's drawing of it.
TEST_F(UiRender, ManyChangesAtOnceStayLikeAFreshDrawing) {
  Hud hud(gl);
  hud.Draw();
  std::vector<eng::Object*> stars;
  const char* words[] = {"", "DAY", "DAY 12", "THE COURT IS IN SESSION", "OK", "ORDER! ORDER IN THE COURT!"};
  uint32_t seed = 7;
  auto next = [&seed](size_t n) { return ((seed = seed * 1664525u + 1013904223u) >> 8 & 0xffffu) % n; };
  for (int frame = 1; frame <= 40; ++frame) {
    SCOPED_TRACE(frame);
    hud.label->text = words[next(std::size(words))];
    if (next(2)) hud.line->text = words[next(std::size(words))];
    if (next(3) == 0) hud.popupTitle->text = words[next(std::size(words))];
    if (next(2)) hud.popup->SetActive(!hud.popup->activeSelf());
    if (next(3) == 0) hud.badge->object()->SetActive(!hud.badge->object()->activeSelf());
    if (next(4) == 0) {
      eng::Object* star = hud.panel->AddChild("Star");
      star->transform.localPosition = {-50.f + 10.f * static_cast<float>(stars.size()), -30.f, 0.f};
      auto* img = star->AddComponent<eng::Image>();
      img->shape = eng::Shape::Circle;
      img->size = eng::Vec2(14.f);
      img->color = {1.f, 1.f, 0.f, 1.f};
      stars.push_back(star);
    } else if (!stars.empty() && next(4) == 0) {
      eng::Destroy(stars.front());
      stars.erase(stars.begin());
    }
    hud.game.Frame();
    const Pixels now = hud.Draw();
    EXPECT_EQ(MaxDiff(now, hud.DrawFresh()), 0);
  }
}

// More elements than one palette holds: the draws split and still stack in
// hierarchy order, the last one on top.
TEST_F(UiRender, ElementsPastOnePaletteStackInOrder) {
  Hud hud(gl);
  constexpr int kSquares = 2 * eng::render::kUiSlots + 5;
  eng::Color top{0.f};
  for (int i = 0; i < kSquares; ++i) {
    eng::Object* o = hud.canvas->AddChild("Square");
    o->transform.localPosition = {195.f + (i % 5), 600.f, 0.f};
    auto* img = o->AddComponent<eng::Image>();
    img->shape = eng::Shape::Rect;
    img->size = eng::Vec2(60.f);
    img->color = top = {i / float(kSquares), 1.f - i / float(kSquares), 0.5f, 1.f};
  }
  hud.game.Frame();
  const Pixels px = hud.Draw();
  EXPECT_TRUE(Near(At(px, {200.f, 600.f}), top));
  EXPECT_GE(hud.stats().uiDrawCalls, 3);
}

// What shows nothing costs no draw: a transparent element, one parked off
// the canvas and one scaled to nothing.
TEST_F(UiRender, HiddenElementsAreNotDrawn) {
  const struct {
    const char* name;
    std::function<void(eng::Image*)> hide;
  } rows[] = {
      {"transparent", [](eng::Image* i) { i->color.w = 0.f; }},
      {"off the canvas", [](eng::Image* i) { i->object()->transform.localPosition.y = -300.f; }},
      {"scaled to nothing", [](eng::Image* i) { i->object()->transform.localScale = eng::Vec3(0.f); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    test::TestApp game;
    eng::Object* canvas = game.scene().CreateObject("HUD");
    canvas->AddComponent<eng::Canvas>();
    eng::Object* o = canvas->AddChild("Box");
    o->transform.localPosition = {195.f, 400.f, 0.f};
    auto* img = o->AddComponent<eng::Image>();
    img->size = eng::Vec2(100.f);
    img->color = kPanel;
    img->shadowColor = {0.f, 0.f, 0.f, 0.f};
    eng::Vec2 logical;
    const eng::render::Viewport vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
    game.app().SetScreenSize(logical);
    eng::render::Renderer renderer;
    ASSERT_TRUE(renderer.Init(kFont));
    game.Frame();
    gl.Bind();
    renderer.Draw(game.ctx(), vp);
    EXPECT_EQ(renderer.stats().uiDrawCalls, 1) << "shown first";
    row.hide(img);
    renderer.Draw(game.ctx(), vp);
    EXPECT_EQ(renderer.stats().uiDrawCalls, 0);
    EXPECT_EQ(renderer.stats().uiQuads, 0);
    const Pixels px = gl.ReadPixels();
    EXPECT_FALSE(Near(At(px, {195.f, 400.f}), kPanel));
  }
}

// A drop shadow is not shaded where its opaque shape covers it, and that
// must not show: every shadowed shape looks exactly like a shadow-coloured
// copy of it drawn first, dropped below, then the shape.
TEST_F(UiRender, ADropShadowLooksLikeADroppedCopyBelowTheShape) {
  struct Look {
    const char* name;
    eng::Shape shape;
    eng::Color color, outlineColor;
    float outlineWidth, fill, feather, turnDeg, scale;
  };
  const eng::Color ink{0.1f, 0.1f, 0.2f, 1.f};
  const Look looks[] = {
      {"opaque card", eng::Shape::RoundRect, kPanel, ink, 0.f, 1.f, 0.f, 0.f, 1.f},
      {"see-through card", eng::Shape::RoundRect, {0.2f, 0.5f, 0.9f, 0.6f}, ink, 0.f, 1.f, 0.f, 0.f, 1.f},
      {"outlined", eng::Shape::RoundRect, kPanel, ink, 4.f, 1.f, 0.f, 0.f, 1.f},
      {"see-through outline", eng::Shape::Rect, kPanel, {0.1f, 0.1f, 0.2f, 0.5f}, 5.f, 1.f, 0.f, 0.f, 1.f},
      {"partly filled", eng::Shape::Pill, kPanel, ink, 2.f, 0.35f, 0.f, 0.f, 1.f},
      {"disc", eng::Shape::Circle, kPanel, ink, 3.f, 1.f, 0.f, 0.f, 1.f},
      {"feathered", eng::Shape::RoundRect, kPanel, ink, 0.f, 1.f, 14.f, 0.f, 1.f},
      {"turned and grown", eng::Shape::RoundRect, kPanel, ink, 3.f, 1.f, 0.f, 30.f, 1.7f},
      {"shrunk", eng::Shape::Circle, kPanel, ink, 1.f, 1.f, 0.f, 0.f, 0.08f},
  };
  auto draw = [&](const Look& look, bool asCopy) {
    test::TestApp game;
    eng::Object* canvas = game.scene().CreateObject("HUD");
    canvas->AddComponent<eng::Canvas>();
    eng::Object* at = canvas->AddChild("At");
    at->transform.localPosition = {195.f, 420.f, 0.f};
    at->transform.localEulerAngles = {0.f, 0.f, look.turnDeg};
    at->transform.localScale = eng::Vec3(look.scale);
    auto add = [&](const char* name, float y) {
      eng::Object* o = at->AddChild(name);
      o->transform.localPosition.y = y;
      auto* img = o->AddComponent<eng::Image>();
      img->shape = look.shape;
      img->size = {180.f, 110.f};
      img->cornerRadius = 24.f;
      img->fillAmount = look.fill;
      img->feather = look.feather;
      return img;
    };
    const eng::Color shadow{0.f, 0.f, 0.f, 0.4f};
    if (asCopy) add("Copy", -9.f)->color = shadow;
    eng::Image* img = add("Shape", 0.f);
    img->color = look.color;
    img->outlineColor = look.outlineColor;
    img->outlineWidth = look.outlineWidth;
    if (!asCopy) {
      img->shadowColor = shadow;
      img->shadowOffset = 9.f;
    }
    eng::Vec2 logical;
    const eng::render::Viewport vp = eng::render::FitPortrait(kW, kH, 1.f, &logical);
    game.app().SetScreenSize(logical);
    eng::render::Renderer renderer;
    EXPECT_TRUE(renderer.Init(kFont));
    game.Frame();
    gl.Bind();
    renderer.Draw(game.ctx(), vp);
    return gl.ReadPixels();
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    EXPECT_LE(MaxDiff(draw(look, false), draw(look, true)), 1);
  }
}

}  // namespace
