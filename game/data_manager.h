// DataManager: loads, repairs and saves the one save file,
// <storage dir>/coresaverRawFinal3b.gd.
//
// Load runs once, in the controller's start-up: it installs the stored record
// (or a fresh one) in pd::saveData(), repairs it and hands back to
// Core::InitServices. Save replaces the file atomically: the record is written
// to a temporary file in the same directory, flushed and fsynced, then renamed
// over the old file, so an interrupted save leaves the previous file intact.
// A file that cannot be read or decoded is moved aside as "<file>.bad" (the
// newest one kept) and the game starts from a fresh record.
//
// Hooks for front ends (set before the scene is built, main thread only):
// - afterSave runs after every successful write; the web front end syncs its
//   persistent file system there.
// - allowWrite = false makes Save write nothing (it logs instead). The web
//   front end sets it when the stored files could not be loaded, so a fresh
//   record never replaces a save it could not read. Load also clears it when a
//   damaged file cannot be moved aside.
#pragma once
#include <functional>
#include <string>

struct SaveData;

class DataManager {
 public:
  static std::string savePath;  // file name without ".gd": "coresaverRawFinal3b"
  static std::function<void()> afterSave;
  static bool allowWrite;

  static void Load();
  // Writes pd::saveData(); false (logged) when nothing was written.
  static bool Save();
  static void VerifyData();

  static std::string FilePath();  // storage dir + "/" + savePath + ".gd"

  // The file-level steps, for Load/Save and for tools that read a save.
  enum class ReadResult { Ok, Missing, Unreadable };
  static ReadResult ReadFile(const std::string& path, SaveData& out, std::string* why);
  static bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* why);
};
