// The save record and its file: the round trip, the envelope's tolerance,
// the first start, and the mended faults (damaged, repaired and unreadable
// files and the copies kept aside, interrupted saves, stale temporaries,
// links, short grade lists, case indexes outside the case book, the web
// build's hooks).
#include <gtest/gtest.h>
#include <msgpack.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Owns a fresh folder for one test. Declare it before the GameDriver that uses it: locals are
// destroyed in reverse order, so the game is gone before its folder is. The error code keeps a
// failed removal from throwing out of the destructor.
struct TempDir {
  std::string path = test::MakeTempDir();
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file() const { return DataManager::FilePath(path); }
};

// Reads in binary so no byte is translated. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, before a game started on the next line reads the file.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Takes two digits per byte, so "ce7f" becomes the bytes 0xce and 0x7f; a single digit left at the
// end is ignored.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A save whose currentLevel is INT32_MAX, as a damaged file held it.
const std::string kHugeLevelSave = FromHex(
    "83a474797065a85361766544617461a776657273696f6e01a66669656c647381ac63757272656e744c6576656cce7fffffff");

// An envelope around hand-made fields, as another writer might produce it.
template <class Fill>
std::string Envelope(const char* type, int version, int fieldCount, Fill fill) {
  // `fill` must pack fieldCount names, each followed by its value. Nothing here checks that, which
  // lets the damaged-file cases build records whose count and contents disagree.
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

// Plays the day's end as the courtroom does after the fifth verdict.
void GradeTheDay(GameDriver& g) {
  // Five correct verdicts earn an "A". OpenRoundComplete then stores the grade under the current
  // case, moves on to the next case and saves, which the tests below rely on.
  g.ui()->correctCounter = {1, 1, 1, 1, 1};
  g.core()->OpenRoundComplete();
}

// Reads the file independently of the running game's record. A failed read is reported but does
// not stop the test, so the caller may then compare a record that was not filled from the file.
SaveData OnDisk(const std::string& path) {
  SaveData d;
  std::string why;
  EXPECT_EQ(DataManager::ReadFile(path, d, &why), DataManager::ReadResult::Ok) << why;
  return d;
}

// The switches are static and outlive any one GameDriver. Restoring them in a destructor also
// covers a test that leaves early through an ASSERT, and drops a hook that captured the test's
// locals.
struct RestoreSwitches {
  ~RestoreSwitches() {
    DataManager::afterSave = nullptr;
    DataManager::allowWrite = true;
  }
};

// Every field differs from its default, so one that is lost on the way shows up as a difference.
// The gold needs more than 32 bits, one grade in the middle is empty, and case 4 lies inside the
// case book so that start-up leaves it alone.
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
  // The start-up frame has saved by now, so this checks the game's own write as well as its read.
  EXPECT_EQ(OnDisk(dir.file()), Unusual());
  EXPECT_FALSE(fs::exists(dir.file() + ".bad")) << "a clean file is not copied aside";

  // Defaults survive too: -1, "eng" and true are not lost on the way.
  SaveData fresh, decoded;
  // Starts as true so that the check below proves the decoder sets it to false for a clean record.
  bool repaired = true;
  ASSERT_TRUE(DecodeSaveData(EncodeSaveData(fresh), decoded, nullptr, &repaired));
  EXPECT_EQ(decoded, fresh);
  EXPECT_FALSE(repaired);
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
    // A string where a number belongs: the field is skipped and logged, currentLevel keeps its
    // default of 0, and the rest of the record still loads.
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

// Bytes of any shape where the record allows them: bad grades, unknown
// fields however wide or deep, junk after the record. The known fields are
// read; `repaired` says the next save would not write the same bytes back.
TEST(SaveFile, TheReaderKeepsWhatItCanWhateverSurroundsIt) {
  test::TestApp t;
  using Pk = msgpack::packer<msgpack::sbuffer>;
  // Puts gold ahead of the grades, so each case also shows that a bad grade list does not cost the
  // fields already read.
  auto withGrades = [](std::function<void(Pk&)> grades) {
    return Envelope("SaveData", 1, 2, [&](Pk& pk) {
      pk.pack(std::string("gold"));
      pk.pack(42);
      pk.pack(std::string("grades"));
      grades(pk);
    });
  };
  // The unknown value sits between two known fields. The reader has to step over exactly its
  // bytes, or it would not find the grades that follow.
  auto withUnknown = [](std::function<void(Pk&)> value) {
    return Envelope("SaveData", 1, 3, [&](Pk& pk) {
      pk.pack(std::string("gold"));
      pk.pack(42);
      pk.pack(std::string("fromTheFuture"));
      value(pk);
      pk.pack(std::string("grades"));
      pk.pack(std::vector<std::string>{"A", "B", "C"});
    });
  };
  const std::vector<std::string> abc = {"A", "B", "C"};
  // A clean record with the same gold and grades as the other cases; the last case appends its
  // junk to these bytes.
  const std::string plain = EncodeSaveData([] {
    SaveData d;
    d.gold = 42;
    d.grades = {"A", "B", "C"};
    return d;
  }());
  std::string manyFields;
  {
    // 257 fields: the 16 we know and 241 from a newer writer.
    msgpack::sbuffer buf;
    Pk pk(buf);
    pk.pack_map(3);
    pk.pack(std::string("type"));
    pk.pack(std::string("SaveData"));
    pk.pack(std::string("version"));
    pk.pack(1);
    pk.pack(std::string("fields"));
    // The two fields packed below and the 255 from the loop make 257, a count that does not fit in
    // one byte. The expected log line therefore speaks of 255 unknown fields.
    pk.pack_map(257);
    pk.pack(std::string("gold"));
    pk.pack(42);
    pk.pack(std::string("grades"));
    pk.pack(abc);
    for (int i = 0; i < 255; ++i) {
      pk.pack("extra" + std::to_string(i));
      pk.pack(i);
    }
    manyFields.assign(buf.data(), buf.size());
  }
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> grades;
    const char* logged;
  } cases[] = {
      {"a nil grade", withGrades([](Pk& pk) {
         pk.pack_array(3);
         pk.pack(std::string("A"));
         // A grade that is not a string becomes an empty one and keeps its place, so "C" still
         // belongs to the third day.
         pk.pack_nil();
         pk.pack(std::string("C"));
       }),
       {"A", "", "C"}, "1 grade(s) are not strings (the first at index 1)"},
      {"a number and a map among the grades", withGrades([](Pk& pk) {
         pk.pack_array(4);
         pk.pack(std::string("A"));
         pk.pack(65);
         // One element made of several nested values: a map from 1 to a list holding nil. It must
         // be skipped as a whole and count as one bad grade, or "D" would not land at index 3.
         pk.pack_map(1);
         pk.pack(1);
         pk.pack_array(1);
         pk.pack_nil();
         pk.pack(std::string("D"));
       }),
       {"A", "", "", "D"}, "2 grade(s) are not strings (the first at index 1)"},
      {"grades past the slots", withGrades([](Pk& pk) { pk.pack(std::vector<std::string>(600, "B")); }),
       std::vector<std::string>(500, "B"), "dropping 100 grade(s) past the 500 slots"},
      {"257 fields", manyFields, abc, "ignoring 255 unknown field(s)"},
      {"deep nesting in an unknown field", withUnknown([](Pk& pk) {
         // A hundred thousand lists, each inside the one before. A reader that called itself once
         // per level could run out of stack here.
         for (int i = 0; i < 100000; ++i) pk.pack_array(1);
         pk.pack_nil();
       }),
       abc, "ignoring 1 unknown field(s)"},
      {"a wide unknown field", withUnknown([](Pk& pk) {
         // More than 65535 pairs, so the map's length needs the 32-bit form and the reader has
         // 140000 values to step over.
         pk.pack_map(70000);
         for (int i = 0; i < 70000; ++i) {
           pk.pack(i);
           pk.pack_nil();
         }
       }),
       abc, "ignoring 1 unknown field(s)"},
      {"a 2 MiB unknown string", withUnknown([](Pk& pk) { pk.pack(std::string(2u << 20, 'x')); }), abc,
       "ignoring 1 unknown field(s)"},
      {"junk past 1 MiB after the record", plain + std::string((1u << 20) + 5, '\xc1'), abc,
       "ignoring 1048581 bytes after the record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one log. Without clearing it, an "ignoring 1 unknown field(s)" line from one
    // case would satisfy the next one that expects the same text.
    t.log().lines.clear();
    SaveData d;
    bool repaired = false;
    std::string why;
    // A refused record fails its own case and moves on, so the remaining shapes are still tried.
    // The sizes in the expected logs follow from the input: 600 grades less 500 slots drops 100,
    // and 1048576 + 5 bytes of junk gives 1048581.
    if (!DecodeSaveData(c.bytes, d, &why, &repaired)) {
      ADD_FAILURE() << "refused: " << why;
      continue;
    }
    EXPECT_EQ(d.gold, 42);
    EXPECT_EQ(d.grades, c.grades);
    EXPECT_TRUE(repaired);
    EXPECT_TRUE(t.log().Contains(c.logged)) << (t.log().lines.empty() ? "" : t.log().lines[0]);
  }

  // A repeated field: the first one counts.
  const std::string twice = Envelope("SaveData", 1, 2, [](Pk& pk) {
    // Saving would write gold once, so the bytes would change even though the value read is valid;
    // that is why this counts as repaired.
    pk.pack(std::string("gold"));
    pk.pack(1);
    pk.pack(std::string("gold"));
    pk.pack(2);
  });
  SaveData d;
  bool repaired = false;
  ASSERT_TRUE(DecodeSaveData(twice, d, nullptr, &repaired));
  EXPECT_EQ(d.gold, 1);
  EXPECT_TRUE(repaired);
}

TEST(SaveFile, FirstStartWritesAFreshRepairedRecord) {
  GameDriver g;
  // Constructing the driver writes nothing; the first save comes with the first frame.
  EXPECT_FALSE(fs::exists(g.savePath()));
  g.Frame();
  const SaveData onDisk = OnDisk(g.savePath());
  EXPECT_EQ(onDisk.grades, std::vector<std::string>(500, ""));
  EXPECT_FALSE(onDisk.firstOpen);
  EXPECT_EQ(onDisk.currentLevel, 0);
  EXPECT_TRUE(onDisk.haptics);
  EXPECT_EQ(onDisk, g.save());
  EXPECT_FALSE(fs::exists(g.savePath() + ".bad"));
}

TEST(SaveFile, DamagedFilesAreMovedAsideAndTheGameStartsFresh) {
  const std::string valid = EncodeSaveData(Unusual());
  // The case with a field count past the end keeps the first 31 bytes of an empty envelope, which
  // is everything up to the name "fields", and swaps the empty map for a 32-bit one that claims
  // 4294967295 entries with no bytes behind them.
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
      {"a field count past the end", Envelope("SaveData", 1, 0, [](auto&) {}).substr(0, 31) +
                                         std::string("\xdf\xff\xff\xff\xff", 5)},
      {"a reserved byte inside an unknown field", Envelope("SaveData", 1, 1, [](auto& pk) {
         // The envelope promises one field but only its name is packed. The byte added after it,
         // 0xc1, is one MessagePack reserves, so it cannot be skipped as a value.
         pk.pack(std::string("x"));
       }) + std::string("\xc1", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // A copy from an earlier start is already in place, so this start has to shift it to ".bad.1"
    // rather than overwrite it.
    WriteAll(dir.file() + ".bad", "an older damaged file");
    WriteAll(dir.file(), c.bytes);
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_TRUE(g.core()->isLoaded);
    EXPECT_EQ(ReadAll(dir.file() + ".bad"), c.bytes) << "the newest damaged file is kept";
    EXPECT_EQ(ReadAll(dir.file() + ".bad.1"), "an older damaged file") << "and the one before it";
    EXPECT_EQ(g.t().log().Count("is damaged"), 1);
    const SaveData onDisk = OnDisk(dir.file());
    EXPECT_EQ(onDisk.grades.size(), 500u);
    // Fresh gold shows that nothing decoded from a refused file leaks into the new record, even
    // when its start was readable, as in the cut-short save.
    EXPECT_EQ(onDisk.gold, 0);
  }
}

TEST(SaveFile, TheLastThreeDamagedFilesAreKeptAndOnlyTheOldestGoes) {
  TempDir dir;
  // The position in this list is the copy's age in starts: 0 is the newest.
  const std::string aside[] = {dir.file() + ".bad", dir.file() + ".bad.1", dir.file() + ".bad.2"};
  // Four starts, one more than there are places. After the fourth, the copies from newest to
  // oldest are #4, #3 and #2, and #1 is gone.
  for (int start = 1; start <= 4; ++start) {
    SCOPED_TRACE(start);
    // Overwrites the fresh save the previous start left behind, so each start meets a damaged file
    // of its own.
    WriteAll(dir.file(), "damaged #" + std::to_string(start));
    GameDriver g(dir.path);
    g.Frame();
    for (int age = 0; age < 3; ++age) {
      // The start whose file should be at this age. At start 2, age 1 gives file #1, and age 2
      // gives 0, meaning that place is still unused.
      const int from = start - age;
      if (from >= 1)
        EXPECT_EQ(ReadAll(aside[age]), "damaged #" + std::to_string(from)) << aside[age];
      else
        EXPECT_FALSE(fs::exists(aside[age])) << aside[age];
    }
    EXPECT_FALSE(fs::exists(dir.file() + ".bad.3"));
  }
}

// A file that loads but had to be repaired keeps its original bytes aside,
// so the start-up save cannot be the end of whatever it held.
TEST(SaveFile, ARepairedFileIsCopiedAsideBeforeTheFirstSave) {
  SaveData graded;
  graded.grades = {"A", "B", "C", "D", "F", "A"};
  graded.currentLevel = 3;
  graded.firstOpen = false;
  std::string flipped = EncodeSaveData(graded);
  // 0xa1 opens a one-byte string and 0xcc an 8-bit number; both take one more byte, so the rest of
  // the record still lines up. The literal is split because B would otherwise be read as part of
  // the hex escape.
  flipped[flipped.find("\xa1" "B")] = '\xcc';  // one flipped byte: the grade "B" becomes the number 66
  const std::string typo = Envelope("SaveData", 1, 2, [](auto& pk) {
    pk.pack(std::string("gold"));
    pk.pack(std::string("lots"));
    pk.pack(std::string("grades"));
    pk.pack(std::vector<std::string>{"A", "B", "C", "D", "F", "A"});
  });
  const struct {
    const char* what;
    std::string bytes;
    // An empty grade shows as nothing between two commas, so "A,,C" has its second grade missing,
    // and 500 empty slots join into 499 commas.
    std::string grades;  // joined
    int32_t level;
  } cases[] = {
      {"a number among the grades", flipped, "A,,C,D,F,A", 3},
      {"a mistyped field", typo, "A,B,C,D,F,A", 0},
      {"currentLevel INT32_MAX", kHugeLevelSave, std::string(499, ','), 0},
      {"bytes after the record", EncodeSaveData(graded) + "junk", "A,B,C,D,F,A", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteAll(dir.file(), c.bytes);
    GameDriver g(dir.path);
    g.Frame();
    std::string joined;
    for (size_t i = 0; i < g.save().grades.size(); ++i) joined += (i ? "," : "") + g.save().grades[i];
    EXPECT_EQ(joined, c.grades);
    EXPECT_EQ(g.save().currentLevel, c.level);
    EXPECT_EQ(ReadAll(dir.file() + ".bad"), c.bytes) << "the original, byte for byte";
    EXPECT_TRUE(g.t().log().Contains("needed repairs; its original bytes are kept as"));
    // The file now holds the repaired record, so the copy beside it is where the original bytes
    // survive.
    EXPECT_EQ(OnDisk(dir.file()), g.save());
  }
}

TEST(SaveFile, ACaseIndexOutsideTheCaseBookStartsAtTheFirstCase) {
  // -3 and 6 lie outside the valid 0 to 5, 6 by a single step; the large values would reach far
  // past the case list if they were used as an index.
  for (int32_t level : {-3, 6, 100000, 100000000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(level);
    TempDir dir;
    SaveData bad;
    bad.currentLevel = level;
    // The file itself is well formed and only the value is out of range.
    WriteAll(dir.file(), EncodeSaveData(bad));
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_EQ(g.save().currentLevel, 0);
    EXPECT_EQ(LevelDetails::GetLevelDetail().crime, "SPEEDING");
    EXPECT_TRUE(g.t().log().Contains("is outside the case book (0..5); using 0"));
    // The day's end grades the first case and saves a record that reads back.
    GradeTheDay(g);
    EXPECT_EQ(g.save().GradeAt(0), "A");
    // Grading case 0 moves the game to case 1, so the replaced index is what play continues from,
    // not merely what is shown.
    EXPECT_EQ(g.save().currentLevel, 1);
    EXPECT_EQ(g.save().grades.size(), 500u);
    EXPECT_EQ(OnDisk(dir.file()), g.save());
  }
}

TEST(SaveFile, GradesAreStoredOnlyInsideTheFixedSlots) {
  test::TestApp t;
  SaveData d;
  // The list starts at its full 500 slots, so a stray write would show as a changed entry or a
  // changed size.
  d.grades.assign(kGradeSlots, "");
  // -1 and 500 are the nearest indexes outside the slots. The huge ones would make the list grow
  // enormously if it were padded to reach them.
  for (int index : {-1, 500, 100000, 100000000, INT_MAX}) {
    SCOPED_TRACE(index);
    d.SetGrade(index, "A");
    EXPECT_EQ(d.grades, std::vector<std::string>(kGradeSlots, ""));
    EXPECT_TRUE(t.log().Contains("grade index " + std::to_string(index) + " is outside the 500 slots"));
  }
  d.SetGrade(499, "B");
  EXPECT_EQ(d.GradeAt(499), "B");
  SaveData shortList;
  // Below the limit a shorter list grows just far enough: writing index 7 gives 7 + 1 = 8 entries,
  // not 500.
  shortList.SetGrade(7, "C");
  EXPECT_EQ(shortList.grades.size(), 8u);
}

// Only a file that was read and failed to decode is damaged; one that
// cannot be read is left as it is and the run does not save over it.
TEST(SaveFile, AFileThatCannotBeReadIsLeftUntouchedAndTheRunDoesNotSave) {
  // Needed because an unreadable file switches allowWrite off for the run, and the end of this
  // test switches it off by hand.
  RestoreSwitches restore;
  const std::string valid = EncodeSaveData(Unusual());
  const struct {
    const char* what;
    std::function<void(const std::string& file)> make;
    const char* logged;
    // Marks the case that depends on permission bits. Root can open the file regardless, so the
    // case is skipped for that user.
    bool rootReadsIt = false;
  } cases[] = {
      {"a directory", [](const std::string& f) { fs::create_directory(f); }, "it is not a regular file"},
      {"a pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0644); }, "it is not a regular file"},
      {"a link to a save",
       [&](const std::string& f) {
         // The link leads to a perfectly good save, so refusing it is a matter of the link itself;
         // the target must be neither loaded nor changed.
         WriteAll(f + ".elsewhere", valid);
         fs::create_symlink(f + ".elsewhere", f);
       },
       "and links are not followed"},
      {"a dangling link", [](const std::string& f) { fs::create_symlink(f + ".gone", f); },
       "which points at nothing"},
      {"a file we may not read",
       [&](const std::string& f) {
         WriteAll(f, valid);
         fs::permissions(f, fs::perms::none);
       },
       "it cannot be opened: Permission denied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootReadsIt && ::geteuid() == 0) continue;
    TempDir dir;
    c.make(dir.file());
    // symlink_status looks at the link itself, so a dangling link still has a type to compare
    // afterwards.
    const fs::file_status before = fs::symlink_status(dir.file());
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_TRUE(g.core()->isLoaded);
    // The valid save holds three grades, so 500 shows that the record was not taken from it.
    EXPECT_EQ(g.save().grades.size(), 500u) << "a fresh record";
    EXPECT_TRUE(g.t().log().Contains("cannot be read ("));
    EXPECT_TRUE(g.t().log().Contains(c.logged));
    EXPECT_TRUE(g.t().log().Contains("leaving it untouched"));
    EXPECT_FALSE(DataManager::allowWrite);
    EXPECT_FALSE(DataManager::SavingWorks());
    // Reaches the point where the game would normally save; the checks below show that the path is
    // still what it was.
    GradeTheDay(g);
    EXPECT_EQ(fs::symlink_status(dir.file()).type(), before.type());
    // Asked through symlink_status so that a dangling link at the ".bad" path would count as
    // existing too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file() + ".bad")));
    if (fs::exists(dir.file() + ".elsewhere")) {
      EXPECT_EQ(ReadAll(dir.file() + ".elsewhere"), valid);
    }
  }

  // The next game in the same process starts with saving on again, but a
  // front end's own switch stays as it set it.
  {
    // The last unreadable file left saving off. This driver runs without anyone resetting the
    // switch, so it shows that the game undoes its own change.
    GameDriver g;
    g.Frame();
    EXPECT_TRUE(DataManager::allowWrite);
    EXPECT_TRUE(DataManager::SavingWorks());
    EXPECT_TRUE(fs::exists(g.savePath()));
  }
  // Set before the driver exists, as a front end would do, and therefore not the game's to undo.
  DataManager::allowWrite = false;
  GameDriver g;
  g.Frame();
  EXPECT_FALSE(DataManager::allowWrite);
  EXPECT_FALSE(fs::exists(g.savePath()));
}

TEST(SaveFile, AFailedSaveLeavesThePreviousFileWhole) {
  GameDriver g;
  g.Frame();
  g.save().gold = 55;
  ASSERT_TRUE(DataManager::Save());
  EXPECT_TRUE(DataManager::SavingWorks());
  const std::string before = ReadAll(g.savePath());

  // Whatever stops the write (here a directory with something in it sits at
  // the temporary path), the old file is never truncated or half-written.
  fs::create_directories(g.savePath() + ".tmp/keep");
  // Changes only the record in memory; the file must go on holding 55 while saves fail.
  g.save().gold = 66;
  EXPECT_FALSE(DataManager::Save());
  EXPECT_FALSE(DataManager::SavingWorks());
  EXPECT_EQ(ReadAll(g.savePath()), before);
  EXPECT_TRUE(g.t().log().Contains("could not save"));
  EXPECT_TRUE(g.t().log().Contains("the previous file is unchanged"));
  EXPECT_TRUE(fs::exists(g.savePath() + ".tmp/keep")) << "nobody's files are deleted";

  // With the obstacle gone, the next Save succeeds in the same run and SavingWorks recovers with
  // it; no restart is needed.
  fs::remove_all(g.savePath() + ".tmp");
  EXPECT_TRUE(DataManager::Save());
  EXPECT_TRUE(DataManager::SavingWorks());
  EXPECT_FALSE(fs::exists(g.savePath() + ".tmp"));
  EXPECT_EQ(OnDisk(g.savePath()).gold, 66);
}

TEST(SaveFile, AFailedFirstSaveDoesNotClaimAPreviousFile) {
  GameDriver g;
  // A non-empty text makes the storage double refuse writes and becomes the reason in the log. It
  // is set before the first frame so that the start-up save is the one that fails.
  g.t().doubles().storage.failWrites = "no space left on device";
  g.Frame();
  EXPECT_TRUE(g.t().log().Contains("could not save " + g.savePath() + " (no space left on device)"));
  EXPECT_FALSE(g.t().log().Contains("the previous file is unchanged"));
  EXPECT_TRUE(g.t().log().Contains("there is no save file yet"));
  EXPECT_FALSE(DataManager::SavingWorks());
}

TEST(SaveFile, AStaleTemporaryIsClearedBeforeWriting) {
  const struct {
    const char* what;
    std::function<void(const std::string& tmp)> make;
    const char* logged;
  } cases[] = {
      {"an empty directory", [](const std::string& tmp) { fs::create_directory(tmp); },
       "cleared a stale temporary directory"},
      {"a half-written file", [](const std::string& tmp) { WriteAll(tmp, "\x83\xa4ty"); },
       "cleared a stale temporary file"},
      {"a dangling link", [](const std::string& tmp) { fs::create_symlink(tmp + ".gone", tmp); },
       "cleared a stale temporary file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The leftover is in place before the game starts, so the start-up save is the one that has to
    // clear it.
    c.make(dir.file() + ".tmp");
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_TRUE(DataManager::SavingWorks());
    EXPECT_TRUE(g.t().log().Contains(c.logged));
    // Checks the path itself, because plain exists would follow a dangling link and report it as
    // absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file() + ".tmp")));
    EXPECT_EQ(OnDisk(dir.file()), g.save());
  }
}

TEST(SaveFile, WebHooksSyncAfterEverySaveAndCanRefuseToWrite) {
  RestoreSwitches restore;
  int syncs = 0;
  // Counts the calls, so the test can tell one sync per completed save from none for a refused
  // one.
  DataManager::afterSave = [&] { ++syncs; };
  {
    GameDriver g;
    g.Frame();
    EXPECT_EQ(syncs, 1);  // the start-up save
    // Quitting triggers the second save, which takes the count from 1 to 2.
    g.app().Notify(eng::Note::Quit);
    g.Frame();
    EXPECT_EQ(syncs, 2);
  }
  DataManager::allowWrite = false;
  GameDriver g;
  g.Frame();
  EXPECT_TRUE(g.core()->isLoaded);
  EXPECT_FALSE(fs::exists(g.savePath()));
  // Still 2: a save that was refused does not call the hook.
  EXPECT_EQ(syncs, 2);
  EXPECT_TRUE(g.t().log().Contains("saving is switched off"));
  EXPECT_FALSE(DataManager::SavingWorks());
}

TEST(SaveFile, AShortGradeListStaysShortAndIsPaddedOnlyWhenWrittenPastItsEnd) {
  TempDir dir;
  SaveData six;
  six.grades = {"A", "B", "C", "D", "F", "A"};
  six.currentLevel = 5;
  WriteAll(dir.file(), EncodeSaveData(six));
  GameDriver g(dir.path);
  g.Frame();
  // Start-up leaves a short list at its own length. Compare the first start, where the fresh
  // record gets all 500 slots.
  EXPECT_EQ(g.save().grades.size(), 6u);

  // The results screen reads the seventh grade for the sixth row's arrow.
  g.results()->Open();
  // The sixth row is graded but the seventh grade, index 6, lies past the end of the list. It
  // reads as empty, so the row carries no arrow.
  EXPECT_EQ(g.results()->dayEntries[5]->gradeTxt->text, "A");
  EXPECT_FALSE(g.results()->dayEntries[5]->arrow->object()->activeSelf());

  // A case index past the end (a stored 7) pads the list to reach it.
  g.save().currentLevel = 7;
  GradeTheDay(g);
  // Writing index 7 pads six entries to 7 + 1 = 8; the skipped index 6 is filled with an empty
  // grade.
  EXPECT_EQ(g.save().grades.size(), 8u);
  EXPECT_EQ(g.save().GradeAt(7), "A");
  EXPECT_EQ(g.save().GradeAt(6), "");
  // The case after 7 is not 8: moving on brings the index back inside the case book, at 0.
  EXPECT_EQ(g.save().currentLevel, 0);
}

}  // namespace
