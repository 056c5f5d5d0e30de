// The game controller: title state, grading, the case wrap, button and
// swipe dispatch, the haptic lock at a verdict, and play-time accounting.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "characters/crowd_controller.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/touch_layer.h"
#include "support/game_driver.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

using eng::HapticPattern;

namespace {

bool Active(eng::Object* o) { return o->activeInHierarchy(); }

TEST(Core, StartUpShowsTheTitleState) {
  GameDriver g;
  g.Frame();
  eng::Context& ctx = g.t().ctx();
  EXPECT_EQ(ctx.app.targetFrameRate, 60);
  EXPECT_EQ(ctx.app.vSyncCount, 0);
  EXPECT_TRUE(ctx.physics.GetIgnoreLayerCollision(8, 8));
  EXPECT_TRUE(g.core()->isLoaded);
  EXPECT_FALSE(Active(g.ui()->courtSymbol));
  EXPECT_TRUE(Active(g.ui()->playBtn));
  EXPECT_TRUE(Active(g.ui()->gameLogo));
  EXPECT_NEAR(g.world()->cameraMover->transform.localPosition.x, -9.79f, 1e-5f);
  EXPECT_NEAR(g.core()->mainCamera->transform().eulerAngles().x, 7.101f, 1e-3f);
  EXPECT_EQ(g.ui()->correctCounter, std::vector<int32_t>(5, -1));
  EXPECT_TRUE(Active(g.ui()->dots[0]->object()));
  EXPECT_FALSE(Active(g.ui()->dots[1]->object()));
  for (eng::Animator* a : g.crowd()->crowd) EXPECT_EQ(a->state().rfind("stand", 0), 0u) << a->state();
  EXPECT_TRUE(g.ui()->IsInvoking("Pulse"));
  EXPECT_TRUE(g.t().log().Contains("Social: app activation event"));
  EXPECT_TRUE(g.t().log().Contains("Analytics: initialised"));
}

TEST(Core, GradesTheDayFromTheCorrectVerdictsAndStoresItBeforeAdvancing) {
  const struct {
    std::vector<int32_t> counter;
    const char* grade;
  } cases[] = {
      {{1, 1, 1, 1, 1}, "A"}, {{1, 1, 0, 1, 1}, "B"},   {{1, -1, 1, 0, 1}, "C"},
      {{0, 1, 0, 1, 0}, "D"}, {{0, 0, 1, 0, 0}, "F"},   {{0, 0, 0, 0, 0}, "F"},
  };
  GameDriver g;
  g.Frame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grade);
    g.save().currentLevel = 2;
    g.ui()->correctCounter = c.counter;
    g.core()->OpenRoundComplete();
    EXPECT_EQ(g.save().GradeAt(2), c.grade);
    EXPECT_EQ(g.ui()->levelResultTxt->text, c.grade);
    EXPECT_EQ(g.save().currentLevel, 3);
  }
  EXPECT_TRUE(g.results()->IsInvoking("Open"));
}

TEST(Core, TheSixthCaseWrapsToTheFirstAndTheStampShowsTheDayJustFinished) {
  GameDriver g;
  g.Frame();
  g.save().currentLevel = 5;
  g.ui()->correctCounter = {1, 1, 1, 1, 0};
  g.core()->OpenRoundComplete();
  EXPECT_EQ(g.save().GradeAt(5), "B");
  EXPECT_EQ(g.save().GradeAt(0), "");
  EXPECT_EQ(g.ui()->levelResultTxt->text, "B");
  EXPECT_EQ(g.save().currentLevel, 0);
  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(onDisk.GradeAt(5), "B");
  EXPECT_EQ(onDisk.currentLevel, 0);
}

TEST(Core, ButtonIdsReachTheirActionsExactlyAndNothingElse) {
  enum class Effect {
    None,
    LineUp,         // the line-up is scheduled
    DayBegins,      // the day begins (the first, or the next one)
    Guilty,         // a Guilty verdict is asked for
    NotGuilty,      // a Not Guilty verdict is asked for
    PanelOpens,     // the evidence panel opens
    HearingStarts,  // the first close of the panel schedules the line-up
    TutorialCloses,
  };
  using E = Effect;
  const struct {
    const char* id;
    int haptics;  // selection pulses
    Effect effect;
  } cases[] = {
      {"language", 1, E::None},
      {"nextLevel", 1, E::None},
      {"convo", 1, E::LineUp},
      {"playGame", 1, E::DayBegins},
      {"guilty", 1, E::Guilty},
      {"notGuilty", 1, E::NotGuilty},
      {"evidence", 1, E::PanelOpens},
      {"exitEvidence", 1, E::HearingStarts},
      {"next", 1, E::DayBegins},
      {"okTutorial", 1, E::TutorialCloses},
      {"Guilty", 0, E::None},
      {"PLAYGAME", 0, E::None},
      {"", 0, E::None},
      {nullptr, 0, E::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id ? c.id : "(missing id)");
    GameDriver g;
    g.Frame();
    g.core()->tutorialPopup->SetActive(true);
    g.core()->ButtonClick(c.id, nullptr);
    EXPECT_TRUE(g.t().log().Contains(std::string("Button Clicked: ") + (c.id ? c.id : "")));
    EXPECT_EQ(static_cast<int>(g.haptics().size()), c.haptics);
    if (c.haptics) {
      EXPECT_EQ(g.haptics()[0], HapticPattern::Selection);
    }
    EXPECT_EQ(g.world()->IsInvoking("MakeLine"), c.effect == E::LineUp || c.effect == E::HearingStarts);
    EXPECT_EQ(Active(g.ui()->playBtn), c.effect != E::DayBegins);
    EXPECT_EQ(g.core()->IsInvoking("EndMove"), c.effect == E::DayBegins);
    EXPECT_EQ(g.t().log().Contains("the Guilty verdict is ignored"), c.effect == E::Guilty);
    EXPECT_EQ(g.t().log().Contains("the Not Guilty verdict is ignored"), c.effect == E::NotGuilty);
    EXPECT_EQ(g.t().log().Contains("--- 1  0"), c.effect == E::PanelOpens);
    EXPECT_EQ(g.world()->firstEvidenceOpen, c.effect != E::HearingStarts);
    EXPECT_EQ(Active(g.core()->tutorialPopup), c.effect != E::TutorialCloses);
    EXPECT_FALSE(Active(g.ui()->guiltyTips)) << "no hearing is open: OK shows no hints";
  }
}

TEST(Core, OnlyLeftAndRightSwipesGiveAVerdict) {
  const struct {
    const char* dir;
    int verdict;  // entry written for suspect 0 (an innocent): 0 wrong, 1 right, -1 none
  } cases[] = {{"left", 0}, {"right", 1}, {"", -1}, {"up", -1}, {"Left", -1}, {"RIGHT", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    GameDriver g;
    g.PlayToFirstHearing();
    const size_t before = g.haptics().size();
    g.Step(0.2);  // past the haptic lock of the last tap
    g.core()->PassDragDirection(c.dir);
    EXPECT_EQ(g.ui()->correctCounter[0], c.verdict);
    EXPECT_EQ(g.world()->hearingOpen, c.verdict < 0);
    EXPECT_EQ(g.haptics().size() - before, c.verdict < 0 ? 0u : 1u);
  }
}

TEST(Core, AVerdictPlaysOnlyTheSelectionPulseTheGavelPlaysItsOwnLater) {
  GameDriver g;
  g.PlayToFirstHearing();
  g.Step(0.2);
  const size_t before = g.haptics().size();
  g.core()->PassDragDirection("left");  // an innocent convicted: warning and medium asked for too
  ASSERT_EQ(g.haptics().size() - before, 1u);
  EXPECT_EQ(g.haptics().back(), HapticPattern::Selection);
  g.Step(2.4);  // the gavel strikes 2.35 s after a Guilty verdict
  ASSERT_EQ(g.haptics().size() - before, 2u);
  EXPECT_EQ(g.haptics().back(), HapticPattern::MediumImpact);
}

TEST(Core, NotificationsBeforeLoadingChangeAndWriteNothing) {
  struct Restore {
    ~Restore() { DataManager::afterSave = nullptr; }
  } restore;
  int saves = 0;
  DataManager::afterSave = [&] { ++saves; };
  GameDriver g;
  // Delivered on the first frame before Core has started.
  for (auto n : {eng::Note::FocusLost, eng::Note::Paused, eng::Note::Resumed, eng::Note::Quit})
    g.app().Notify(n);
  g.Frame();
  EXPECT_EQ(saves, 1);  // only the start-up save
  EXPECT_EQ(g.save().secondsPlayedGame, 0);
}

// Tests and tools run several games in one process: a tap in a new game's
// first frame, before its controller starts, must not reach the last one's.
TEST(Core, ATornDownGameLeavesNoControllerBehind) {
  {
    GameDriver g;
    g.Frame();
    ASSERT_EQ(gv::core, g.core());
  }
  EXPECT_EQ(gv::core, nullptr);
}

TEST(Core, PlayTimeIsLoggedInWholeSecondsPerInterval) {
  GameDriver g;
  g.Frame();
  eng::ManualClock& clock = g.t().doubles().clock;
  auto note = [&](eng::Note n) {
    g.app().Notify(n);
    g.Frame();
  };
  g.Step(10.7);
  note(eng::Note::Paused);
  EXPECT_EQ(g.save().secondsPlayedGame, 10);
  g.Step(5.5);
  note(eng::Note::Resumed);  // the time paused is not counted
  EXPECT_EQ(g.save().secondsPlayedGame, 10);
  g.Step(5.5);
  note(eng::Note::Resumed);  // a second resume note adds only its own interval
  EXPECT_EQ(g.save().secondsPlayedGame, 15);

  g.Step(20.0);
  note(eng::Note::FocusGained);  // a new interval starts
  g.Step(3.2);
  note(eng::Note::FocusLost);
  EXPECT_EQ(g.save().secondsPlayedGame, 18);

  note(eng::Note::FocusGained);
  clock.Advance(-3600.0);  // the device clock is set back an hour
  note(eng::Note::Quit);
  EXPECT_EQ(g.save().secondsPlayedGame, 18);
  note(eng::Note::Resumed);

  g.save().secondsPlayedGame = std::numeric_limits<int32_t>::max() - 5;
  g.Step(10.0);
  note(eng::Note::Paused);
  EXPECT_EQ(g.save().secondsPlayedGame, std::numeric_limits<int32_t>::max());

  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(onDisk.secondsPlayedGame, std::numeric_limits<int32_t>::max());
}

TEST(Core, SecondsBetweenTwoTimesDropTheFractionAndStayInRange) {
  using namespace std::chrono;
  const eng::TimePoint t0{seconds(1'800'000'000)};
  auto at = [&](double s) { return t0 + duration_cast<system_clock::duration>(duration<double>(s)); };
  EXPECT_EQ(gv::GetSecondsPassed(t0, at(59.9)), 59);
  EXPECT_EQ(gv::GetSecondsPassed(at(1.5), t0), -1);
  EXPECT_EQ(gv::GetSecondsPassed(t0, at(3e9)), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gv::GetSecondsPassed(t0, at(-3e9)), std::numeric_limits<int32_t>::min());
}

TEST(Core, DebugStartWritesTheLoopPositionButTheCaseStaysCurrentLevel) {
  GameDriver g;
  g.core()->debugActive = true;
  g.core()->DebugStartLevel = 4;
  g.Frame();
  SaveData onDisk;
  ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
  EXPECT_EQ(onDisk.levelLoopLoc, 4);
  EXPECT_EQ(onDisk.currentLevel, 0);

  g.save().levelLoopLoc = 5;
  g.core()->LevelComplete();  // outside the day sequence: loop position wraps at maxLevel 6
  EXPECT_EQ(g.save().levelLoopLoc, 0);
  EXPECT_EQ(g.save().currentLevel, 1);
}

}  // namespace
