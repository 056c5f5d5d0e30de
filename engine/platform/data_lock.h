// DataLock: an advisory lock on the data folder, so that two copies of the
// game (two windows, a window and gavel-sim) never save over each other.
//
// Take locks "<dir>/gavel.lock" (flock, exclusive, never waiting). The lock
// is held until Release or destruction and goes with the process, however it
// ends, so a crash leaves nothing stale. The lock file itself is left in
// place. Front ends take it before building the scene; main thread only.
#pragma once
#include <string>

namespace eng {

class DataLock {
 public:
  enum class Result {
    Held,    // this process holds the folder
    Busy,    // another process holds it
    Failed,  // the lock file could not be opened or locked (*why says)
  };

  static constexpr const char* kFileName = "gavel.lock";

  DataLock() = default;
  ~DataLock() { Release(); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  Result Take(const std::string& dir, std::string* why = nullptr);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace eng
