// A headless game for tests: an eng::App wired to test doubles (memory log,
// seeded random, a UTC clock that advances with the game clock, a temporary
// data directory whose writes can be made to fail, recorded haptics and
// sounds) and stepped at a fixed frame rate.
#pragma once
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/testing/doubles.h"

namespace test {

struct Doubles {
  eng::MemoryLog log;
  eng::Random random{12345};
  eng::ManualClock clock;
  eng::FaultyStorage storage;
  eng::RecordingHaptics haptics;
  eng::LoggingAnalytics analytics;
  eng::LoggingSocial social;
  eng::RecordingAudio audio;
  explicit Doubles(std::string dir) : storage(std::move(dir)) {}
};

class TestApp {
 public:
  // dataDir empty: a fresh temporary directory, removed afterwards.
  explicit TestApp(std::string dataDir = "", double fps = 60.0);
  ~TestApp();

  eng::App& app() { return *app_; }
  eng::Context& ctx() { return app_->ctx(); }
  eng::Scene& scene() { return app_->scene(); }
  Doubles& doubles() { return *doubles_; }
  eng::MemoryLog& log() { return doubles_->log; }
  eng::RecordingHaptics& haptics() { return doubles_->haptics; }
  eng::RecordingAudio& audio() { return doubles_->audio; }
  const std::string& dataDir() const { return dir_; }
  double time() const { return app_->time(); }

  void Frame();                     // one frame of 1/fps
  void Step(double seconds);        // frames until `seconds` more have passed
  void StepUntil(double gameTime);  // frames until the game clock reaches it

 private:
  std::string dir_;
  bool ownsDir_ = false;
  bool framed_ = false;
  double dt_;
  std::unique_ptr<Doubles> doubles_;
  std::unique_ptr<eng::App> app_;
};

std::string MakeTempDir();

}  // namespace test
