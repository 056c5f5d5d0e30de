// Services the game reaches through the engine context: the interfaces, the
// shared random generator and the plain settings. The real implementations
// live under engine/platform/ (system_services.h, and web/ for the browser);
// the doubles of tests and tools in engine/testing/.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/audio.h"
#include "engine/format.h"

namespace eng {

class Log {
 public:
  virtual ~Log() = default;
  virtual void Write(const std::string& line) = 0;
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
// The only source of the date and time for the game (UTC).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint UtcNow() = 0;
};

// The app's private data directory and the few file operations the save
// code needs. Paths are full paths inside DataDir(). Every failing call says
// why in *why (when given) and changes nothing it did not report.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual std::string DataDir() = 0;

  // CannotRead: there but not readable (permissions, an I/O error, not a
  // regular file, a symbolic link, which is never followed); TooLarge: more
  // than maxBytes (nothing beyond that is read).
  enum class ReadResult { Ok, Missing, CannotRead, TooLarge };
  virtual ReadResult ReadAll(const std::string& path, std::string& bytes, uint64_t maxBytes,
                             std::string* why) = 0;
  // All or nothing: the old file (if any) stays until the new bytes are
  // durable, so an interrupted write leaves it intact.
  virtual bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) = 0;
  virtual bool Exists(const std::string& path) = 0;  // anything at that path, links not followed
  virtual bool Rename(const std::string& from, const std::string& to, std::string* why) = 0;
  // A file, a link or an empty directory; never a directory's contents.
  virtual bool Remove(const std::string& path, std::string* why) = 0;
};

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticPattern pattern) = 0;
};
// For a device without vibration.
class NullHaptics : public Haptics {
 public:
  void Play(HapticPattern) override {}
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

}  // namespace eng
