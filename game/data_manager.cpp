#include "game/data_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/context.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/save_data.h"

namespace fs = std::filesystem;

std::string DataManager::savePath = "coresaverRawFinal3b";
std::function<void()> DataManager::afterSave;
bool DataManager::allowWrite = true;

namespace {
constexpr int kGradeSlots = 500;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
}  // namespace

std::string DataManager::FilePath() {
  eng::Storage* storage = eng::Ctx().services.storage;
  const std::string dir = storage ? storage->DataDir() : std::string(".");
  return dir + "/" + savePath + ".gd";
}

DataManager::ReadResult DataManager::ReadFile(const std::string& path, SaveData& out, std::string* why) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return ReadResult::Missing;
  if (!fs::is_regular_file(st)) {
    if (why) *why = "it is not a regular file";
    return ReadResult::Unreadable;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    if (why) *why = "its size cannot be read";
    return ReadResult::Unreadable;
  }
  if (size > kMaxSaveFileBytes) {
    if (why) *why = "the file is too large to be a save record";
    return ReadResult::Unreadable;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "it cannot be opened";
    return ReadResult::Unreadable;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (why) *why = "it cannot be read";
    return ReadResult::Unreadable;
  }
  return DecodeSaveData(bytes, out, why) ? ReadResult::Ok : ReadResult::Unreadable;
}

bool DataManager::WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& reason, int fd) {
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    if (fs::is_regular_file(tmp, ec)) fs::remove(tmp, ec);
    if (why) *why = reason;
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return fail(ErrnoText("cannot create the temporary file"), -1);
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
  if (std::rename(tmp.c_str(), path.c_str()) != 0)
    return fail(ErrnoText("cannot replace the save file"), -1);
  // Make the rename itself durable where the platform lets us.
  const std::string dir = fs::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void DataManager::Load() {
  const std::string path = FilePath();
  SaveData record;
  std::string why;
  switch (ReadFile(path, record, &why)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: record = SaveData(); break;
    case ReadResult::Unreadable: {
      record = SaveData();
      const std::string bad = path + ".bad";
      std::error_code ec;
      fs::remove_all(bad, ec);  // keep only the newest damaged file
      fs::rename(path, bad, ec);
      if (ec) {
        // Saving now would overwrite the only copy of the damaged record.
        allowWrite = false;
        eng::LogL("DataManager: save file ", path, " is unreadable (", why,
                  ") and cannot be moved aside (", ec.message(),
                  "); starting from a fresh record without saving");
      } else {
        eng::LogL("DataManager: save file ", path, " is unreadable (", why, "); moved aside as ", bad,
                  " and starting from a fresh record");
      }
      break;
    }
  }
  pd::saveData(record);
  VerifyData();
  gv::core->InitServices();
}

bool DataManager::Save() {
  if (!allowWrite) {
    eng::LogLine("DataManager: saving is switched off; the save file was not written");
    return false;
  }
  const std::string path = FilePath();
  std::string why;
  if (!WriteFileAtomic(path, EncodeSaveData(pd::saveData()), &why)) {
    eng::LogL("DataManager: could not save ", path, " (", why, "); the previous file is unchanged");
    return false;
  }
  if (afterSave) afterSave();
  return true;
}

void DataManager::VerifyData() {
  SaveData& data = pd::saveData();
  if (data.grades.empty()) data.grades.assign(kGradeSlots, "");
  // A damaged file may hold a negative case index; it would select no case
  // and no grade slot, so the record goes on from the first case.
  if (data.currentLevel < 0) {
    eng::LogL("DataManager: currentLevel ", data.currentLevel, " is negative; using 0");
    data.currentLevel = 0;
  }
}
