/*
 * Builds the real courtroom scene in a test app and plays it through gestures and frames, so tests
 * go through the same input path as a player. Click and Drag start a gesture and run frames until
 * it ends; the longer helpers combine them with fixed waits and with polling of the world's and
 * the results screen's state. The component getters go through Core, which is looked up by the
 * scene's "GameController" root.
 */
#include "support/game_driver.h"

#include <gtest/gtest.h>

#include "courtroom/world.h"
#include "driver/gestures.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/touch_layer.h"
#include "scene/courtroom_scene.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

GameDriver::GameDriver(std::string dataDir) : t_(std::move(dataDir)), gestures_(t_.app()) {
  BuildCourtroomScene(t_.app());
}

Core* GameDriver::core() {
  return t_.scene().FindRoot("GameController")->GetComponent<Core>();
}
World* GameDriver::world() { return core()->world; }
MainUI* GameDriver::ui() { return core()->mainUI; }
CrowdController* GameDriver::crowd() { return core()->crowd; }
RoundComplete* GameDriver::results() { return core()->complete; }
ResultOverlay* GameDriver::overlay() { return core()->resultOverlay; }
TouchLayer* GameDriver::touchLayer() { return core()->touchLayer; }
SaveData& GameDriver::save() { return core()->saveData; }
std::string GameDriver::savePath() { return DataManager::FilePath(t_.dataDir()); }

// A frame runs before Continue is first asked, so a gesture that has just started gets at least
// one frame.
void GameDriver::PlayGesture() {
  do Frame();
  while (gestures_.Continue());
}

bool GameDriver::Click(const std::string& id) {
  eng::Vec2 at;
  if (!FindButtonCentre(t_.scene(), id, &at)) return false;
  gestures_.StartTap(at);
  PlayGesture();
  return true;
}

void GameDriver::Drag(eng::Vec2 from, eng::Vec2 to) {
  gestures_.StartSwipe(from, to);
  PlayGesture();
}

// This looks at the state, not at a change: a hearing still open when the wait begins ends it
// after one frame.
double GameDriver::StepUntilHearing(double limit) {
  const double end = time() + limit;
  while (time() < end) {
    Frame();
    if (world()->hearingOpen) return time();
  }
  return -1.0;
}

bool GameDriver::StepUntilResults(double limit) {
  const double end = time() + limit;
  while (time() < end) {
    Frame();
    if (results()->object()->activeInHierarchy()) return true;
  }
  return false;
}

double GameDriver::PlayToFirstHearing() {
  Frame();
  EXPECT_TRUE(Click("playGame"));
  Step(4.6);  // the evidence panel opens 4 s after play and rests 0.5 s later
  EXPECT_TRUE(Click("exitEvidence"));
  return StepUntilHearing();
}

void GameDriver::Verdict(char v) {
  if (v == 'L')
    SwipeLeft();
  else
    SwipeRight();
}

void GameDriver::DismissTutorial() {
  // Does nothing unless the delayed call is still pending, so call this soon after the hearing
  // opens.
  if (!world()->IsInvoking("DelayedShowTutorial")) return;
  Step(0.55);
  EXPECT_TRUE(Click("okTutorial"));
}

void GameDriver::PlayDay(const std::string& verdicts) {
  if (results()->object()->activeInHierarchy()) {
    Step(1.0);  // the "next" button shows 0.9 s after the screen opens
    EXPECT_TRUE(Click("next"));
    Step(4.6);
    EXPECT_TRUE(Click("exitEvidence"));
    EXPECT_GT(StepUntilHearing(), 0.0);
  }
  for (size_t i = 0; i < verdicts.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(StepUntilHearing(), 0.0) << "hearing " << i;
    }
    DismissTutorial();
    Verdict(verdicts[i]);
  }
  EXPECT_TRUE(StepUntilResults());
}
