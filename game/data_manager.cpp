#include "game/data_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
bool g_loadSwitchedOffWrite = false;

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Saving stays off until the next Load; a front end's own switch is kept.
void SwitchOffSavingForThisRun() {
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
  const std::string oldest = DataManager::BadCopyPath(path, DataManager::kBadCopies - 1);
  if (Exists(oldest) && ::unlink(oldest.c_str()) != 0 && ::rmdir(oldest.c_str()) != 0) {
    if (why) *why = ErrnoText("cannot remove the oldest copy " + oldest);
    return false;
  }
  for (int age = DataManager::kBadCopies - 2; age >= 0; --age) {
    const std::string from = DataManager::BadCopyPath(path, age);
    const std::string to = DataManager::BadCopyPath(path, age + 1);
    if (Exists(from) && std::rename(from.c_str(), to.c_str()) != 0) {
      if (why) *why = ErrnoText("cannot move " + from + " to " + to);
      return false;
    }
  }
  return true;
}

// Keeps the file's bytes aside as the newest copy: `copy` null moves the file
// itself, otherwise those bytes are written (the file stays).
bool KeepAside(const std::string& path, const std::string* copy, std::string* why) {
  if (!RotateBadCopies(path, why)) return false;
  const std::string bad = DataManager::BadCopyPath(path, 0);
  if (copy) return DataManager::WriteFileAtomic(bad, *copy, why);
  if (std::rename(path.c_str(), bad.c_str()) != 0) {
    if (why) *why = ErrnoText("cannot move it");
    return false;
  }
  return true;
}

std::string DescribeLink(const std::string& path) {
  char target[4096];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  const std::string to = n >= 0 ? std::string(target, static_cast<size_t>(n)) : std::string("?");
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "it is a symbolic link to '" + to + "', which points at nothing";
  return "it is a symbolic link to '" + to + "', and links are not followed";
}
}  // namespace

bool DataManager::SavingWorks() { return allowWrite && !g_lastSaveFailed; }

std::string DataManager::FilePath() {
  eng::Storage* storage = eng::Ctx().services.storage;
  const std::string dir = storage ? storage->DataDir() : std::string(".");
  return dir + "/" + savePath + ".gd";
}

std::string DataManager::BadCopyPath(const std::string& path, int age) {
  return path + ".bad" + (age > 0 ? "." + std::to_string(age) : std::string());
}

DataManager::ReadResult DataManager::ReadBytes(const std::string& path, std::string& bytes, std::string* why) {
  auto cannot = [&](const std::string& reason) {
    if (why) *why = reason;
    return ReadResult::CannotRead;
  };
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    return cannot(ErrnoText("its status cannot be read"));
  }
  if (S_ISLNK(st.st_mode)) return cannot(DescribeLink(path));
  if (!S_ISREG(st.st_mode)) return cannot("it is not a regular file");
  if (static_cast<uint64_t>(st.st_size) > kMaxSaveFileBytes) {
    // Its size is all we need to read to know it is not ours.
    if (why) *why = "the file is too large to be a save record";
    return ReadResult::Damaged;
  }
  // No following a link swapped in since, and no blocking on a special file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannot(ErrnoText("it cannot be opened"));
  bytes.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string reason = ErrnoText("it cannot be read");
      ::close(fd);
      return cannot(reason);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > kMaxSaveFileBytes) {
      ::close(fd);
      if (why) *why = "the file is too large to be a save record";
      return ReadResult::Damaged;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

DataManager::ReadResult DataManager::ReadFile(const std::string& path, SaveData& out, std::string* why,
                                              bool* repaired) {
  std::string bytes;
  const ReadResult r = ReadBytes(path, bytes, why);
  if (r != ReadResult::Ok) return r;
  return DecodeSaveData(bytes, out, why, repaired) ? ReadResult::Ok : ReadResult::Damaged;
}

bool DataManager::WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string tmp = path + ".tmp";
  bool created = false;
  auto fail = [&](const std::string& reason, int fd) {
    if (fd >= 0) ::close(fd);
    if (created) ::unlink(tmp.c_str());
    if (why) *why = reason;
    return false;
  };
  // A crash can leave a temporary file behind; anything else at that path
  // (an empty directory, a link) is cleared too, but never a directory's
  // contents.
  struct stat st;
  if (::lstat(tmp.c_str(), &st) == 0) {
    const bool dir = S_ISDIR(st.st_mode);
    if ((dir ? ::rmdir(tmp.c_str()) : ::unlink(tmp.c_str())) != 0)
      return fail(ErrnoText("cannot clear the stale temporary " + std::string(dir ? "directory " : "file ") + tmp),
                  -1);
    eng::LogL("DataManager: cleared a stale temporary ", dir ? "directory " : "file ", tmp);
  }
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText("cannot create the temporary file"), -1);
  created = true;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText("cannot write the temporary file"), fd);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush the temporary file"), fd);
  if (::close(fd) != 0) return fail(ErrnoText("cannot close the temporary file"), -1);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace the save file"), -1);
  // Make the rename itself durable where the platform lets us.
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void DataManager::Load() {
  StartRun();
  const std::string path = FilePath();
  SaveData record;
  std::string bytes, why;
  bool decoded = false, repaired = false;
  switch (ReadBytes(path, bytes, &why)) {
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
  if (Repair(pd::saveData())) repaired = true;
  // The start-up save would replace what the file holds: keep it first.
  if (decoded && repaired && allowWrite) {
    std::string aside;
    if (KeepAside(path, &bytes, &aside)) {
      eng::LogL("DataManager: save file ", path, " needed repairs; its original bytes are kept as ",
                BadCopyPath(path, 0));
    } else {
      SwitchOffSavingForThisRun();
      eng::LogL("DataManager: save file ", path, " needed repairs and its original cannot be kept aside (",
                aside, "); playing without saving");
    }
  }
  gv::core->InitServices();
}

bool DataManager::Save() {
  if (!allowWrite) {
    eng::LogLine("DataManager: saving is switched off; the save file was not written");
    return false;
  }
  const std::string path = FilePath();
  const bool hadFile = Exists(path);
  std::string why;
  if (!WriteFileAtomic(path, EncodeSaveData(pd::saveData()), &why)) {
    eng::LogL("DataManager: could not save ", path, " (", why, "); ",
              hadFile ? "the previous file is unchanged" : "there is no save file yet");
    g_lastSaveFailed = true;
    return false;
  }
  g_lastSaveFailed = false;
  if (afterSave) afterSave();
  return true;
}

void DataManager::VerifyData() { Repair(pd::saveData()); }

bool DataManager::Repair(SaveData& data) {
  if (data.grades.empty()) data.grades.assign(kGradeSlots, "");
  // A damaged file may hold any case index; outside the case book it would
  // select no case and no grade slot, so the record goes on from the first.
  const int cases = static_cast<int>(LevelDetails::levels.size());
  if (data.currentLevel >= 0 && data.currentLevel < cases) return false;
  eng::LogL("DataManager: currentLevel ", data.currentLevel, " is outside the case book (0..", cases - 1,
            "); using 0");
  data.currentLevel = 0;
  return true;
}
