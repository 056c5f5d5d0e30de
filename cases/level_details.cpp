/*
 * Builds a constant table of cases and picks one by index. BuildBook copies its literal rows into
 * levels during static initialisation; GetLevelDetail then passes the saved currentLevel to At,
 * which clamps it. Callers get references into levels, not copies.
 */
#include "cases/level_details.h"

#include "game/globals.h"
#include "game/save_data.h"

namespace {

struct Row {
  const char* crime;
  std::vector<std::string> details;
  std::vector<PeopleDetail> people;
};

std::vector<LevelDetail> BuildBook() {
  const Row rows[] = {
      {"SPEEDING", {"Blue Shirt"},
       {{"People4", false}, {"People2", true}, {"People3", false}, {"People5", false}, {"People6", true}}},
      {"SHOPLIFTING", {"Injury", "Sunglasses"},
       {{"People7", false}, {"People8", false}, {"People9", true}, {"People10", false}, {"People11", true}}},
      {"TAX EVASION", {"White Shirt", "Wearing Shorts/Skirt"},
       {{"People12", true}, {"People13", false}, {"People14", true}, {"People15", false}, {"People16", true}}},
      {"ASSAULT", {"Glasses", "Black Shoes"},
       {{"People17", true}, {"People18", false}, {"People19", false}, {"People20", false}, {"People21", true}}},
      {"BANK ROBBERY", {"Man", "Red Jacket"},
       {{"People22", false}, {"People23", false}, {"People14", true}, {"People24", false}, {"People25", true}}},
      {"MURDER", {"Pink Dress", "White Shoes"},
       {{"People26", false}, {"People27", false}, {"People28", false}, {"People29", false}, {"People30", true}}},
  };
  std::vector<LevelDetail> book;
  for (const Row& r : rows) {
    LevelDetail level;
    level.crime = r.crime;
    level.details = r.details;
    level.people = r.people;
    book.push_back(std::move(level));
  }
  return book;
}

}  // namespace

// Its order against statics of other source files is not fixed, so their initialisers must not
// read it.
const std::vector<LevelDetail> LevelDetails::levels = BuildBook();

const LevelDetail& LevelDetails::At(int index) {
  // With six cases, -1 gives the first, 5 the sixth and 6 the sixth again; front and back need a
  // non-empty book.
  if (index < 0) return levels.front();
  if (index < static_cast<int>(levels.size())) return levels[index];
  return levels.back();
}

const LevelDetail& LevelDetails::GetLevelDetail() { return At(pd::saveData().currentLevel); }
