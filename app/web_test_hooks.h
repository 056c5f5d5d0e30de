// Test hooks of the web page, on with ?logUi (see e2e/README.md): the browser
// tests touch and read what a player would see instead of guessing the
// layout, and check grades and the case without decoding the save file.
#pragma once
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/scene.h"

// Logs where each tappable button on screen comes to rest, when the swipe
// area opens and closes and when the save notice shows. Tick after each step.
class UiReporter {
 public:
  void Tick(eng::Scene& scene, eng::Vec2 screen);

 private:
  static constexpr int kRestFrames = 3;  // same centre this many frames = at rest
  struct Seen {
    eng::Vec2 at{0.f};
    int still = 0;
    bool logged = false;
  };
  std::map<std::string, Seen> buttons_;
  bool swipeShown_ = false;
  bool noticeShown_ = false;
};

// Logs what the save just written holds.
void LogSaved();
