/*
 * Wires an eng::App to its doubles and steps it at a fixed rate. A folder made here is deleted
 * with the object; one passed in stays, so another run can reuse it.
 */
#include "support/test_app.h"

#include <cstdlib>
#include <filesystem>

namespace test {

std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "gavel-test-XXXXXX").string();
  // Fills in the X's in place; null on failure becomes "".
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

TestApp::TestApp(std::string dataDir, double fps) : dir_(std::move(dataDir)), dt_(1.0 / fps) {
  if (dir_.empty()) {
    dir_ = MakeTempDir();
    ownsDir_ = true;
  }
  doubles_ = std::make_unique<Doubles>(dir_);
  eng::Services s;
  s.log = &doubles_->log;
  s.random = &doubles_->random;
  s.clock = &doubles_->clock;
  s.storage = &doubles_->storage;
  s.haptics = &doubles_->haptics;
  s.analytics = &doubles_->analytics;
  s.social = &doubles_->social;
  s.audio = &doubles_->audio;
  app_ = std::make_unique<eng::App>(s);
}

TestApp::~TestApp() {
  // The app goes before its folder is deleted.
  app_.reset();
  if (ownsDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void TestApp::Frame() {
  const double before = app_->time();
  app_->Frame(dt_);
  framed_ = true;
  // Follows the game clock, not dt_, as the start-up frame adds no time.
  doubles_->clock.Advance(app_->time() - before);
}

void TestApp::Step(double seconds) { StepUntil(app_->time() + seconds); }

// At 60 fps, StepUntil(0.5) on a new app runs 31 frames: one at 0, then 30. The 1e-9 stops
// rounding from adding another.
void TestApp::StepUntil(double gameTime) {
  // The first frame runs at time 0 (start-up); afterwards each adds dt.
  if (!framed_) Frame();
  while (app_->time() + 1e-9 < gameTime) Frame();
}

}  // namespace test
