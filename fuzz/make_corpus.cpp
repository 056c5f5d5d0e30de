// Writes the seed corpus: real save files made by the game's own encoder,
// from a first start to a long-played record, plus the damaged files that
// once broke the game. Regenerate with build/fuzz/fuzz/make_corpus fuzz/corpus.
#include <cstdio>
#include <fstream>
#include <string>

#include "game/save_data.h"

namespace {

void Write(const std::string& dir, const char* name, const std::string& bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string FromHex(const char* hex) {
  std::string out;
  for (const char* p = hex; p[0] && p[1]; p += 2) out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus <dir>\n");
    return 2;
  }
  const std::string dir = argv[1];

  SaveData fresh;
  fresh.grades.assign(kGradeSlots, "");
  fresh.firstOpen = false;
  Write(dir, "first-start.gd", EncodeSaveData(fresh));

  SaveData midWeek = fresh;
  midWeek.currentLevel = 3;
  midWeek.grades[0] = "A";
  midWeek.grades[1] = "C";
  midWeek.grades[2] = "F";
  midWeek.secondsPlayedGame = 312;
  Write(dir, "three-days.gd", EncodeSaveData(midWeek));

  SaveData looped = fresh;
  looped.currentLevel = 5;
  for (int i = 0; i < 6; ++i) looped.grades[i] = std::string(1, "ABCDFA"[i]);
  looped.gold = 9'000'000'000LL;
  looped.levelLoopLoc = 2;
  looped.keys = 12;
  looped.activeLanguage = "fra";
  looped.audioEnabled = false;
  looped.haptics = false;
  looped.didEnjoy = 1;
  looped.hasAcceptedGDPR = 1;
  looped.personalisedAds = 0;
  looped.secondsPlayedGame = 2'000'000'000;
  Write(dir, "every-field-set.gd", EncodeSaveData(looped));

  SaveData shortList;
  shortList.grades = {"A", "B", "", "D", "F", "A"};
  shortList.currentLevel = 1;
  Write(dir, "six-grades.gd", EncodeSaveData(shortList));

  Write(dir, "never-started.gd", EncodeSaveData(SaveData()));

  // currentLevel INT32_MAX: aborted the first day's end on every launch.
  Write(dir, "level-int32-max.gd",
        FromHex("83a474797065a85361766544617461a776657273696f6e01a66669656c647381ac63757272656e744c6576656cce7fff"
                "ffff"));

  // One flipped byte: a grade that is a number.
  std::string flipped = EncodeSaveData(midWeek);
  flipped[flipped.find("\xa1" "C")] = '\xcc';
  Write(dir, "number-grade.gd", flipped);

  Write(dir, "trailing-bytes.gd", EncodeSaveData(midWeek) + std::string("\xc1\x00junk", 6));
  return 0;
}
