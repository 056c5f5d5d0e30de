// Timeline: records every delayed call the scheduler runs ("World.FaceJudge"
// at its game time) and the moment of each verdict, so tests can read the
// game's timelines as the game tells them: "0.75 s after the verdict".
#pragma once
#include <string>
#include <vector>

class GameDriver;
namespace eng {
class Component;
}

class Timeline {
 public:
  explicit Timeline(GameDriver& g);
  ~Timeline();

  struct Call {
    double time;
    std::string name;  // "<Class>.<Method>"
  };
  const std::vector<Call>& calls() const { return calls_; }
  // Game time of the latest verdict (a left or right swipe reaching Core).
  double lastVerdict() const { return lastVerdict_; }
  // First run of `name` at or after `from`; -1 if none.
  double First(const std::string& name, double from) const;
  int Count(const std::string& name, double from, double to) const;
  // Names run at or after `from`, in order.
  std::vector<std::string> NamesFrom(double from, double to) const;

  // A call due d seconds after a moment runs on the first frame at or after
  // it; float delays and chained calls may add a frame each.
  static constexpr double kLateFrames = 3.0 / 60.0 + 1e-6;

 private:
  static void Record(void* self, double now, const eng::Component* target, const char* name);
  GameDriver& g_;
  std::vector<Call> calls_;
  double lastVerdict_ = -1.0;
};

// Asserts that `name` ran `offset` seconds after `from` (within kLateFrames).
#define EXPECT_AT(timeline, name, from, offset)                                        \
  do {                                                                                 \
    const double t_ = (timeline).First((name), (from) + (offset) - 1e-6);              \
    EXPECT_GE(t_, 0.0) << (name) << " never ran";                                      \
    if (t_ >= 0.0) {                                                                   \
      EXPECT_LE(t_ - (from) - (offset), Timeline::kLateFrames) << (name) << " ran late"; \
    }                                                                                  \
  } while (0)
