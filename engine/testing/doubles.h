// Services for tests, tools and the headless runner: a log kept in memory, a
// clock set by hand, recorded haptics and sounds, and a data directory whose
// writes can be made to fail. OfflineServices bundles a whole set for tools
// and the screenshot path. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/platform/system_services.h"

namespace eng {

// Keeps every line, optionally echoing to stderr.
class MemoryLog : public Log {
 public:
  bool echo = false;
  std::vector<std::string> lines;
  void Write(const std::string& line) override;
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
};

class ManualClock : public Clock {
 public:
  TimePoint now{std::chrono::seconds(1'800'000'000)};
  TimePoint UtcNow() override { return now; }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
  }
};

class RecordingHaptics : public Haptics {
 public:
  std::vector<HapticPattern> played;
  void Play(HapticPattern p) override { played.push_back(p); }
};

// Every call, in order.
class RecordingAudio : public Audio {
 public:
  enum class Action { Play, StartLoop, StopLoop, StopAll };
  struct Call {
    Action action;
    Sound sound;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  void Play(Sound s) override { calls.push_back({Action::Play, s}); }
  void StartLoop(Sound s) override { calls.push_back({Action::StartLoop, s}); }
  void StopLoop(Sound s) override { calls.push_back({Action::StopLoop, s}); }
  void StopAll() override { calls.push_back({Action::StopAll, Sound::Tap}); }
};

// A real data directory whose writes fail on request, the way a full or
// read-only disk fails them: nothing is written and the reason is reported.
class FaultyStorage : public DirStorage {
 public:
  using DirStorage::DirStorage;
  std::string failWrites;  // non-empty: every WriteAtomic fails with this reason
  bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) override;
};

// Everything a game needs to run without a device: a log kept in memory, a
// seeded random generator, a hand-set clock, a data directory, no haptics and
// the offline SDKs.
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

inline Services ServicesOf(OfflineServices& o) {
  return {&o.log, &o.random, &o.clock, &o.storage, &o.haptics, &o.analytics, &o.social, &o.audio};
}

}  // namespace eng
