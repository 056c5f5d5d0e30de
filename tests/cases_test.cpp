// The case book and the lookup of the current case.
#include <gtest/gtest.h>

#include "cases/level_details.h"
#include "game/save_data.h"
#include "support/game_driver.h"

namespace {

TEST(CaseBook, HoldsSixCasesOfFiveSuspectsWithTheirCulprits) {
  const auto& levels = LevelDetails::levels;
  ASSERT_EQ(levels.size(), 6u);
  const int culprits[] = {2, 2, 3, 2, 2, 1};
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].crime);
    ASSERT_EQ(levels[i].people.size(), 5u);
    int guilty = 0;
    for (const PeopleDetail& p : levels[i].people) guilty += p.isGuilty;
    EXPECT_EQ(guilty, culprits[i]);
    EXPECT_EQ(levels[i].details.size(), i == 0 ? 1u : 2u);
  }
  EXPECT_EQ(levels[0].details, std::vector<std::string>{"Blue Shirt"});
  // One character plays the third suspect of two cases, guilty both times.
  for (int c : {2, 4}) {
    EXPECT_EQ(levels[c].people[2].path, "People14");
    EXPECT_TRUE(levels[c].people[2].isGuilty);
  }
}

TEST(CaseBook, TheCurrentCaseIsClampedToTheBookAndTheRecordIsLeftAlone) {
  GameDriver g;
  g.Frame();
  const struct {
    int level;
    const char* crime;
  } cases[] = {{0, "SPEEDING"}, {3, "ASSAULT"}, {5, "MURDER"}, {6, "MURDER"}, {1000, "MURDER"}, {-2, "SPEEDING"}};
  for (const auto& c : cases) {
    g.save().currentLevel = c.level;
    EXPECT_EQ(LevelDetails::GetLevelDetail().crime, c.crime) << c.level;
    EXPECT_EQ(g.save().currentLevel, c.level);
  }
  // The lookup hands out the book's own entry, not a copy that could go stale.
  g.save().currentLevel = 2;
  EXPECT_EQ(&LevelDetails::GetLevelDetail(), &LevelDetails::levels[2]);
}

}  // namespace
