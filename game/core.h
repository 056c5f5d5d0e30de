// Core: the one scene-level controller. It starts the game (frame rate, tween
// capacity, physics layers, camera-shake origin, save record), leads each day
// through its chain of named delayed calls, grades the day, accounts play
// time, and is where every button click (ButtonClick) and finished swipe
// (PassDragDirection) arrives.
//
// Runs on the main thread: Awake when added, Start on the first frame, the
// rest from input callbacks, delayed calls and app notifications. Every
// method is safe from callbacks. The scene sets the bindings; code never does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/render_data.h"
#include "game/save_data.h"

class World;
class MainUI;
class CrowdController;
class RoundComplete;
class ResultOverlay;
class TouchLayer;
class CamShakeSimple;
class ButtonCore;
class SettingsPanel;
namespace eng {
class Object;
}

class Core : public eng::Component {
 public:
  // Scene settings.
  bool debugActive = false;
  int32_t DebugStartLevel = 1;
  int32_t maxLevels = 6;
  bool firstTutorial = true;  // cleared when the tutorial first shows in the run

  // Run-time state.
  SaveData saveData;
  bool isLoaded = false;
  bool isAway = false;  // focus lost, paused or quitting: play time stands still

  // Scene bindings.
  World* world = nullptr;
  MainUI* mainUI = nullptr;
  CrowdController* crowd = nullptr;
  RoundComplete* complete = nullptr;
  eng::Object* tutorialPopup = nullptr;
  ResultOverlay* resultOverlay = nullptr;
  TouchLayer* touchLayer = nullptr;
  CamShakeSimple* camShake = nullptr;
  SettingsPanel* settings = nullptr;  // the sound and vibration switches
  eng::Camera* mainCamera = nullptr;

  // Diagnostics for the headless runner: told of every button click and swipe
  // as it arrives (method name, id or direction). Not part of the game.
  std::function<void(const char* method, const std::string& arg)> inputTrace;

  ~Core() override;  // a torn-down game leaves gv::core empty
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void InitServices();  // LoadData, then analytics; once per run
  void LoadData();      // marks the record opened, saves it, and shows the title (BeginLevel)
  void BeginLevel();    // the title: intro camera, fresh dots, the play button beating
  void BeginDay();      // the day opens: camera to the bench, crowd in; EndMove when it arrives
  void EndMove();       // the day's card, then the evidence panel
  void convoProgress(); // the crowd sits and the line-up is scheduled
  // Grades the day from correctCounter, stamps it, moves to the next case
  // (after the last, the first) and writes the save before it returns.
  void OpenRoundComplete();
  void StartNextDay();  // from the results screen: back to a fresh day, then BeginDay
  // Every tap arrives here; an id outside the button table is logged and
  // ignored, as is nullptr (a missing id). Known ids buzz and act at once.
  void ButtonClick(const char* _type, ButtonCore* _ref);
  // A finished swipe: "left" is Guilty, "right" Not Guilty, anything else
  // nothing; World takes at most one verdict per hearing.
  void PassDragDirection(const std::string& _dir);
  void LogSecondsPlayed();  // adds the time since the last mark (none while away) and saves
  void VibrationLock();     // haptics off for a moment; a new lock restarts the moment
  void VibrationUnlock();

  // Outside the day sequence.
  void LevelComplete();
  void LoadCheckGDPr();
  void GDPRDone();
  void InitStartingGDPRSettings();

  // The grade for a number of correct verdicts: 5 "A", 4 "B", 3 "C", 2 "D", else "F".
  static const char* GradeFor(int correct);

  ENG_INVOKABLE(Core, ENG_METHOD(Core, InitServices), ENG_METHOD(Core, LoadData),
                ENG_METHOD(Core, BeginLevel), ENG_METHOD(Core, BeginDay), ENG_METHOD(Core, EndMove),
                ENG_METHOD(Core, convoProgress), ENG_METHOD(Core, OpenRoundComplete),
                ENG_METHOD(Core, StartNextDay), ENG_METHOD(Core, LogSecondsPlayed),
                ENG_METHOD(Core, VibrationLock), ENG_METHOD(Core, VibrationUnlock),
                ENG_METHOD(Core, LevelComplete), ENG_METHOD(Core, LoadCheckGDPr),
                ENG_METHOD(Core, GDPRDone), ENG_METHOD(Core, InitStartingGDPRSettings))
};
