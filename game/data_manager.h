// DataManager: loads, repairs and saves the one save file,
// <storage dir>/coresaverRawFinal3b.gd.
//
// Load runs once, in the controller's start-up: it installs the stored record
// (or a fresh one) in pd::saveData(), repairs it and hands back to
// Core::InitServices. Save replaces the file atomically through the context's
// Storage (WriteAtomic: on disk a temporary file, fsynced, then renamed over
// the old one), so an interrupted save leaves the previous file intact. Every
// file operation goes through that service.
//
// What Load does with the file it finds:
// - read and decoded as written: used as it is.
// - read, decoded, but something was repaired or dropped (a mistyped field,
//   a bad grade, an unknown field, trailing bytes, a case index outside the
//   case book): the record is used, and a byte-for-byte copy of the file is
//   kept aside as "<file>.bad" before the start-up save replaces it.
// - read but not decodable: moved aside as "<file>.bad"; a fresh record.
// - there but not readable (permissions, an I/O error, not a regular file,
//   a symbolic link, which is never followed): left untouched, a fresh record,
//   and saving is off for the run.
// The copies kept aside rotate: "<file>.bad" is the newest, then ".bad.1" and
// ".bad.2"; only the oldest is ever deleted to make room. When a copy cannot
// be kept, saving is off for the run so the file is not overwritten.
//
// Hooks for front ends (set before the scene is built, main thread only):
// - afterSave runs after every successful write; the web front end syncs its
//   persistent file system there.
// - allowWrite = false makes Save write nothing (it logs instead). The web
//   front end sets it when the stored files could not be loaded, so a fresh
//   record never replaces a save it could not read. Load also clears it for
//   the run when the file must not be overwritten; the next Load (a new game
//   in the same process) undoes only that, never the front end's choice.
#pragma once
#include <functional>
#include <string>

struct SaveData;
namespace eng {
class Storage;
}

class DataManager {
 public:
  static std::string savePath;  // file name without ".gd": "coresaverRawFinal3b"
  static std::function<void()> afterSave;
  static bool allowWrite;
  // Set (with allowWrite = false) by a front end when another copy of the
  // game holds the data folder; the title screen then says so.
  static bool anotherCopyOpen;
  // False while progress cannot reach the disk: saving is switched off, or
  // the last write failed. The title screen tells the player.
  static bool SavingWorks();

  static void Load();
  // Writes pd::saveData(); false (logged) when nothing was written.
  static bool Save();
  static void VerifyData();
  // VerifyData's repairs on any record: an empty grade list gets its slots, a
  // case index outside the case book becomes 0 (logged). True when the record
  // held something that had to be changed (the empty list is not damage).
  static bool Repair(SaveData& data);

  static std::string FilePath();  // storage dir + "/" + savePath + ".gd"
  // The same file in any folder, for tools and tests that have no storage.
  static std::string FilePath(const std::string& dir);

  // The file-level steps, for Load/Save and for tools that read a save,
  // through the context's storage or one given (a tool outside a game).
  // CannotRead: the file is there but could not be read (left alone);
  // Damaged: it was read and is not a save record.
  enum class ReadResult { Ok, Missing, CannotRead, Damaged };
  static ReadResult ReadBytes(const std::string& path, std::string& bytes, std::string* why);
  static ReadResult ReadBytes(eng::Storage& disk, const std::string& path, std::string& bytes, std::string* why);
  // ReadBytes then DecodeSaveData; *repaired as DecodeSaveData reports it.
  static ReadResult ReadFile(const std::string& path, SaveData& out, std::string* why,
                             bool* repaired = nullptr);
  static ReadResult ReadFile(eng::Storage& disk, const std::string& path, SaveData& out, std::string* why,
                             bool* repaired = nullptr);
  // Storage::WriteAtomic on the context's storage.
  static bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* why);
  // The rotated copies kept aside, newest first.
  static constexpr int kBadCopies = 3;
  static std::string BadCopyPath(const std::string& path, int age);
};
