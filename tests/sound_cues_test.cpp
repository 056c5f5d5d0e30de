// Which sound plays when: a scripted day heard through a recording audio
// service, every cue matched to the event it belongs to, in that event's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "courtroom/world.h"
#include "engine/audio.h"
#include "engine/context.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "support/game_driver.h"
#include "support/timeline.h"
#include "ui/main_ui.h"

namespace {

using eng::Sound;
using Action = eng::RecordingAudio::Action;

constexpr double kFrame = 1.0 / 60.0;

struct Cue {
  double time;
  Action action;
  Sound sound;
};

// The audio service of these tests: every call with the game time it came at.
class TimedAudio : public eng::Audio {
 public:
  std::vector<Cue> cues;
  void Play(Sound s) override { Add(Action::Play, s); }
  void StartLoop(Sound s) override { Add(Action::StartLoop, s); }
  void StopLoop(Sound s) override { Add(Action::StopLoop, s); }
  void StopAll() override { Add(Action::StopAll, Sound::Tap); }

 private:
  void Add(Action a, Sound s) { cues.push_back({eng::Ctx().time, a, s}); }
};

// Delayed calls and the cues that sound with them, `after` seconds later.
struct CallCue {
  const char* call;
  double after;
  Action action;
  Sound sound;
};
const CallCue kCallCues[] = {
    {"World.SlamParticle", 0.0, Action::Play, Sound::GavelKnock},  // the strike
    {"ResultOverlay.ShowResult", 0.0, Action::Play, Sound::Groan},  // OOPS
    {"MainUI.DelayedResultParticle", 0.0, Action::Play, Sound::GavelDoubleKnock},  // the stamp lands
    {"World.EnterPolice", 0.05, Action::Play, Sound::Footstep},
    {"World.EnterPolice", 0.3, Action::Play, Sound::Footstep},
    {"World.EnterPolice", 0.55, Action::Play, Sound::Footstep},
    {"RoundComplete.Open", 0.0, Action::Play, Sound::RowPop},  // each row as it starts in
    {"RoundComplete.Open", 0.1, Action::Play, Sound::RowPop},
    {"RoundComplete.Open", 0.2, Action::Play, Sound::RowPop},
    {"RoundComplete.Open", 0.3, Action::Play, Sound::RowPop},
    {"RoundComplete.Open", 0.4, Action::Play, Sound::RowPop},
    {"RoundComplete.Open", 0.5, Action::Play, Sound::RowPop},
};

// The day: the first case is innocent, guilty, innocent, innocent, guilty.
// R right (cheer), L right (gasp), L wrong (gasp, OOPS), R right (cheer),
// R wrong (no cheer, OOPS): three right, a C.
constexpr const char* kVerdicts = "RLLRR";
const bool kCulprit[] = {false, true, false, false, true};

struct Inputs {
  std::vector<std::pair<double, std::string>> clicks;
  std::vector<std::pair<double, char>> verdicts;
};

// Plays the first day with a glance at each suspect before the swipe (the
// officer's walk-in has ended by then), into the results screen.
void PlayDay(GameDriver& g, Inputs& in) {
  auto chained = g.core()->inputTrace;
  g.core()->inputTrace = [&, chained](const char* method, const std::string& arg) {
    if (chained) chained(method, arg);
    if (std::string(method) == "ButtonClick") in.clicks.push_back({g.time(), arg});
    if (arg == "left" || arg == "right") in.verdicts.push_back({g.time(), arg == "left" ? 'L' : 'R'});
  };
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      ASSERT_GT(g.StepUntilHearing(), 0.0);
    }
    g.DismissTutorial();
    g.Step(0.6);
    g.Verdict(kVerdicts[i]);
  }
  ASSERT_TRUE(g.StepUntilResults());
  g.Step(1.0);
}

// Takes the cue matching `want` within a frame (float delays may land on the
// next one) out of `heard`; false when there is none.
bool Take(std::vector<Cue>& heard, const Cue& want) {
  for (auto it = heard.begin(); it != heard.end(); ++it) {
    if (it->action == want.action && it->sound == want.sound && std::fabs(it->time - want.time) <= kFrame + 1e-6) {
      heard.erase(it);
      return true;
    }
  }
  return false;
}

TEST(SoundCues, EveryCueSoundsInTheFrameOfItsEventAndNothingElseSounds) {
  GameDriver g;
  TimedAudio audio;
  g.t().ctx().services.audio = &audio;
  Timeline timeline(g);
  Inputs in;
  PlayDay(g, in);
  ASSERT_EQ(in.verdicts.size(), 5u);

  std::vector<Cue> want;
  want.push_back({0.0, Action::StopLoop, Sound::Murmur});  // the title: the gallery stands
  bool seated = false;
  for (const auto& [t, id] : in.clicks) {
    want.push_back({t, Action::Play, Sound::Tap});
    if (id == "exitEvidence" && !seated) {  // the day's first close seats the gallery
      seated = true;
      want.push_back({t, Action::StartLoop, Sound::Murmur});
    }
  }
  for (size_t i = 0; i < in.verdicts.size(); ++i) {
    const auto [t, v] = in.verdicts[i];
    want.push_back({t, Action::Play, Sound::Whoosh});
    if (v == 'L') want.push_back({t, Action::Play, Sound::Gasp});
    if (v == 'R' && !kCulprit[i]) want.push_back({t, Action::Play, Sound::Cheer});
  }
  for (const CallCue& c : kCallCues)
    for (const Timeline::Call& call : timeline.calls())
      if (call.name == c.call) want.push_back({call.time + c.after, c.action, c.sound});
  const double landed = timeline.First("MainUI.DelayedResultParticle", 0.0);
  ASSERT_GT(landed, 0.0);
  want.push_back({landed, Action::Play, Sound::JingleMid});  // three right: C

  std::vector<Cue> heard = audio.cues;
  for (const Cue& w : want)
    EXPECT_TRUE(Take(heard, w)) << "sound " << static_cast<int>(w.sound) << " (action " << static_cast<int>(w.action)
                                << ") missing at " << w.time << " s";
  for (const Cue& h : heard)
    ADD_FAILURE() << "stray sound " << static_cast<int>(h.sound) << " (action " << static_cast<int>(h.action)
                  << ") at " << h.time << " s";
  // The two OOPS moments and the four strikes are all there: the table
  // above ran on them.
  EXPECT_EQ(timeline.Count("ResultOverlay.ShowResult", 0.0, 1e9), 2);
  EXPECT_EQ(timeline.Count("World.SlamParticle", 0.0, 1e9), 4);
}

TEST(SoundCues, TheNextDayStandsTheGalleryAndSilencesItsMurmur) {
  GameDriver g;
  Inputs in;
  PlayDay(g, in);
  eng::RecordingAudio& audio = g.t().audio();
  audio.calls.clear();
  ASSERT_TRUE(g.Click("next"));
  EXPECT_EQ(audio.calls, (std::vector<eng::RecordingAudio::Call>{{Action::Play, Sound::Tap},
                                                                   {Action::StopLoop, Sound::Murmur}}));
}

TEST(SoundCues, TheGradeChoosesItsJingle) {
  const struct {
    const char* grade;
    Sound jingle;
  } cases[] = {{"A", Sound::JingleHigh}, {"B", Sound::JingleHigh}, {"C", Sound::JingleMid},
               {"D", Sound::JingleLow},  {"F", Sound::JingleLow}};
  for (const auto& c : cases) EXPECT_EQ(MainUI::JingleFor(c.grade), c.jingle) << c.grade;
}

// A Guilty verdict while the officer is still walking in takes him over:
// the steps he had left are not heard. Only the last suspect comes up
// quickly enough for that, after a Guilty on the fourth.
TEST(SoundCues, AnArrestCutsTheOfficersRemainingSteps) {
  GameDriver g;
  TimedAudio audio;
  g.t().ctx().services.audio = &audio;
  Timeline timeline(g);
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  g.DismissTutorial();
  for (char v : std::string("RRRL")) {
    g.Verdict(v);
    ASSERT_GT(g.StepUntilHearing(), 0.0);
  }
  const double entered = timeline.First("World.EnterPolice", timeline.lastVerdict());
  ASSERT_GT(entered, 0.0);
  g.Verdict('L');  // at once, while he is still walking in
  const double arrest = timeline.lastVerdict();
  ASSERT_LT(arrest, entered + 0.55);
  g.Step(1.0);
  int steps = 0;
  for (const Cue& c : audio.cues) {
    if (c.sound != Sound::Footstep || c.time < entered) continue;
    ++steps;
    EXPECT_LE(c.time, arrest) << "a step after the arrest";
  }
  EXPECT_GE(steps, 1);
  EXPECT_LT(steps, 3);
}

}  // namespace
