// The day results screen: one row per case in one of three states, the
// arrow on the last graded row, the pop-in and the go-on button's pulse.
#include <gtest/gtest.h>

#include "cases/level_details.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/save_data.h"
#include "game/util.h"
#include "support/game_driver.h"
#include "support/timeline.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace {

eng::Color C(const char* hex) { return Util::GetColor(hex, 1); }

// SetUp runs one frame before it takes the screen pointer, so the game has gone through its
// start-up by the time a test uses it.
struct Results : ::testing::Test {
  GameDriver g;
  RoundComplete* screen = nullptr;
  void SetUp() override {
    g.Frame();
    screen = g.results();
  }
  // Writes first[i] as the grade of day i + 1 and leaves the later days as they were, so a test
  // that reuses the driver must clear the list itself.
  void Grades(std::vector<std::string> first) {
    for (size_t i = 0; i < first.size(); ++i) g.save().SetGrade(static_cast<int>(i), first[i]);
  }
  // "graded", "next" or "upcoming", from the row's look.
  std::string State(int i) {
    // Each state needs its whole set of colours, and the two ungraded ones their placeholder text
    // too. A row that mixes two looks falls through to "?", which matches no expected state and so
    // fails the test.
    DayEntry* e = screen->dayEntries[i];
    if (e->barBkgd->color == C("FFFFFF") && e->gradeColor->color == C("E7A01D") && e->crimeTxt->color == C("0095D4"))
      return "graded";
    if (e->barBkgd->color == C("FFEF53") && e->gradeColor->color == C("E7641D") && e->crimeTxt->color == C("D46100") &&
        e->gradeTxt->text == "?")
      return "next";
    if (e->barBkgd->color == C("898989") && e->gradeColor->color == C("545454") && e->crimeTxt->color == C("F8F8F8") &&
        e->gradeTxt->text == "-")
      return "upcoming";
    return "?";
  }
};

TEST_F(Results, RowsShowGradedNextAndUpcomingDaysWithTheArrowOnTheLastGraded) {
  const struct {
    std::vector<std::string> grades;
    std::vector<std::string> states;
    int arrowRow;  // -1: none
  } cases[] = {
      {{"B"}, {"graded", "next", "upcoming", "upcoming", "upcoming", "upcoming"}, 0},
      {{"A", "C", "F"}, {"graded", "graded", "graded", "next", "upcoming", "upcoming"}, 2},
      // Every day graded: the entry after the sixth is empty, so no row carries the arrow.
      {{"A", "B", "C", "D", "F", "A"}, {"graded", "graded", "graded", "graded", "graded", "graded"}, -1},
      {{"", "A"}, {"upcoming", "graded", "next", "upcoming", "upcoming", "upcoming"}, 1},
  };
  for (const auto& c : cases) {
    // The cases share one driver. Without this reset the last case, which writes two grades, would
    // still show the previous case's grades on days 3 to 6.
    g.save().grades.assign(500, "");
    Grades(c.grades);
    screen->Open();
    for (int i = 0; i < 6; ++i) {
      DayEntry* e = screen->dayEntries[i];
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_EQ(State(i), c.states[i]);
      EXPECT_EQ(e->dayTxt->text, "DAY " + std::to_string(i + 1));
      EXPECT_EQ(e->crimeTxt->text, LevelDetails::levels[i].crime);
      EXPECT_EQ(e->barBkgdCircle->color, e->barBkgd->color);
      EXPECT_EQ(e->arrow->object()->activeSelf(), i == c.arrowRow);
      EXPECT_EQ(e->arrow->color, C("F86B53"));
      if (c.states[i] == "graded") {
        EXPECT_EQ(e->gradeTxt->text, c.grades[i]);
      }
      // A shown C sits slightly further left than other texts. Rows are reused, so the offset must
      // also be undone: row 1 shows C in the second case and B in the third.
      const bool isC = c.states[i] == "graded" && c.grades[i] == "C";
      EXPECT_FLOAT_EQ(e->gradeTxt->object()->transform.localPosition.x, isC ? 0.463f : 0.479f);
    }
    screen->Close();
  }
}

TEST_F(Results, RowsPopInOneByOneThenTheButtonPulses) {
  Timeline tl(g);
  // Switched on by hand first, so the check after Open proves that opening hides it.
  g.ui()->levelBar->SetActive(true);
  Grades({"A"});
  const double t0 = g.time();
  screen->Open();
  EXPECT_TRUE(screen->object()->activeSelf());
  EXPECT_FALSE(g.ui()->levelBar->activeSelf());
  EXPECT_FALSE(screen->playBtn->activeSelf());
  for (int i = 0; i < 6; ++i) {
    // Rows start 0.1 s apart and are sampled 0.02 s after their start: at 0.22 s row 2 has grown a
    // little while row 3, due at 0.3 s, is still at zero.
    g.StepUntil(t0 + 0.1 * i + 0.02);
    eng::Object* row = screen->dayEntries[i]->object();
    EXPECT_GT(row->transform.localScale.x, 0.f) << "row " << i << " has started";
    if (i < 5) {
      EXPECT_FLOAT_EQ(screen->dayEntries[i + 1]->object()->transform.localScale.x, 0.f) << i + 1;
    }
  }
  // Just before the first pulse at 0.9 s: the rows have settled at full size, yet the button is
  // still hidden.
  g.StepUntil(t0 + 0.88);
  EXPECT_FALSE(screen->playBtn->activeSelf());
  for (DayEntry* e : screen->dayEntries) EXPECT_FLOAT_EQ(e->object()->transform.localScale.x, 0.24f);
  g.StepUntil(t0 + 0.95);
  EXPECT_TRUE(screen->playBtn->activeSelf());
  EXPECT_AT(tl, "RoundComplete.Pulse", t0, 0.9);
  g.StepUntil(t0 + 2.5);
  EXPECT_AT(tl, "RoundComplete.Pulse", t0, 2.4);
  screen->Close();
  EXPECT_FALSE(screen->object()->activeSelf());
  // Close puts the button back to its resting scale and cancels the pending pulse, wherever the
  // pulse had got to.
  EXPECT_FLOAT_EQ(screen->playBtn->transform.localScale.x, 0.3f);
  EXPECT_FALSE(screen->IsInvoking("Pulse"));
}

TEST_F(Results, ClosingBeforeTheFirstPulseKeepsTheButtonHidden) {
  Grades({"A"});
  screen->Open();
  // Closes at 0.5 s, before the first pulse at 0.9 s. The next 2 s run past 0.9 and 2.4 s, when
  // pulses would have shown the button.
  g.Step(0.5);
  screen->Close();
  g.Step(2.0);
  EXPECT_FALSE(screen->playBtn->activeSelf());
}

}  // namespace
