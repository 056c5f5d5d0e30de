// The courtroom scene, built in code: every object, component, binding and
// setting of the game, the character templates ("People2".."People30",
// "Face", "Hair") and the animation controllers with every state the game
// plays. Build it once per App, before the first frame; Core starts the game
// on that frame.
//
// The 3D courtroom is the art library's (scene/art_*.h): the room and its
// light, the frames the moving objects live in, the camera rig, the hands,
// the gavel, the officer, the suspects, faces, hair and the gallery; this
// builder adds the game's components to them and binds them, then builds
// the HUD over them (scene/hud_scene.h).
#pragma once
#include <string>
#include <vector>

#include "scene/art_clips.h"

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

constexpr const char* kSuspectController = art::kSuspectControllerName;
constexpr const char* kOfficerController = art::kOfficerControllerName;
constexpr const char* kHandsController = art::kHandsControllerName;
constexpr const char* kSpectatorController = art::kSpectatorControllerName;

// Whether the suspect template "People<n>" is a woman.
bool IsFemaleSuspect(int n);
