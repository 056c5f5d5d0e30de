// Fuzz target: a whole start-up of the real game, headless, on arbitrary
// bytes as its save file. The game must start; a file it refuses, or one it
// had to repair, is kept aside byte for byte; the day's end saves a record
// that reads back as it is in memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/context.h"
#include "engine/scene.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/save_data.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"
#include "ui/main_ui.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "startup_fuzz: %s\n", what);
  std::abort();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string& DataDir() {
  static const std::string dir = test::MakeTempDir();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string dir = DataDir();
  const std::string file = DataManager::FilePath(dir);
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  std::ofstream(file, std::ios::binary) << bytes;

  test::TestApp t(dir);
  BuildCourtroomScene(t.app());
  // What the game should make of the bytes, from the reader on its own.
  SaveData expected;
  bool repaired = false;
  const bool accepted = DecodeSaveData(bytes, expected, nullptr, &repaired);
  if (accepted && DataManager::Repair(expected)) repaired = true;
  t.log().lines.clear();

  for (int i = 0; i < 5; ++i) t.Frame();
  Core* core = t.scene().FindRoot("GameController")->GetComponent<Core>();
  Check(core && core->isLoaded, "the game did not start");
  Check(DataManager::SavingWorks(), "saving is off after a start-up on a regular file");

  const std::string bad = DataManager::BadCopyPath(file, 0);
  if (!accepted || repaired) {
    Check(fs::exists(bad), "a refused or repaired file was not kept aside");
    Check(ReadAll(bad) == bytes, "the copy kept aside differs from the file");
  } else {
    Check(!fs::exists(bad), "a file taken as it is was copied aside");
  }
  if (accepted) {
    expected.firstOpen = false;
    Check(core->saveData == expected, "the game's record differs from the file's");
  }
  Check(core->saveData.currentLevel >= 0 && core->saveData.currentLevel <= 5, "currentLevel outside the case book");

  // A later save: the day's end grades and writes the record.
  core->mainUI->correctCounter = {1, 0, 1, 0, 1};
  core->OpenRoundComplete();
  t.Step(0.5);
  t.app().Notify(eng::Note::Quit);
  t.Frame();
  SaveData onDisk;
  bool again = true;
  Check(DataManager::ReadFile(file, onDisk, nullptr, &again) == DataManager::ReadResult::Ok,
        "the later save does not read back");
  Check(!again, "the later save needed repairs");
  Check(onDisk == core->saveData, "the later save differs from the record");
  return 0;
}
