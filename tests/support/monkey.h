// Monkey: a seeded random player for the whole game. It reaches the real
// scene only through the front ends' entry points (App::Queue, Notify,
// SetScreenSize, Frame): random taps and drags, arrow keys, lifecycle
// notifications and time spent away, malformed pointer sequences (up
// without down, two downs, moves with no press, points off screen, NaN and
// huge coordinates), frame steps from 0 to 2 s, odd screen sizes, and
// restarts of the game on the same data folder. Often enough it plays along
// (taps what a player would tap, swipes in a hearing), so days get graded.
//
// After every frame it checks what must hold whatever the input (see
// Check in monkey.cpp) and stops at the first thing that does not. The same
// seed gives the same run; a failure report names the seed and lists the
// input since the game last started.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app.h"

class GameDriver;

class Monkey {
 public:
  explicit Monkey(uint32_t seed);
  ~Monkey();

  // Plays until `days` days have been graded; returns "" when every check
  // held, else a report of the first failure.
  std::string Run(int days);

  // When set, told every delayed call, click and swipe the game sees and a
  // digest of the scene after each frame (for comparing runs).
  std::function<void(const std::string&)> trace;
  // Echo every input step to stderr as it happens (to follow a run that
  // ends in a crash, where no report can be printed).
  bool echo = false;

  int daysGraded() const { return daysGraded_; }
  int restarts() const { return restarts_; }
  uint64_t frames() const { return frames_; }
  // The save file's bytes as they are now ("" when there is none).
  std::string SaveBytes() const;

  // A day must be graded within this much game time of the previous one (or
  // of start-up) while the monkey plays along now and then.
  static constexpr double kDayBoundSeconds = 300.0;

  // One thing done to the game before a frame (monkey.cpp).
  struct Act;

 private:
  using Step = std::vector<Act>;

  void StartGame();
  void Restart();
  void ChooseNext();
  bool PlayAlong();
  bool PlayerMove();
  void Tap(eng::Vec2 at, int holdFrames);
  bool ButtonCentre(const char* id, eng::Vec2* at);  // shown and on screen
  bool TapButton(const char* id);
  void Drag(eng::Vec2 from, eng::Vec2 to, int moves, bool release);
  void Malformed();
  void AwayAndBack();
  void OddScreen();
  double ChooseDt();
  void Apply(const Act& a);
  std::string Frame(double dt);  // one frame; "" or what failed
  std::string Check(double gameDt);
  void Record(const std::string& what);
  std::string Report(const std::string& failure) const;
  void Wait(int frames);  // frames with no input
  eng::Vec2 RandomPoint();
  const char* RandomButton();
  float Uniform(float a, float b);
  int Between(int a, int b);  // both ends included
  bool Chance(double p);

  uint32_t seed_;
  std::mt19937 rng_;
  std::string dir_;
  std::unique_ptr<GameDriver> game_;
  std::deque<Step> script_;  // input for the coming frames, one Step each
  eng::Vec2 screen_{390.f, 844.f};

  // What the checks remember between frames.
  struct Seen;
  std::unique_ptr<Seen> seen_;
  int daysGraded_ = 0;
  int restarts_ = 0;
  uint64_t frames_ = 0;

  // The input since the game last started, idle frames folded together.
  std::vector<std::string> steps_;  // the latest ones
  size_t leftOut_ = 0;
  int idleFrames_ = 0;
  double idleSeconds_ = 0.0;
  std::vector<std::string> recentLog_;
};
