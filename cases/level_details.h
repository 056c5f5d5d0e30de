// The case book: six fixed cases of five suspects each, built once when the
// program starts and read-only afterwards, and the lookup of the current case
// from the save record. Safe to read from anywhere on the main thread.
#pragma once
#include <string>
#include <vector>

struct PeopleDetail {
  std::string path;      // character template that portrays the suspect
  bool isGuilty = false;  // a Guilty verdict is the correct one
};

struct LevelDetail {
  std::string crime;                 // in capitals
  std::vector<std::string> details;  // the culprit's features, in display order
  std::vector<PeopleDetail> people;  // the five suspects, in hearing order
};

struct LevelDetails {
  static constexpr int kSuspectsPerDay = 5;  // every case's line-up
  static const std::vector<LevelDetail> levels;

  // Index of the book's last case; after it play goes back to the first.
  static int LastCase() { return static_cast<int>(levels.size()) - 1; }

  // The case at pd::saveData().currentLevel; the last case when the index is
  // past the end, the first when it is negative. Never changes the record.
  static const LevelDetail& GetLevelDetail();
  // The same clamp for any index.
  static const LevelDetail& At(int index);
};
