// The courtroom scene, built in code: every object, component, binding and
// setting of the game, the character templates ("People2".."People30",
// "Face", "Hair") and the animation controllers with every state the game
// plays. Build it once per App, before the first frame; Core starts the game
// on that frame.
//
// Layout (world units, left-handed, Y up). The bench is toward +X and the
// judge looks toward -X. The suspect before the bench stands at the movers'
// local (0, -1.45, 0); the queue runs toward -X up the central aisle (Z about
// 0); suspects come in by the left door near (-8.9, -1.45, -5.4), spectators
// by the doors at (-8.37, -1.58, +-5.43) and sit in pews on both sides of the
// aisle, facing the bench. The camera rig slides its mover along X between
// the title view (-9.79) and the bench view (0.71); the judge's hands and the
// gavel stay at the bench. The HUD is one canvas of 390x844 logical pixels
// with top, centre and bottom anchors; objects the game animates by design
// values sit in frames that turn those values into pixels, and their
// contents are laid out in pixels again.
#pragma once
#include <string>
#include <vector>

namespace eng {
class App;
}

void BuildCourtroomScene(eng::App& app);

// The animation controllers the scene registers, with their states.
struct ControllerStates {
  const char* controller;
  std::vector<std::string> states;
};
const std::vector<ControllerStates>& CourtroomControllers();

constexpr const char* kSuspectController = "main_person_walker";
constexpr const char* kOfficerController = "police_officer";
constexpr const char* kHandsController = "judge_hands";
constexpr const char* kSpectatorController = "spectator";

// Whether the suspect template "People<n>" is a woman.
bool IsFemaleSuspect(int n);
