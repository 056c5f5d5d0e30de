// Services the game reaches through the engine context. Each is an interface
// with a real implementation here (or in the front ends) and a test double
// in tests/support.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace eng {

class Log {
 public:
  virtual ~Log() = default;
  virtual void Write(const std::string& line) = 0;
};
class StderrLog : public Log {
 public:
  void Write(const std::string& line) override;
};
// Keeps every line (tests and the headless runner), optionally echoing.
class MemoryLog : public Log {
 public:
  bool echo = false;
  std::vector<std::string> lines;
  void Write(const std::string& line) override;
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
};

// The shared random generator. Range(n) is uniform in [0, n); Range(a, b) is
// uniform in [a, b] with both ends included.
class Random {
 public:
  Random();  // seeded from the device
  explicit Random(uint32_t seed) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  int Range(int n);
  float Range(float a, float b);

 private:
  std::mt19937 gen_;
};

using TimePoint = std::chrono::system_clock::time_point;
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint UtcNow() = 0;
};
class SystemClock : public Clock {
 public:
  TimePoint UtcNow() override { return std::chrono::system_clock::now(); }
};
// A clock that tests and the headless runner set by hand.
class ManualClock : public Clock {
 public:
  TimePoint now{std::chrono::seconds(1'800'000'000)};
  TimePoint UtcNow() override { return now; }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
  }
};

class Storage {
 public:
  virtual ~Storage() = default;
  virtual std::string DataDir() = 0;  // the app's private data directory
};
// $XDG_DATA_HOME/gavel or ~/.local/share/gavel (created on first use), or a
// directory given explicitly.
class DirStorage : public Storage {
 public:
  DirStorage() = default;
  explicit DirStorage(std::string dir) : dir_(std::move(dir)) {}
  std::string DataDir() override;

 private:
  std::string dir_;
};

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticPattern pattern) = 0;
};
class NullHaptics : public Haptics {
 public:
  void Play(HapticPattern) override {}
};
class RecordingHaptics : public Haptics {
 public:
  std::vector<HapticPattern> played;
  void Play(HapticPattern p) override { played.push_back(p); }
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Init() = 0;
};
class Social {
 public:
  virtual ~Social() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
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

// Frame rate and vsync requests; the front end reads them.
struct AppServices {
  int targetFrameRate = -1;
  int vSyncCount = 1;
};

// Which physics layers collide (32x32, symmetric).
class Physics {
 public:
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

 private:
  uint32_t ignore_[32] = {};
};

// Everything a game needs to run without a device: a log kept in memory, a
// seeded random generator, a hand-set clock, a data directory, no haptics and
// the offline SDKs. For tools, the screenshot path and tests.
struct OfflineServices {
  explicit OfflineServices(std::string dataDir, uint32_t seed = 1) : random(seed), storage(std::move(dataDir)) {}
  MemoryLog log;
  Random random;
  ManualClock clock;
  DirStorage storage;
  NullHaptics haptics;
  LoggingAnalytics analytics;
  LoggingSocial social;
  NullAudio audio;
};

// Concatenates the arguments into one line for the context's log.
template <class... Args>
std::string Concat(const Args&... args) {
  std::ostringstream s;
  (s << ... << args);
  return s.str();
}

}  // namespace eng
