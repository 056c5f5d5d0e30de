// The courtroom's room and its layout: the static geometry (floor, walls,
// windows, doors, the public gallery with its pews and centre aisle, the bar,
// the suspect's spot, the judge's bench and chair, the emblem) with its light,
// and the frames the scene's moving objects live in, worked out so that the
// courtroom's fixed coordinates land in the right places:
//
// - Suspects stand at the movers' local (0, -1.45, 0) facing the bench at
//   world yaw ~91 (toward +X); the queue runs up the centre aisle toward -X
//   from the entrance at (-8.88, -1.45, -5.38).
// - The bench and the judge's first-person view are on +X looking toward -X.
//   cameraMover's local X runs toward the room: -9.79 is the title view from
//   high behind the bench, 0.71 the bench view, the suspect centred.
// - Spectators' parent has no offset, rotation or scale; their doors are at
//   (-8.37, -1.58, +-5.43), the aisle band is |Z| <= 0.62 and the seats are
//   SpectatorSeats().
// - The hands' frame makes the gavel hand's rest -> raised step rise from
//   under the desk; the gavel's frame puts "on the bench" beside the block and
//   "put away" under the desk.
//
// Everyone's feet are at world Y kFloorY. Builders run once at scene set-up.
#pragma once
#include <string>
#include <vector>

#include "engine/scene.h"
#include "scene/art_kit.h"

namespace art {

// A local transform for an object (position, Euler degrees, scale).
struct Placement {
  Vec3 position{0.f};
  Vec3 euler{0.f};
  Vec3 scale{1.f};
};

struct SeatPlace {
  Vec3 position;  // world = the spectators' parent's local; Y is the floor
  bool isLeft;    // enters by the left door (-Z) and sits on the left side
  bool isFemale;
};

struct CourtLayout {
  Placement moversParent;     // parent of the five peopleMovers
  Placement officerParent;    // parent of policeMan
  Placement spectatorsParent; // identity, as the crowd's walk-in requires
  Placement cameraRig;        // parent of cameraMover (turned and scaled)
  float cameraLocalScale;     // the camera's own scale under cameraMover: undoes the rig's
  Vec3 cameraIntroEuler;      // the camera's world rotation at the title view
  float cameraFieldOfView;    // vertical, degrees
  Vec3 mainEyePosition;       // world position of the camera at the bench view

  Placement handsParent;      // parent of handLeft, handRight, handGavel
  Vec3 handLeftPosition;      // local positions under handsParent
  Vec3 handRightPosition;
  Vec3 handGavelRestPosition; // the courtroom's rest position (3.501, 1.292, 1.317)
  float handLocalScale;       // hands' local scale (the parent is scaled)

  Placement gavelParent;      // parent of the bench gavel and its block
  Vec3 gavelBlockPosition;    // local, bottom centre of the block
  Vec3 gavelBurstPosition;    // local, where gavelExplode plays
  Vec3 gavelRestPosition;     // the courtroom's "on the bench" (0.75, 0.874, -0.08)
  Vec3 gavelEuler;            // the bench gavel's local rotation (lies flat)

  Vec3 lightEuler;            // world rotation of the room's light
};

// The layout, worked out once.
const CourtLayout& Layout();
// Every seat of the gallery, front row first.
const std::vector<SeatPlace>& SpectatorSeats();

// A new empty object placed as given (a root when parent is null).
eng::Object* MakeFrame(eng::Scene& scene, const std::string& name, const Placement& p,
                       eng::Object* parent = nullptr);

// The room: static geometry (merged per material) and the light, under one
// new root "Courtroom". Add the gavel block with BuildGavelBlock under the
// gavel's frame; the room does not include it.
eng::Object* BuildRoom(Kit& kit, eng::Scene& scene);

// Background colour for the camera (never seen inside the closed room).
constexpr uint32_t kBackgroundColor = 0x3A2A22;

// Everything of the courtroom the art places, built and arranged in one call:
// the room, the frames, the camera rig (at the title view), the hands at
// rest, the bench gavel and its block, an empty object where the gavel's
// burst plays, and the officer (inactive, at his entrance). The scene builder
// adds the components and bindings (animators, World, the particle burst)
// and creates the movers, the suspects and the spectators in these frames.
struct CourtroomArt {
  eng::Object* room = nullptr;
  eng::Object* moversParent = nullptr;
  eng::Object* officerParent = nullptr;
  eng::Object* spectatorsParent = nullptr;
  eng::Object* cameraRig = nullptr;
  eng::Object* cameraMover = nullptr;  // local X -9.79 (title view)
  eng::Object* camera = nullptr;       // carries the eng::Camera
  eng::Object* handsParent = nullptr;
  eng::Object* handLeft = nullptr;     // at rest rotation, "idle" is their pose
  eng::Object* handRight = nullptr;
  eng::Object* handGavel = nullptr;    // at its rest position, under the desk
  eng::Object* gavelParent = nullptr;
  eng::Object* gavel = nullptr;        // on the bench
  eng::Object* gavelBlock = nullptr;
  eng::Object* gavelBurst = nullptr;   // empty, on the block
  eng::Object* officer = nullptr;      // scale 2, inactive
  eng::Object* officerHead = nullptr;
};
CourtroomArt BuildCourtroomArt(Kit& kit, eng::Scene& scene);

}  // namespace art
