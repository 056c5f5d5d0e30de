// The sound and vibration switches: each saves and takes effect at once, a
// save with sound off starts silent, and the open panel takes all input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/core.h"
#include "game/save_data.h"
#include "game/util.h"
#include "driver/autoplay.h"
#include "support/game_driver.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"
#include "ui/settings_panel.h"

namespace {

using eng::Sound;
using Action = eng::RecordingAudio::Action;
using Calls = std::vector<eng::RecordingAudio::Call>;

constexpr double kPopSeconds = 0.3;  // the panel's card has popped in

struct TempDir {
  std::string path = test::MakeTempDir();
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void OpenSettings(GameDriver& g) {
  ASSERT_TRUE(g.Click("settings"));
  g.Step(kPopSeconds);
  ASSERT_TRUE(g.core()->settings->isOpen());
}

// To the results screen of the first day, the gallery still seated.
void PlayToResults(GameDriver& g) {
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  g.PlayDay("RLLRR");
  g.Step(1.0);
}

bool AnythingPlayed(const Calls& calls) {
  for (const auto& c : calls)
    if (c.action == Action::Play || c.action == Action::StartLoop) return true;
  return false;
}

struct SwitchCase {
  const char* id;
  bool SaveData::*field;
  SettingsPanel::Switch SettingsPanel::*drawn;
};
const SwitchCase kSwitches[] = {
    {"toggleSound", &SaveData::audioEnabled, &SettingsPanel::sound},
    {"toggleVibration", &SaveData::haptics, &SettingsPanel::vibration},
};

void ExpectDrawn(GameDriver& g, const SwitchCase& c, bool on) {
  const SettingsPanel::Switch& s = g.core()->settings->*c.drawn;
  EXPECT_EQ(s.state->text, on ? "ON" : "OFF");
  EXPECT_EQ(s.knob->transform.localPosition.x > 0.f, on) << "the knob sits right for on";
  EXPECT_EQ(s.slash->activeSelf(), !on);
}

TEST(Settings, EachSwitchSavesAtOnceAndTheNextStartReadsIt) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.id);
    TempDir dir;
    {
      GameDriver g(dir.path);
      g.Frame();
      OpenSettings(g);
      ExpectDrawn(g, c, true);
      ASSERT_TRUE(g.Click(c.id));
      EXPECT_FALSE(g.save().*c.field);
      ExpectDrawn(g, c, false);
    }  // nothing else saves on the way out: the tap did
    GameDriver g(dir.path);
    g.Frame();
    EXPECT_FALSE(g.save().*c.field);
    OpenSettings(g);
    ExpectDrawn(g, c, false);
    ASSERT_TRUE(g.Click(c.id));
    EXPECT_TRUE(g.save().*c.field);
    ExpectDrawn(g, c, true);
  }
}

// The murmur comes back only where the court sits: on the results screen,
// not on the title.
TEST(Settings, SoundOffStopsEverythingAtOnceAndOnBringsBackWhatShouldPlay) {
  const Calls kTitle = {{Action::Play, Sound::Tap},  // "settings"
                        {Action::Play, Sound::Tap},  // the switch, still heard
                        {Action::StopAll, Sound::Tap},
                        {Action::Play, Sound::Tap}};  // on again: its tap is heard
  Calls results = kTitle;
  results.push_back({Action::StartLoop, Sound::Murmur});
  for (bool atResults : {false, true}) {
    SCOPED_TRACE(atResults ? "results" : "title");
    GameDriver g;
    g.Frame();
    if (atResults) PlayToResults(g);
    eng::RecordingAudio& audio = g.t().audio();
    audio.calls.clear();
    OpenSettings(g);
    ASSERT_TRUE(g.Click("toggleSound"));
    ASSERT_TRUE(g.Click("toggleSound"));
    EXPECT_EQ(audio.calls, atResults ? results : kTitle);
  }
}

TEST(Settings, WithSoundOffADayPlaysNothing) {
  GameDriver g;
  g.Frame();
  PlayToResults(g);
  OpenSettings(g);
  ASSERT_TRUE(g.Click("toggleSound"));
  ASSERT_TRUE(g.Click("closeSettings"));
  eng::RecordingAudio& audio = g.t().audio();
  audio.calls.clear();
  g.PlayDay("LRLRL");
  g.Step(1.0);
  EXPECT_FALSE(AnythingPlayed(audio.calls));
}

TEST(Settings, ASaveWithSoundOffStartsSilent) {
  TempDir dir;
  {
    GameDriver g(dir.path);
    g.Frame();
    OpenSettings(g);
    ASSERT_TRUE(g.Click("toggleSound"));
  }
  GameDriver g(dir.path);
  PlayToResults(g);
  EXPECT_FALSE(g.save().audioEnabled);
  EXPECT_FALSE(AnythingPlayed(g.t().audio().calls));
}

TEST(Settings, VibrationOffMeansNoHapticsAndOnBuzzesOnce) {
  GameDriver g;
  g.Frame();
  OpenSettings(g);
  ASSERT_TRUE(g.Click("toggleVibration"));
  ASSERT_TRUE(g.Click("closeSettings"));
  g.Step(0.2);
  const size_t before = g.haptics().size();
  PlayToResults(g);
  EXPECT_EQ(g.haptics().size(), before) << "no pattern all day";
  OpenSettings(g);
  ASSERT_TRUE(g.Click("toggleVibration"));
  ASSERT_EQ(g.haptics().size(), before + 1);
  EXPECT_EQ(g.haptics().back(), HapticKind::Selection);
}

// Pressing where the screen's own button is, with the panel over it, does
// nothing; once the panel is closed the same press works.
TEST(Settings, TheOpenPanelTakesAllInputBeneathIt) {
  for (bool atResults : {false, true}) {
    SCOPED_TRACE(atResults ? "results" : "title");
    GameDriver g;
    g.Frame();
    if (atResults) PlayToResults(g);
    const std::string id = atResults ? "next" : "playGame";
    eng::Vec2 at;
    ASSERT_TRUE(FindButtonCentre(g.t().scene(), id, &at));
    OpenSettings(g);
    auto press = [&] {
      g.app().Queue({eng::InputEvent::PointerDown, at});
      g.Frame();
      g.app().Queue({eng::InputEvent::PointerUp, at});
      g.Frame();
    };
    press();
    g.app().Queue({eng::InputEvent::KeyLeft, {0.f, 0.f}});
    g.Frame();
    EXPECT_TRUE(g.core()->settings->isOpen());
    EXPECT_TRUE(atResults ? g.results()->object()->activeSelf() : g.ui()->gameLogo->activeSelf());
    ASSERT_TRUE(g.Click("closeSettings"));
    press();
    EXPECT_FALSE(atResults ? g.results()->object()->activeSelf() : g.ui()->gameLogo->activeSelf());
  }
}

}  // namespace
