// The heads-up display: progress dots and their line, the evidence panel,
// the level bar and the day counter, the speech bubble, the grade stamp,
// the wrong-verdict overlay and the swipe hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "courtroom/world.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/core.h"
#include "game/save_data.h"
#include "game/util.h"
#include "support/game_driver.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"
#include "ui/tip_animator.h"

namespace {

eng::Color C(const char* hex) { return Util::GetColor(hex, 1); }
// Reads x alone, so the scale checks below say nothing about y or z.
float ScaleOf(eng::Object* o) { return o->transform.localScale.x; }

// Every test gets a newly built driver, and so its own scene and UI, which lets tests overwrite
// the save's level, the grades and the day's results without undoing it. SetUp runs one frame
// before it takes the UI pointer, so a test body starts from a scene that has already been through
// a frame.
struct Hud : ::testing::Test {
  GameDriver g;
  MainUI* ui = nullptr;
  void SetUp() override {
    g.Frame();
    ui = g.ui();
  }
  // Adds each dot's own active flag as 0 or 1. Hiding a parent of the dots would not change the
  // count.
  int DotsShown() {
    int n = 0;
    for (eng::Image* d : ui->dots) n += d->object()->activeSelf();
    return n;
  }
};

// The canvas draws its objects in hierarchy order, depth first.
void DrawOrder(eng::Object* o, std::vector<eng::Object*>& out) {
  // A parent goes in before its children, so a larger index means drawn later, on top of what it
  // overlaps. A later sibling's whole subtree comes after everything in an earlier sibling's.
  out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) DrawOrder(o->child(i), out);
}

TEST_F(Hud, TheGradeStampDrawsOverTheWrongVerdictOverlay) {
  std::vector<eng::Object*> order;
  DrawOrder(ui->object(), order);
  auto at = [&](eng::Object* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  // For an object outside the tree, find returns the end and `at` gives order.size(). This check
  // rules that out for the overlay before its index is used as the lower bound.
  ASSERT_LT(at(g.overlay()->object()), static_cast<long>(order.size()));
  EXPECT_GT(at(ui->levelResult), at(g.overlay()->object()));
  // The overlay's own index only marks where its subtree begins, and its children follow it. The
  // stamp therefore has to be compared with a child as well, or it could sit between the overlay
  // and its fade.
  EXPECT_GT(at(ui->levelResult), at(g.overlay()->fadeRight->object()));
}

// The day's dots keep their colours and marks through the red flash.
TEST_F(Hud, TheDotsDrawOverTheWrongVerdictOverlay) {
  std::vector<eng::Object*> order;
  DrawOrder(ui->object(), order);
  auto at = [&](eng::Object* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  // Each dot is held against both fades and the oops object, since clearing one of them in draw
  // order does not mean clearing the others.
  for (eng::Image* dot : ui->dots)
    for (eng::Object* flash : {g.overlay()->fadeLeft->object(), g.overlay()->fadeRight->object(), g.overlay()->oops})
      EXPECT_GT(at(dot->object()), at(flash)) << dot->object()->name << " over " << flash->name;
}

TEST_F(Hud, DotsAreMarkedTickOrCrossByTheDaysResults) {
  // A mark that does not exist counts as not shown, so only the expectations of true prove that
  // the child object is there.
  auto shown = [&](int dot, const char* mark) {
    eng::Object* m = ui->dots[dot]->object()->Find(mark);
    return m && m->activeSelf();
  };
  // A result of 1 gives a tick and 0 a cross, while -1 and the unknown 7 give neither here.
  ui->correctCounter = {1, 0, -1, 7, 1};
  ui->SetDots(5);
  const struct {
    bool tick, cross;
  } want[] = {{true, false}, {false, true}, {false, false}, {false, false}, {true, false}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shown(i, "Tick"), want[i].tick) << i;
    EXPECT_EQ(shown(i, "Cross"), want[i].cross) << i;
  }
  // A new day clears the marks with the colours; an unknown value keeps its mark.
  ui->correctCounter = {-1, -1, -1, 7, -1};
  // Only dot 0 stays visible, but `shown` reads each mark's own flag. The cross on dot 1 and the
  // tick on dot 4 must therefore be switched off even though their dots are now hidden. Dot 3 had
  // no mark to keep, so it passes as well.
  ui->SetDots(1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(shown(i, "Tick") || shown(i, "Cross")) << i;
}

// The number of dots is held to 0 to 5, but the fill is not: an amount of 6 shows all five dots
// with an empty line. The fill steps are uneven too, with two dots giving 0.229 and not a quarter.
TEST_F(Hud, DotsShowUpToTheCurrentSuspectAndTheLineFillsByTable) {
  const struct {
    int amt, shown;
    float fill;
  } cases[] = {{1, 1, 0.f}, {2, 2, 0.229f}, {3, 3, 0.5f}, {4, 4, 0.72f}, {5, 5, 1.f}, {0, 0, 0.f}, {6, 5, 0.f}, {-1, 0, 0.f}};
  // The cases run on one UI in this order, so the 0 after the 5 also proves that dots are hidden
  // again and a full line is emptied.
  for (const auto& c : cases) {
    ui->SetDots(c.amt);
    EXPECT_EQ(DotsShown(), c.shown) << c.amt;
    EXPECT_FLOAT_EQ(ui->dotFillLine->fillAmount, c.fill) << c.amt;
  }
}

TEST_F(Hud, DotsAreColouredByTheDaysResultsHiddenOnesToo) {
  ui->correctCounter = {1, 0, -1, 7, -1};
  // A colour that none of the results produces is planted first, so an untouched dot can be told
  // from a repainted one.
  ui->dots[3]->color = C("123456");
  ui->SetDots(3);
  EXPECT_EQ(ui->dots[0]->color, C("6DE223"));
  EXPECT_EQ(ui->dots[1]->color, C("E22337"));
  EXPECT_EQ(ui->dots[2]->color, C("FFBD00"));
  EXPECT_EQ(ui->dots[3]->color, C("123456")) << "an unknown value leaves the colour";
  EXPECT_EQ(ui->dots[4]->color, C("FFBD00"));
  EXPECT_FALSE(ui->dots[4]->object()->activeSelf());

  // More dots than results: the extra dots keep their colour.
  ui->correctCounter = {0, 0};
  // Results exist for dots 0 and 1 only. Dot 2 still has its colour from the first call, and all
  // five dots show because visibility follows the argument, not the number of results.
  ui->SetDots(5);
  EXPECT_EQ(ui->dots[1]->color, C("E22337"));
  EXPECT_EQ(ui->dots[2]->color, C("FFBD00"));
  EXPECT_EQ(DotsShown(), 5);
}

TEST_F(Hud, TheEvidencePanelListsTheCluesAndOnlyItsFirstCloseStartsTheHearing) {
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -5.27f);  // starts closed
  ui->OpenEvidence();
  g.Step(0.55);
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -4.336f);
  ASSERT_EQ(ui->evidenceTxt.size(), 3u);
  EXPECT_EQ(ui->evidenceTxt[0]->text, "- Blue Shirt");
  EXPECT_EQ(ui->evidenceTxt[1]->text, "");
  EXPECT_EQ(ui->evidenceTxt[2]->text, "");
  for (const char* line : {"--- 1  0", "--- 1  1", "--- 1  2"}) EXPECT_TRUE(g.t().log().Contains(line)) << line;

  // The panel is still open here and no time passes before the texts are read, so OpenEvidence has
  // to fill the lines itself and not at the end of its slide.
  g.save().currentLevel = 1;
  ui->OpenEvidence();
  EXPECT_EQ(ui->evidenceTxt[0]->text, "- Injury");
  EXPECT_EQ(ui->evidenceTxt[1]->text, "- Sunglasses");

  ui->CloseEvidence();
  EXPECT_FALSE(g.world()->firstEvidenceOpen);
  EXPECT_TRUE(g.world()->IsInvoking("MakeLine"));
  // Besides finishing the slide, this step has to let the pending MakeLine run. If it were still
  // waiting, the last check would find it and blame the second close.
  g.Step(0.6);
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -5.27f);
  ui->OpenEvidence();
  ui->CloseEvidence();
  EXPECT_FALSE(g.world()->IsInvoking("MakeLine")) << "later closes only slide the panel away";
}

TEST_F(Hud, TheLevelBarAndDayCounterNameTheClampedCase) {
  g.save().currentLevel = 9;
  ui->EnterLevelBar();
  EXPECT_TRUE(ui->levelBar->activeSelf());
  EXPECT_FLOAT_EQ(ui->levelBar->transform.localPosition.y, 0.24f);
  EXPECT_EQ(ui->levelTxt->text, "MURDER");
  ui->OpenDayCounter();
  EXPECT_EQ(ui->dayCountDayTxt->text, "CRIME");
  EXPECT_EQ(ui->dayCountCrimeTxt->text, "MURDER");
  EXPECT_FLOAT_EQ(ScaleOf(ui->dayCount), 0.2f);
  EXPECT_FLOAT_EQ(ui->dayCount->transform.localPosition.y, -2.201f);
  // Both slides start in the calls above and are over by 0.55 s: the bar drops from 0.24 to -0.626
  // and the counter from -2.201 to -3.33.
  g.Step(0.55);
  EXPECT_FLOAT_EQ(ui->levelBar->transform.localPosition.y, -0.626f);
  EXPECT_FLOAT_EQ(ui->dayCount->transform.localPosition.y, -3.33f);
  EXPECT_FLOAT_EQ(ScaleOf(ui->dayCount), 0.2f);
  // Brings the total to 0.55 + 1.8 = 2.35 s after the counter opened, just past the end of the
  // shrink.
  g.Step(1.8);  // shrinks from 2 s to 2.3 s
  EXPECT_FLOAT_EQ(ScaleOf(ui->dayCount), 0.f);
}

TEST_F(Hud, TheSpeechBubbleWaitsPopsAndShrinksOnItsDelays) {
  ui->OpenSpeech("Next!", "FFE962", 0.4f, 1.f);
  EXPECT_EQ(ui->speechTxt->text, "Next!");
  EXPECT_EQ(ui->speechTxt->color, C("FFE962"));
  const double t0 = g.time();
  // Equal bounds mean the bubble must be at rest, while the open range at 1.65 s only asks that it
  // be partly shrunk. The bubble is still full at 1.35 s, so the 1 s hold does not count from the
  // call but follows the 0.4 s delay, which puts the shrink at about 1.4 s.
  const struct {
    double at;
    float lo, hi;
  } samples[] = {{0.35, 0.f, 0.f}, {0.75, 0.2f, 0.2f}, {1.35, 0.2f, 0.2f}, {1.65, 0.001f, 0.199f}, {1.75, 0.f, 0.f}};
  for (const auto& s : samples) {
    g.StepUntil(t0 + s.at);
    EXPECT_GE(ScaleOf(ui->speechBubble), s.lo - 1e-6f) << s.at;
    EXPECT_LE(ScaleOf(ui->speechBubble), s.hi + 1e-6f) << s.at;
  }
}

TEST_F(Hud, TheGradeStampLandsWithItsLetterPlaced) {
  // The same stamp is reopened after it has shrunk to nothing, so each call must reset its scale,
  // turn and letter position. Of these three, only C sits at a different x.
  for (const char* grade : {"C", "A", "F"}) {
    SCOPED_TRACE(grade);
    g.save().SetGrade(g.save().currentLevel, grade);
    ui->OpenLevelResult();
    eng::Object* stamp = ui->levelResult;
    EXPECT_TRUE(stamp->activeSelf());
    EXPECT_EQ(ui->levelResultTxt->text, grade);
    EXPECT_FLOAT_EQ(ui->levelResultTxt->object()->transform.localPosition.x,
                    std::string(grade) == "C" ? -0.105f : 0.02f);
    EXPECT_FLOAT_EQ(ScaleOf(stamp), 2.f);
    EXPECT_NEAR(stamp->transform.eulerAngles().z, 180.f, 1e-3f);
    const int plays = ui->levelResultParticle->plays();
    g.Step(0.35);
    EXPECT_FLOAT_EQ(ScaleOf(stamp), 0.8f);
    // A finished turn may read as 0.0001 or as 359.9999 degrees. Adding 1 before the remainder
    // brings both close to 1, as 360.9999 becomes 0.9999, so one tolerance covers either side of
    // zero.
    EXPECT_NEAR(std::fmod(stamp->transform.eulerAngles().z + 1.f, 360.f), 1.f, 1e-3f);
    EXPECT_EQ(ui->levelResultParticle->plays(), plays + 1);
    g.Step(2.4);  // shrinks away from 2.5 s to 2.7 s
    EXPECT_FLOAT_EQ(ScaleOf(stamp), 0.f);
    EXPECT_TRUE(stamp->activeSelf());
  }
  g.save().grades.clear();  // nothing stored for the case: an empty stamp
  ui->OpenLevelResult();
  EXPECT_EQ(ui->levelResultTxt->text, "");
}

// Active flag and scale are separate states here. The exit only takes the scale to 0, so
// activeSelf cannot tell whether the evidence button is visible.
TEST_F(Hud, EachHearingBringsInOnlyTheEvidenceButton) {
  ui->EnterGuiltyBtns();
  g.Step(0.55);
  EXPECT_FALSE(ui->guiltyBtn->activeSelf());
  EXPECT_FALSE(ui->innocentBtn->activeSelf());
  EXPECT_TRUE(ui->evidenceBtn->activeSelf());
  EXPECT_FLOAT_EQ(ScaleOf(ui->evidenceBtn), 0.2f);
  ui->ExitGuiltyBtns();
  g.Step(0.35);
  EXPECT_FLOAT_EQ(ScaleOf(ui->evidenceBtn), 0.f);
  EXPECT_TRUE(ui->evidenceBtn->activeSelf()) << "shrunk away, still active";
}

TEST_F(Hud, TheTitleButtonPulsesEveryOneAndAHalfSeconds) {
  const double t0 = g.time();  // Pulse ran at start-up
  EXPECT_FLOAT_EQ(ScaleOf(ui->playBtn), 0.8f);
  g.StepUntil(t0 + 0.1);
  EXPECT_NEAR(ScaleOf(ui->playBtn), 0.9f, 1e-3f);
  g.StepUntil(t0 + 0.45);
  EXPECT_FLOAT_EQ(ScaleOf(ui->playBtn), 0.8f);  // four legs, back at the start
  // Past the 1.5 s period Pulse must still be scheduled, which shows that the pulse keeps going
  // after its first round.
  g.StepUntil(t0 + 1.55);
  EXPECT_TRUE(ui->IsInvoking("Pulse"));
  ui->KillPulse();
  EXPECT_FALSE(ui->IsInvoking("Pulse"));
  // KillPulse sets this scale at once, since no frame runs between the call and the check.
  EXPECT_FLOAT_EQ(ScaleOf(ui->playBtn), 0.2f);
}

TEST_F(Hud, TheWrongVerdictOverlayFlashesRedAndFades) {
  ResultOverlay* o = g.overlay();
  EXPECT_FALSE(o->object()->activeSelf());
  o->ShowResult();
  EXPECT_TRUE(g.t().log().Contains("SHOULD SHOW RESULT OVERLAY"));
  EXPECT_TRUE(o->object()->activeSelf());
  EXPECT_TRUE(o->oops->activeSelf());
  EXPECT_FALSE(o->nice->activeSelf());
  EXPECT_EQ(o->fadeLeft->color, Util::GetColor("D95046", 1));
  const double t0 = g.time();
  // The fade takes 1 s, so half of it leaves half the alpha. The red channel is checked as well,
  // because only w may change.
  g.StepUntil(t0 + 0.5);
  EXPECT_NEAR(o->fadeLeft->color.w, 0.5f, 1e-3f);
  EXPECT_NEAR(o->fadeRight->color.w, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(o->fadeLeft->color.x, Util::GetColor("D95046", 1).x);
  g.StepUntil(t0 + 1.0);
  EXPECT_NEAR(o->fadeLeft->color.w, 0.f, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleOf(o->resultTxt), 1.f);
  g.StepUntil(t0 + 1.85);
  EXPECT_FLOAT_EQ(ScaleOf(o->resultTxt), 0.f);
  // At the end the overlay is transparent and its text has shrunk to 0, but nothing has switched
  // the object off.
  EXPECT_TRUE(o->object()->activeSelf());
}

TEST_F(Hud, TheSwipeHintsRunTheSameCycleMirrored) {
  eng::Object* tips = ui->guiltyTips;
  ASSERT_EQ(tips->childCount(), 2u);
  eng::Object* left = tips->child(0);
  eng::Object* right = tips->child(1);
  ASSERT_TRUE(left->GetComponent<TipAnimator>()->isLeft);
  ASSERT_FALSE(right->GetComponent<TipAnimator>()->isLeft);
  tips->SetActive(true);  // the hints start their loop the first time they show
  g.Frame();
  // Taken after the frame in which the hints start, so the sample times count from the start of
  // their cycle.
  const double t0 = g.time();
  EXPECT_FLOAT_EQ(left->transform.localPosition.x, -0.261f);
  EXPECT_FLOAT_EQ(left->transform.localPosition.y, -3.982f);
  EXPECT_FLOAT_EQ(left->transform.localPosition.z, -3.990001f);
  // x is the right hint's position, and the left one must be at its negative. A scale of -1 means
  // no fixed value is expected at that moment, only that both hints agree.
  const struct {
    double at;
    float x, scale;
  } samples[] = {{0.4, 0.3855998f, 0.2f}, {0.7, 0.666f, -1.f}, {0.8, 0.666f, 0.f}};
  for (const auto& s : samples) {
    g.StepUntil(t0 + s.at);
    EXPECT_NEAR(left->transform.localPosition.x, -s.x, 1e-4f) << s.at;
    EXPECT_NEAR(right->transform.localPosition.x, s.x, 1e-4f) << s.at;
    EXPECT_FLOAT_EQ(ScaleOf(left), ScaleOf(right)) << s.at;
    if (s.scale >= 0.f) {
      EXPECT_NEAR(ScaleOf(left), s.scale, 1e-4f) << s.at;
    }
  }
  // One cycle lasts 0.81 s, and the extra sixtieth lets the frame that restarts it run. The hint
  // may already have moved a little by then, hence the wide tolerance.
  g.StepUntil(t0 + 0.81 + 1.0 / 60);  // the next cycle
  EXPECT_NEAR(left->transform.localPosition.x, -0.261f, 0.02f);
  EXPECT_TRUE(left->GetComponent<TipAnimator>()->IsInvoking("PulseLeft"));
  EXPECT_TRUE(right->GetComponent<TipAnimator>()->IsInvoking("PulseRight"));
}

}  // namespace

// A chevron's two strokes meet in one round tip: the round ends at the tip
// share their centre, or the tip shows a notch.
TEST_F(Hud, ChevronStrokesMeetInOneRoundTip) {
  // Returns the centres of a stroke's two round ends. The caps have a radius of half the
  // thickness, so their centres lie (length - thickness) / 2 from the middle along the rotated
  // stroke: 40 by 10 gives 15. Both strokes share a parent, so their local positions can be
  // compared directly.
  auto capCentres = [](eng::Object* stroke) {
    const eng::Image* img = stroke->GetComponent<eng::Image>();
    const float a = stroke->transform.localEulerAngles.z * 3.14159265f / 180.f;
    const float half = (img->size.x - img->size.y) * 0.5f;
    const eng::Vec2 c(stroke->transform.localPosition.x, stroke->transform.localPosition.y);
    const eng::Vec2 d(std::cos(a) * half, std::sin(a) * half);
    return std::pair{c + d, c - d};
  };
  std::vector<eng::Object*> all;
  DrawOrder(ui->object(), all);
  int chevrons = 0;
  for (eng::Object* o : all) {
    eng::Object* up = o->Find("ChevronUp");
    eng::Object* down = o->Find("ChevronDown");
    // Without the parent test every ancestor of a chevron would find the same pair and count it
    // again.
    if (!up || !down || up->parent() != o) continue;  // Find looks deeper too
    ++chevrons;
    const auto [u0, u1] = capCentres(up);
    const auto [d0, d1] = capCentres(down);
    // Which end of a stroke forms the tip is not known here, so the closest of the four pairings
    // is taken.
    float nearest = 1e9f;
    for (eng::Vec2 a : {u0, u1})
      for (eng::Vec2 b : {d0, d1}) nearest = std::min(nearest, std::hypot(a.x - b.x, a.y - b.y));
    EXPECT_LT(nearest, 0.01f) << o->parent()->name;
  }
  // Also keeps the test from passing on an empty loop if the strokes are renamed or moved.
  EXPECT_EQ(chevrons, 4) << "two swipe hints and two lesson cards";
}
