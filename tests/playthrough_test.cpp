// Six whole days from the title, played through pointer events on the real
// scene, with known verdicts: every stored grade and every results row.
#include <gtest/gtest.h>

#include "cases/level_details.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/save_data.h"
#include "support/game_driver.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace {

struct Row {
  std::string grade;  // text of the grade label
  bool arrow;
};

std::vector<Row> Rows(GameDriver& g) {
  std::vector<Row> rows;
  for (DayEntry* e : g.results()->dayEntries)
    rows.push_back({e->gradeTxt->text, e->arrow->object()->activeSelf()});
  return rows;
}

TEST(Playthrough, SixDaysStoreTheCaseBookGradesAndFillTheResultsRows) {
  // Day k's verdicts and the grade they earn against the case book.
  struct Day {
    std::string verdicts;
    std::string grade;
  };
  const Day days[] = {
      {"RLRRL", "A"},  // SPEEDING: all five right
      {"LLLLL", "D"},  // SHOPLIFTING: two culprits convicted, three innocents too
      {"LRLRL", "A"},  // TAX EVASION
      {"RRRRR", "C"},  // ASSAULT: three innocents freed, two culprits too
      {"RRLRR", "B"},  // BANK ROBBERY: four right, the last culprit freed
      {"LLLLR", "F"},  // MURDER: four innocents convicted, the culprit freed
  };
  GameDriver g;
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  std::vector<std::string> stored;
  for (int d = 0; d < 6; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    g.PlayDay(days[d].verdicts);
    stored.push_back(days[d].grade);
    EXPECT_EQ(g.save().GradeAt(d), days[d].grade);
    EXPECT_EQ(g.save().currentLevel, (d + 1) % 6);
    EXPECT_EQ(g.ui()->levelResultTxt->text, days[d].grade) << "the stamp shows the day just finished";

    // Rows: graded up to today (arrow on today's row unless it is the
    // sixth), then the next day "?", the rest "-".
    const std::vector<Row> rows = Rows(g);
    ASSERT_EQ(rows.size(), 6u);
    for (int r = 0; r < 6; ++r) {
      const std::string want = r <= d ? stored[r] : r == d + 1 ? "?" : "-";
      EXPECT_EQ(rows[r].grade, want) << "row " << r;
      EXPECT_EQ(rows[r].arrow, r == d && d < 5) << "row " << r;
    }
  }

  // The file holds the same record the game holds.
  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(onDisk.GradeAt(d), days[d].grade);
  EXPECT_EQ(onDisk.currentLevel, 0);
  EXPECT_EQ(onDisk.grades.size(), 500u);
}

TEST(Playthrough, ASecondPassOverwritesTheFirstCasesGrade) {
  GameDriver g;
  g.PlayToFirstHearing();
  for (const char* v : {"RLRRL", "LLLLL", "LLLLL", "LLLLL", "LLLLL", "LLLLL"}) g.PlayDay(v);
  ASSERT_EQ(g.save().GradeAt(0), "A");
  g.PlayDay("LLLLL");  // the first case again
  EXPECT_EQ(g.save().GradeAt(0), "D");
  EXPECT_EQ(g.save().currentLevel, 1);
  EXPECT_EQ(Rows(g)[0].grade, "D");
}

}  // namespace
