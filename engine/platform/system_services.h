// The real services of the native and web front ends: the log on stderr, the
// system clock, the data directory on a POSIX file system (the browser's is
// one in memory, mirrored by web/web_storage.h) and the offline SDKs.
// Main thread only.
#pragma once
#include <string>

#include "engine/services.h"

namespace eng {

class StderrLog : public Log {
 public:
  void Write(const std::string& line) override;
};

class SystemClock : public Clock {
 public:
  TimePoint UtcNow() override { return std::chrono::system_clock::now(); }
};

// $XDG_DATA_HOME/gavel or ~/.local/share/gavel (created on first use), or a
// directory given explicitly. WriteAtomic writes "<path>.tmp" (a stale one
// left by a crash is cleared first), fsyncs it, renames it over the file and
// fsyncs the directory.
class DirStorage : public Storage {
 public:
  DirStorage() = default;
  explicit DirStorage(std::string dir) : dir_(std::move(dir)) {}
  std::string DataDir() override;
  ReadResult ReadAll(const std::string& path, std::string& bytes, uint64_t maxBytes, std::string* why) override;
  bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) override;
  bool Exists(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to, std::string* why) override;
  bool Remove(const std::string& path, std::string* why) override;

 private:
  std::string dir_;
};

// Offline implementations: they only log; no network, no keys.
class LoggingAnalytics : public Analytics {
 public:
  void Init() override;
};
class LoggingSocial : public Social {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitialized) override;
  void ActivateApp() override;

 private:
  bool initialized_ = false;
};

}  // namespace eng
