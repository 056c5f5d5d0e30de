/*
 * Brings the saved record into memory at start-up and writes it back on demand, with file access
 * going through the current context's storage. A load reads the bytes, decodes them, installs a
 * stored or fresh record in the controller, repairs it and only then starts the game's services.
 * On the way it decides whether later saves may replace the file. That decision lives in a shared
 * write switch plus two run flags, which the save path and the status query read. The controller
 * must already be set, because the live record sits inside it.
 */
#include "game/data_manager.h"

#include "cases/level_details.h"
#include "engine/context.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/save_data.h"

std::string DataManager::savePath = "coresaverRawFinal3b";
std::function<void()> DataManager::afterSave;
bool DataManager::allowWrite = true;
bool DataManager::anotherCopyOpen = false;

namespace {
// State of this run, cleared by every Load so one game in a process does not
// inherit another's.
bool g_lastSaveFailed = false;
// True only when Load itself turned allowWrite off, so StartRun can tell that apart from a front
// end's choice.
bool g_loadSwitchedOffWrite = false;

// The context's data directory; without one nothing can be read or written.
eng::Storage* Disk(std::string* why) {
  // The context pointer is tested before Ctx() is called, so the file helpers fail with a reason
  // when no game is running.
  eng::Storage* storage = eng::g_currentContext ? eng::Ctx().services.storage : nullptr;
  if (!storage && why) *why = "there is no storage";
  return storage;
}

bool Exists(const std::string& path) {
  eng::Storage* disk = Disk(nullptr);
  return disk && disk->Exists(path);
}

// Saving stays off until the next Load; a front end's own switch is kept.
void SwitchOffSavingForThisRun() {
  // When writing is already off the flag stays false, so the next StartRun does not turn on what a
  // front end turned off.
  if (!DataManager::allowWrite) return;
  DataManager::allowWrite = false;
  g_loadSwitchedOffWrite = true;
}

void StartRun() {
  if (g_loadSwitchedOffWrite) DataManager::allowWrite = true;
  g_loadSwitchedOffWrite = false;
  g_lastSaveFailed = false;
}

// Makes room at age 0 by moving every copy one age up; only the oldest is
// removed.
bool RotateBadCopies(const std::string& path, std::string* why) {
  eng::Storage* disk = Disk(why);
  if (!disk) return false;
  std::string err;
  // With kBadCopies at 3 the oldest copy ends in ".bad.2". Once it is gone, ".bad.1" moves to
  // ".bad.2", then ".bad" to ".bad.1". Going from old to new means each target name is free before
  // its rename; the other direction would run into copies not yet moved.
  const std::string oldest = DataManager::BadCopyPath(path, DataManager::kBadCopies - 1);
  if (disk->Exists(oldest) && !disk->Remove(oldest, &err)) {
    if (why) *why = "cannot remove the oldest copy " + oldest + ": " + err;
    return false;
  }
  for (int age = DataManager::kBadCopies - 2; age >= 0; --age) {
    const std::string from = DataManager::BadCopyPath(path, age);
    const std::string to = DataManager::BadCopyPath(path, age + 1);
    if (disk->Exists(from) && !disk->Rename(from, to, &err)) {
      if (why) *why = "cannot move " + from + " to " + to + ": " + err;
      return false;
    }
  }
  return true;
}

// Keeps the file's bytes aside as the newest copy: `copy` null moves the file
// itself, otherwise those bytes are written (the file stays).
bool KeepAside(const std::string& path, const std::string* copy, std::string* why) {
  // A failed rotation stops here, before the save file itself is touched.
  if (!RotateBadCopies(path, why)) return false;
  const std::string bad = DataManager::BadCopyPath(path, 0);
  if (copy) return DataManager::WriteFileAtomic(bad, *copy, why);
  std::string err;
  if (!Disk(nullptr)->Rename(path, bad, &err)) {  // RotateBadCopies found the storage
    if (why) *why = "cannot move it: " + err;
    return false;
  }
  return true;
}

}  // namespace

// A failed write keeps this false until a later Save succeeds or Load starts a new run.
bool DataManager::SavingWorks() { return allowWrite && !g_lastSaveFailed; }

std::string DataManager::FilePath() {
  eng::Storage* storage = eng::Ctx().services.storage;
  // Without a storage the path falls back to the working directory, but a context must exist.
  return FilePath(storage ? storage->DataDir() : std::string("."));
}

std::string DataManager::FilePath(const std::string& dir) { return dir + "/" + savePath + ".gd"; }

std::string DataManager::BadCopyPath(const std::string& path, int age) {
  return path + ".bad" + (age > 0 ? "." + std::to_string(age) : std::string());
}

DataManager::ReadResult DataManager::ReadBytes(const std::string& path, std::string& bytes, std::string* why) {
  eng::Storage* disk = Disk(why);
  return disk ? ReadBytes(*disk, path, bytes, why) : ReadResult::CannotRead;
}

DataManager::ReadResult DataManager::ReadBytes(eng::Storage& disk, const std::string& path, std::string& bytes,
                                               std::string* why) {
  switch (disk.ReadAll(path, bytes, kMaxSaveFileBytes, why)) {
    case eng::Storage::ReadResult::Ok: return ReadResult::Ok;
    case eng::Storage::ReadResult::Missing: return ReadResult::Missing;
    case eng::Storage::ReadResult::CannotRead: return ReadResult::CannotRead;
    case eng::Storage::ReadResult::TooLarge: break;
  }
  // Too large counts as Damaged, not CannotRead, so Load tries to move the file aside instead of
  // leaving it in place and switching saving off.
  if (why) *why = "the file is too large to be a save record";
  return ReadResult::Damaged;
}

DataManager::ReadResult DataManager::ReadFile(const std::string& path, SaveData& out, std::string* why,
                                              bool* repaired) {
  eng::Storage* disk = Disk(why);
  return disk ? ReadFile(*disk, path, out, why, repaired) : ReadResult::CannotRead;
}

DataManager::ReadResult DataManager::ReadFile(eng::Storage& disk, const std::string& path, SaveData& out,
                                              std::string* why, bool* repaired) {
  std::string bytes;
  const ReadResult r = ReadBytes(disk, path, bytes, why);
  // On this return, and when decoding fails, `out` and `*repaired` keep what the caller put there.
  if (r != ReadResult::Ok) return r;
  return DecodeSaveData(bytes, out, why, repaired) ? ReadResult::Ok : ReadResult::Damaged;
}

bool DataManager::WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  eng::Storage* disk = Disk(why);
  return disk && disk->WriteAtomic(path, bytes, why);
}

void DataManager::Load() {
  // Must precede the read: run later, it would undo a switch-off made by this very load.
  StartRun();
  const std::string path = FilePath();
  SaveData record;
  std::string bytes, why;
  bool decoded = false, repaired = false;
  switch (ReadBytes(path, bytes, &why)) {
    // No file is the normal first run: the default record is used, no copy is kept, and saving
    // stays as it was.
    case ReadResult::Missing: break;
    case ReadResult::CannotRead:
      SwitchOffSavingForThisRun();
      eng::LogL("DataManager: save file ", path, " cannot be read (", why,
                "); leaving it untouched and playing from a fresh record without saving");
      break;
    case ReadResult::Ok:
      decoded = DecodeSaveData(bytes, record, &why, &repaired);
      if (decoded) break;
      [[fallthrough]];
    case ReadResult::Damaged: {
      record = SaveData();
      std::string aside;
      if (KeepAside(path, nullptr, &aside)) {
        eng::LogL("DataManager: save file ", path, " is damaged (", why, "); moved aside as ",
                  BadCopyPath(path, 0), " and starting from a fresh record");
      } else {
        // Saving now would overwrite the only copy of the damaged record.
        SwitchOffSavingForThisRun();
        eng::LogL("DataManager: save file ", path, " is damaged (", why, ") and cannot be moved aside (",
                  aside, "); starting from a fresh record without saving");
      }
      break;
    }
  }
  pd::saveData(record);
  // Repair works on the installed record, so this follows the assignment. The flag may already be
  // set by the decoder; either source calls for a copy.
  if (Repair(pd::saveData())) repaired = true;
  // The start-up save would replace what the file holds: keep it first.
  if (decoded && repaired && allowWrite) {
    std::string aside;
    // Passing the bytes writes a copy and leaves the save file in place until the next successful
    // save. They are the bytes as read, so they still hold whatever the decoder dropped.
    if (KeepAside(path, &bytes, &aside)) {
      eng::LogL("DataManager: save file ", path, " needed repairs; its original bytes are kept as ",
                BadCopyPath(path, 0));
    } else {
      SwitchOffSavingForThisRun();
      eng::LogL("DataManager: save file ", path, " needed repairs and its original cannot be kept aside (",
                aside, "); playing without saving");
    }
  }
  // Comes last because start-up saves the record, and by now the copy is kept or saving is off.
  gv::core->InitServices();
}

bool DataManager::Save() {
  if (!allowWrite) {
    eng::LogLine("DataManager: saving is switched off; the save file was not written");
    return false;
  }
  const std::string path = FilePath();
  // Checked before the write, so the failure message describes what was there beforehand.
  const bool hadFile = Exists(path);
  std::string why;
  if (!WriteFileAtomic(path, EncodeSaveData(pd::saveData()), &why)) {
    eng::LogL("DataManager: could not save ", path, " (", why, "); ",
              hadFile ? "the previous file is unchanged" : "there is no save file yet");
    g_lastSaveFailed = true;
    return false;
  }
  g_lastSaveFailed = false;
  // Runs after the failure flag is cleared, so a hook that asks SavingWorks sees this write's
  // success.
  if (afterSave) afterSave();
  return true;
}

void DataManager::VerifyData() { Repair(pd::saveData()); }

bool DataManager::Repair(SaveData& data) {
  // Only an empty list is filled; a shorter one stays as it is, since SetGrade grows it when
  // needed. The return value ignores this change.
  if (data.grades.empty()) data.grades.assign(kGradeSlots, "");
  // A damaged file may hold any case index; outside the case book it would
  // select no case and no grade slot, so the record goes on from the first.
  const int cases = static_cast<int>(LevelDetails::levels.size());
  // With six cases, 0 to 5 pass, while -1 or 6 is logged and becomes 0.
  if (data.currentLevel >= 0 && data.currentLevel < cases) return false;
  eng::LogL("DataManager: currentLevel ", data.currentLevel, " is outside the case book (0..", cases - 1,
            "); using 0");
  data.currentLevel = 0;
  return true;
}
