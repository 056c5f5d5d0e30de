// The save record and its file: the round trip, the envelope's tolerance,
// the first start, and the mended faults (damaged files, interrupted saves,
// short grade lists, a negative case index, the web build's hooks).
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cases/level_details.h"
#include "engine/context.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/save_data.h"
#include "support/game_driver.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  std::string path = test::MakeTempDir();
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file() const { return path + "/coresaverRawFinal3b.gd"; }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An envelope around hand-made fields, as another writer might produce it.
template <class Fill>
std::string Envelope(const char* type, int version, int fieldCount, Fill fill) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  pk.pack_map(3);
  pk.pack(std::string("type"));
  pk.pack(std::string(type));
  pk.pack(std::string("version"));
  pk.pack(version);
  pk.pack(std::string("fields"));
  pk.pack_map(fieldCount);
  fill(pk);
  return std::string(buf.data(), buf.size());
}

SaveData Unusual() {
  SaveData d;
  d.gold = 9'000'000'000LL;
  d.currentLevel = 4;
  d.levelLoopLoc = 3;
  d.keys = 12;
  d.grades = {"A", "", "C"};
  d.activeLanguage = "fra";
  d.languageSet = 1;
  d.audioEnabled = false;
  d.firstOpen = false;
  d.haptics = false;
  d.didEnjoy = 1;
  d.gdprPassed = 1;
  d.hasAcceptedGDPR = 1;
  d.personalisedAds = 0;
  d.analyticsOn = 0;
  d.secondsPlayedGame = 4321;
  return d;
}

TEST(SaveFile, EveryFieldRoundTripsThroughTheFile) {
  TempDir dir;
  WriteAll(dir.file(), EncodeSaveData(Unusual()));
  GameDriver g(dir.path);
  g.Frame();
  // Start-up keeps every stored field; it only clears firstOpen (already false).
  EXPECT_EQ(g.save(), Unusual());
  SaveData back;
  ASSERT_EQ(DataManager::ReadFile(dir.file(), back, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(back, Unusual());

  // Defaults survive too: -1, "eng" and true are not lost on the way.
  SaveData fresh, decoded;
  ASSERT_TRUE(DecodeSaveData(EncodeSaveData(fresh), decoded, nullptr));
  EXPECT_EQ(decoded, fresh);
}

TEST(SaveFile, MissingFieldsKeepDefaultsUnknownOnesAreIgnoredMistypedOnesAreLogged) {
  test::TestApp t;  // for the log
  const std::string bytes = Envelope("SaveData", 1, 4, [](auto& pk) {
    pk.pack(std::string("gold"));
    pk.pack(7);
    pk.pack(std::string("aFieldFromTheFuture"));
    pk.pack(std::string("whatever"));
    pk.pack(std::string("grades"));
    pk.pack(std::vector<std::string>{"B"});
    pk.pack(std::string("currentLevel"));
    pk.pack(std::string("three"));
  });
  SaveData d;
  ASSERT_TRUE(DecodeSaveData(bytes, d, nullptr));
  EXPECT_EQ(d.gold, 7);
  EXPECT_EQ(d.grades, std::vector<std::string>{"B"});
  EXPECT_EQ(d.currentLevel, 0);
  EXPECT_EQ(d.didEnjoy, -1);
  EXPECT_EQ(d.activeLanguage, "eng");
  EXPECT_TRUE(d.haptics);
  EXPECT_TRUE(t.log().Contains("field 'currentLevel' has the wrong type"));
}

TEST(SaveFile, FirstStartWritesAFreshRepairedRecord) {
  GameDriver g;
  EXPECT_FALSE(fs::exists(g.savePath()));
  g.Frame();
  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(onDisk.grades, std::vector<std::string>(500, ""));
  EXPECT_FALSE(onDisk.firstOpen);
  EXPECT_EQ(onDisk.currentLevel, 0);
  EXPECT_TRUE(onDisk.haptics);
  EXPECT_EQ(onDisk, g.save());
}

TEST(SaveFile, DamagedFilesAreMovedAsideAndTheGameStartsFresh) {
  const std::string valid = EncodeSaveData(Unusual());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not MessagePack", std::string("\xc1 this is not a save", 21)},
      {"cut short", valid.substr(0, valid.size() / 2)},
      {"empty", ""},
      {"not a map", std::string("\x05", 1)},
      {"another type", Envelope("Settings", 1, 0, [](auto&) {})},
      {"a newer format", Envelope("SaveData", 2, 0, [](auto&) {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteAll(dir.file() + ".bad", "an older damaged file");
    WriteAll(dir.file(), c.bytes);
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_TRUE(g.core()->isLoaded);
    EXPECT_EQ(ReadAll(dir.file() + ".bad"), c.bytes) << "the newest damaged file is kept";
    int lines = 0;
    for (const std::string& l : g.log()) lines += l.find("is unreadable") != std::string::npos;
    EXPECT_EQ(lines, 1);
    SaveData onDisk;
    ASSERT_EQ(DataManager::ReadFile(dir.file(), onDisk, nullptr), DataManager::ReadResult::Ok);
    EXPECT_EQ(onDisk.grades.size(), 500u);
    EXPECT_EQ(onDisk.gold, 0);
  }
}

TEST(SaveFile, AFailedSaveLeavesThePreviousFileWhole) {
  GameDriver g;
  g.Frame();
  g.save().gold = 55;
  ASSERT_TRUE(DataManager::Save());
  const std::string before = ReadAll(g.savePath());

  // Whatever stops the write (here the temporary file cannot be created),
  // the old file is never truncated or half-written.
  fs::create_directory(g.savePath() + ".tmp");
  g.save().gold = 66;
  EXPECT_FALSE(DataManager::Save());
  EXPECT_EQ(ReadAll(g.savePath()), before);
  EXPECT_TRUE(g.t().log().Contains("could not save"));

  fs::remove(g.savePath() + ".tmp");
  EXPECT_TRUE(DataManager::Save());
  EXPECT_FALSE(fs::exists(g.savePath() + ".tmp"));
  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(onDisk.gold, 66);
}

TEST(SaveFile, WebHooksSyncAfterEverySaveAndCanRefuseToWrite) {
  struct Restore {
    ~Restore() {
      DataManager::afterSave = nullptr;
      DataManager::allowWrite = true;
    }
  } restore;
  int syncs = 0;
  DataManager::afterSave = [&] { ++syncs; };
  {
    GameDriver g;
    g.Frame();
    EXPECT_EQ(syncs, 1);  // the start-up save
    g.app().Notify(eng::Note::Quit);
    g.Frame();
    EXPECT_EQ(syncs, 2);
  }
  DataManager::allowWrite = false;
  GameDriver g;
  g.Frame();
  EXPECT_TRUE(g.core()->isLoaded);
  EXPECT_FALSE(fs::exists(g.savePath()));
  EXPECT_EQ(syncs, 2);
  EXPECT_TRUE(g.t().log().Contains("saving is switched off"));
}

TEST(SaveFile, AShortGradeListStaysShortAndIsPaddedOnlyWhenWrittenPastItsEnd) {
  TempDir dir;
  SaveData six;
  six.grades = {"A", "B", "C", "D", "F", "A"};
  six.currentLevel = 5;
  WriteAll(dir.file(), EncodeSaveData(six));
  GameDriver g(dir.path);
  g.Frame();
  EXPECT_EQ(g.save().grades.size(), 6u);

  // The results screen reads the seventh grade for the sixth row's arrow.
  g.results()->Open();
  EXPECT_EQ(g.results()->dayEntries[5]->gradeTxt->text, "A");
  EXPECT_FALSE(g.results()->dayEntries[5]->arrow->object()->activeSelf());

  // A case index past the end (a stored 7) pads the list to reach it.
  g.save().currentLevel = 7;
  g.ui()->correctCounter = {1, 1, 1, 1, 1};
  g.core()->OpenRoundComplete();
  EXPECT_EQ(g.save().grades.size(), 8u);
  EXPECT_EQ(g.save().GradeAt(7), "A");
  EXPECT_EQ(g.save().GradeAt(6), "");
  EXPECT_EQ(g.save().currentLevel, 0);
}

TEST(SaveFile, ANegativeCaseIndexFromADamagedFileStartsAtTheFirstCase) {
  TempDir dir;
  SaveData bad;
  bad.currentLevel = -3;
  WriteAll(dir.file(), EncodeSaveData(bad));
  GameDriver g(dir.path);
  g.Frame();
  EXPECT_EQ(g.save().currentLevel, 0);
  EXPECT_EQ(LevelDetails::GetLevelDetail().crime, "SPEEDING");
}

}  // namespace
