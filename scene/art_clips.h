// Procedural animation controllers: clips that pose the named joints of the
// art's bodies and hands (art_character.h, art_parts.h) as functions of clip
// time. Every clip of a body sets every joint it knows, so switching states
// never leaves a limb where the last clip put it; joints a body lacks (the
// arm in a sling) are left alone. Clips never touch the root.
//
// Timing assumes the playback speeds the courtroom uses: suspects and
// spectators at 2 (idles 1 to 2), hands at 1. Controllers are immutable once
// made; share one per kind.
#pragma once
#include "engine/animator.h"
#include "engine/resources.h"

namespace art {

constexpr const char* kSuspectControllerName = "main_person_walker";
constexpr const char* kOfficerControllerName = "police_officer";
constexpr const char* kHandsControllerName = "judge_hands";
constexpr const char* kSpectatorControllerName = "spectator";

// "walk", "angry" (the standing idle), "angry_idle" (protest while the
// officer steps up), "sad_walking" (led away), "happy_exit" (cheer),
// "happy_exit_girl" (hop and clap), "laugh_exit" (laughing).
eng::ControllerPtr MakeSuspectController();
// "walkNear", "walkToStand" (standing guard), "walkOut" (escorting).
eng::ControllerPtr MakeOfficerController();
// "idle", "Point", "ThumbUp", "GrabStickUp" (finger poses; the courtroom's
// rotation tweens move the whole hand).
eng::ControllerPtr MakeHandsController();
// "walk", "sit0".."sit5", "stand0", "stand1".
eng::ControllerPtr MakeSpectatorController();

// Registers the four controllers above under their names.
void RegisterControllers(eng::Resources& resources);

// How far a seated spectator's hips drop and move back (body units): the
// pews are built to meet them.
constexpr float kSeatDrop = 0.165f;
constexpr float kSeatBack = 0.11f;

}  // namespace art
