#include "game/core.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "cases/level_details.h"
#include "characters/crowd_controller.h"
#include "courtroom/world.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/cam_shake_simple.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/util.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"
#include "ui/settings_panel.h"

namespace {
constexpr int kTargetFrameRate = 60;
constexpr int kTweenCapacity = 5000;
constexpr int kPropsLayer = 8;  // does not collide with itself
constexpr float kDayOpeningSeconds = 2.f;  // camera sweep, then the day counter
constexpr float kEvidenceAfterCounterSeconds = 2.f;
constexpr float kLineUpAfterSeatingSeconds = 0.5f;
constexpr float kResultsAfterStampSeconds = 2.8f;
constexpr float kHapticLockSeconds = 0.1f;

// Every button id the game acts on (exact, case-sensitive). Each first
// requests the selection haptic and the tap sound.
struct ButtonAction {
  const char* id;
  void (*run)(Core&);
};
const ButtonAction kButtonActions[] = {
    {"language", [](Core&) {}},
    {"nextLevel", [](Core&) {}},
    {"convo", [](Core& c) { c.convoProgress(); }},
    {"playGame", [](Core& c) { c.BeginDay(); }},
    {"notGuilty", [](Core& c) { c.world->NotGuilty(); }},
    {"guilty", [](Core& c) { c.world->Guilty(); }},
    {"evidence", [](Core& c) { c.mainUI->OpenEvidence(); }},
    {"exitEvidence", [](Core& c) { c.mainUI->CloseEvidence(); }},
    {"next", [](Core& c) { c.StartNextDay(); }},
    {"okTutorial",
     [](Core& c) {
       c.tutorialPopup->SetActive(false);
       // The hints guide a swipe: none is awaited once the hearing has closed.
       if (c.world->hearingOpen) c.mainUI->guiltyTips->SetActive(true);
     }},
    {"settings", [](Core& c) { c.settings->Open(); }},
    {"closeSettings", [](Core& c) { c.settings->Close(); }},
    {"toggleSound", [](Core& c) { c.settings->ToggleSound(); }},
    {"toggleVibration", [](Core& c) { c.settings->ToggleVibration(); }},
};
}  // namespace

const char* Core::GradeFor(int correct) {
  switch (correct) {
    case 5: return "A";
    case 4: return "B";
    case 3: return "C";
    case 2: return "D";
    default: return "F";
  }
}

void Core::Awake() {
  // A fresh run of the game starts with the haptic lock open.
  Util::vibrationIsLocked = false;
  eng::Social* social = eng::Ctx().services.social;
  if (!social) return;
  if (social->IsInitialized())
    social->ActivateApp();
  else
    social->Init([social] { social->ActivateApp(); });
}

void Core::Start() {
  gv::core = this;
  eng::Context& ctx = eng::Ctx();
  ctx.app.targetFrameRate = kTargetFrameRate;
  ctx.app.vSyncCount = 0;
  eng::Tween::Init(kTweenCapacity);
  gv::maxLevel = maxLevels;
  ctx.physics.IgnoreLayerCollision(kPropsLayer, kPropsLayer, true);
  if (camShake && mainCamera) {
    camShake->mainCamera = mainCamera;
    camShake->originalCameraPosition = mainCamera->transform().position();
  }
  DataManager::Load();
}

Core::~Core() {
  if (gv::core == this) gv::core = nullptr;
}

void Core::InitServices() {
  LoadData();
  if (eng::Analytics* a = eng::Ctx().services.analytics) a->Init();
}

void Core::LoadData() {
  if (debugActive) saveData.levelLoopLoc = DebugStartLevel;
  gv::ResetStartTime();
  saveData.firstOpen = false;
  pd::save();
  isLoaded = true;
  BeginLevel();
}

void Core::BeginLevel() {
  mainUI->courtSymbol->SetActive(false);
  mainUI->ClearUI();
  crowd->StandIdle();
  world->MoveCamera("intro", 0.f);
  mainUI->correctCounter.assign(LevelDetails::kSuspectsPerDay, -1);
  mainUI->SetDots(1);
  mainUI->Pulse();
}

void Core::BeginDay() {
  mainUI->gameLogo->SetActive(false);
  mainUI->playBtn->SetActive(false);
  mainUI->courtSymbol->SetActive(true);
  world->MoveCamera("main", kDayOpeningSeconds);
  crowd->CrowdWalkIn();
  mainUI->guiltyTips->SetActive(false);
  Invoke("EndMove", kDayOpeningSeconds);
}

void Core::EndMove() {
  mainUI->Invoke("OpenEvidence", kEvidenceAfterCounterSeconds);
  mainUI->OpenDayCounter();
}

void Core::convoProgress() {
  crowd->SitDown();
  world->Invoke("MakeLine", kLineUpAfterSeatingSeconds);
  mainUI->KillConvo();
}

void Core::OpenRoundComplete() {
  int correct = 0;
  for (int32_t v : mainUI->correctCounter)
    if (v == 1) ++correct;
  saveData.SetGrade(saveData.currentLevel, GradeFor(correct));
  mainUI->OpenLevelResult();
  saveData.currentLevel += 1;
  if (saveData.currentLevel > LevelDetails::LastCase()) saveData.currentLevel = 0;
  complete->Invoke("Open", kResultsAfterStampSeconds);
  pd::save();
}

void Core::StartNextDay() {
  world->firstEvidenceOpen = true;
  world->MoveCamera("intro", 0.f);
  mainUI->courtSymbol->SetActive(true);
  mainUI->correctCounter.assign(LevelDetails::kSuspectsPerDay, -1);
  mainUI->SetDots(1);
  crowd->StandIdle();
  complete->Close();
  world->PersonCounter = 0;
  BeginDay();
}

void Core::ButtonClick(const char* _type, ButtonCore* /*_ref*/) {
  if (inputTrace) inputTrace("ButtonClick", _type ? _type : "");
  eng::LogL("Button Clicked: ", _type ? _type : "");
  if (!_type) return;
  for (const ButtonAction& a : kButtonActions) {
    if (std::strcmp(a.id, _type) != 0) continue;
    Util::Vibrate(HapticKind::Selection);
    Util::PlaySound(eng::Sound::Tap);
    a.run(*this);
    return;
  }
}

void Core::PassDragDirection(const std::string& _dir) {
  if (inputTrace) inputTrace("PassDragDirection", _dir);
  if (_dir != "left" && _dir != "right") return;
  Util::Vibrate(HapticKind::Selection);
  if (world->hearingOpen) Util::PlaySound(eng::Sound::Whoosh);  // a swipe that gives the verdict
  if (_dir == "left")
    world->Guilty();
  else
    world->NotGuilty();
}

// Time away never counts, whatever order the platform's notes come in (a
// browser sends "resumed" before "focus gained"), repeated or not: a note of
// leaving closes the interval, the first note of coming back opens one.
// Notes can arrive before the game has loaded (an app sent away while it
// starts): they only mark it away, so the first interval does not count
// the time until it comes back.
void Core::OnApplicationFocus(bool hasFocus) {
  if (!isLoaded) {
    isAway = !hasFocus;
    return;
  }
  if (hasFocus) {
    isAway = false;
    gv::ResetStartTime();
  } else {
    LogSecondsPlayed();
    isAway = true;
  }
}

void Core::OnApplicationPause(bool paused) {
  if (!isLoaded) {
    isAway = paused;
    return;
  }
  LogSecondsPlayed();
  isAway = paused;
}

void Core::OnApplicationQuit() {
  if (!isLoaded) {
    isAway = true;
    return;
  }
  LogSecondsPlayed();
  isAway = true;
}

void Core::LogSecondsPlayed() {
  // A clock set back gives a negative interval: it adds nothing. The sum
  // stops at the 32-bit limit instead of wrapping.
  const int64_t passed = isAway ? 0 : gv::GetTimePassed();
  if (passed > 0) {
    const int64_t sum = static_cast<int64_t>(saveData.secondsPlayedGame) + passed;
    saveData.secondsPlayedGame =
        static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  }
  gv::ResetStartTime();
  pd::save();
}

void Core::VibrationLock() {
  Util::vibrationIsLocked = true;
  CancelInvoke("VibrationUnlock");
  Invoke("VibrationUnlock", kHapticLockSeconds);
}

void Core::VibrationUnlock() { Util::vibrationIsLocked = false; }

void Core::LevelComplete() {
  saveData.currentLevel += 1;
  saveData.levelLoopLoc += 1;
  if (saveData.levelLoopLoc >= gv::maxLevel) saveData.levelLoopLoc = 0;
}

void Core::LoadCheckGDPr() { InitServices(); }

void Core::GDPRDone() { InitServices(); }

void Core::InitStartingGDPRSettings() {
  saveData.analyticsOn = 1;
  saveData.personalisedAds = 1;
  saveData.hasAcceptedGDPR = 0;
}
