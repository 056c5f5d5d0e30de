// GameDriver: the real courtroom scene in a TestApp, driven like a player's
// thumb (the taps and drags of driver/gestures.h, at the buttons' screen
// positions, each played to its end), with short ways to reach the game's components and to play up
// to the moments tests look at.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "driver/gestures.h"
#include "engine/services.h"
#include "support/test_app.h"

class Core;
class World;
class MainUI;
class CrowdController;
class RoundComplete;
class ResultOverlay;
class TouchLayer;
struct SaveData;
namespace eng {
class Object;
}

class GameDriver {
 public:
  // dataDir empty: a fresh temporary directory. The scene is built at once;
  // nothing has run until the first Step (start-up happens on frame one).
  explicit GameDriver(std::string dataDir = "");

  test::TestApp& t() { return t_; }
  eng::App& app() { return t_.app(); }
  double time() const { return t_.time(); }
  void Step(double seconds) { t_.Step(seconds); }
  void StepUntil(double gameTime) { t_.StepUntil(gameTime); }
  void Frame() { t_.Frame(); }

  Core* core();
  World* world();
  MainUI* ui();
  CrowdController* crowd();
  RoundComplete* results();
  ResultOverlay* overlay();
  TouchLayer* touchLayer();
  SaveData& save();
  std::string savePath();

  // Taps the shown button carrying `id` (press and release over two frames);
  // false when no such button can be hit right now.
  bool Click(const std::string& id);
  // Drags across the screen from `from` to `to` over a few frames.
  void Drag(eng::Vec2 from, eng::Vec2 to);
  void SwipeLeft() { Drag({195.f, 422.f}, {35.f, 422.f}); }
  void SwipeRight() { Drag({195.f, 422.f}, {355.f, 422.f}); }

  // Start-up, play, close the evidence panel, and run to the moment the
  // first hearing opens (touch layer on). Returns that moment.
  double PlayToFirstHearing();
  // Steps until the next hearing opens; returns its time (or -1 after `limit` s).
  double StepUntilHearing(double limit = 10.0);
  // Steps until the results screen has opened; false after `limit` s.
  bool StepUntilResults(double limit = 15.0);
  // When the first hearing of a run has scheduled the tutorial, waits for it
  // and taps its OK button.
  void DismissTutorial();
  // Gives one verdict by swipe ('L' Guilty, 'R' Not Guilty) on the open hearing.
  void Verdict(char v);
  // Plays a whole day from an open first hearing (or from "next" on the
  // results screen) with these five verdicts, to the results screen.
  void PlayDay(const std::string& verdicts);

  const std::vector<std::string>& log() { return t_.log().lines; }
  const std::vector<eng::HapticPattern>& haptics() { return t_.haptics().played; }

 private:
  void PlayGesture();  // frames until the gesture just started has ended

  test::TestApp t_;
  Gestures gestures_;
};
