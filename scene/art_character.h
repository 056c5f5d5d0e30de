// The one rigged low-poly body of every person in the courtroom: suspects
// dressed from their look, spectators in plain random clothes, and the police
// officer in uniform and cap.
//
// A body is about 1 unit tall at scale 1, standing on its root (feet at the
// root's origin) and facing +Z; the scene gives it local scale
// kCharacterScale. Joints are child objects named below, each a pivot the
// animation clips turn (never the root): root > facing > hips > legL/legR >
// shinL/shinR > footL/footR, and hips > torso > head, armL/armR >
// forearmL/forearmR. "facing" holds the whole visible body; only the heading
// layer (art_heading.h) turns it, about the root's up axis.
// A suspect in an arm sling has its right arm named "slingArmR" and
// "slingForearmR" instead, so no clip takes it out of the sling.
//
// The "Face" and "Hair" parts go under the head node at its origin (the top of
// the neck); the head's sphere sits kHeadCenter above it. Accessories that
// clues name (glasses, sunglasses, head bandage, arm sling) are parts of the
// body, drawn outside every hairstyle.
//
// Builders run at scene set-up or inside Instantiate; the returned objects
// are new roots of the scene.
#pragma once
#include <cstdint>

#include "engine/scene.h"
#include "scene/art_kit.h"
#include "scene/art_looks.h"

namespace art {

constexpr float kCharacterScale = 2.f;  // local scale the scene gives every person

// Joint rest positions (local to the parent joint), in body units.
inline const Vec3 kHipsRest{0.f, 0.42f, 0.f};
inline const Vec3 kTorsoRest{0.f, 0.02f, 0.f};
inline const Vec3 kHeadRest{0.f, 0.275f, 0.f};
constexpr float kShoulderX = 0.155f;  // armL at -X, armR at +X
constexpr float kShoulderY = 0.235f;
constexpr float kHipX = 0.062f;       // legL at -X, legR at +X
constexpr float kUpperArm = 0.14f;    // shoulder to elbow
constexpr float kThigh = 0.19f;       // hip to knee
constexpr float kShin = 0.17f;        // knee to ankle

// The head's sphere, relative to the head node.
inline const Vec3 kHeadCenter{0.f, 0.145f, 0.f};
constexpr float kHeadRadius = 0.15f;
// Where the face sits on the sphere (x, y relative to kHeadCenter).
constexpr float kEyeX = 0.055f, kEyeY = 0.008f;
constexpr float kBrowY = 0.062f;
constexpr float kMouthY = -0.066f;
// The head bandage is a band round the forehead, above the brows, tilted a
// little. Every hairstyle stays inside kBandInnerRadius (horizontally) near
// the band's height so the bandage shows whatever hair is drawn.
constexpr float kBandHeightY = 0.112f;  // band centre above kHeadCenter
constexpr float kBandHalfHeight = 0.02f;
constexpr float kBandTiltDeg = 8.f;     // roll: higher on the character's right
constexpr float kBandInnerRadius = 0.142f;

// The floor everyone stands on, world Y (blob shadows are drawn there).
constexpr float kFloorY = -1.58f;

constexpr const char* kFacingNode = "facing";

struct Body {
  eng::Object* root = nullptr;
  eng::Object* head = nullptr;  // the node the face and hair parts go under
  // On the facing node, so it goes wherever the visible body goes.
  eng::BlobShadow* shadow = nullptr;
};

// A suspect dressed from its look; an outfit the tags do not describe logs
// nothing here: check looks with ParseOutfit (the looks test does).
Body BuildSuspect(Kit& kit, eng::Scene& scene, const Outfit& outfit, const std::string& name);
// The suspect of a template name "People2".."People30"; {} when unknown.
Body BuildSuspect(Kit& kit, eng::Scene& scene, const std::string& templateName);
// A spectator: plain clothes in colours drawn from `seed` (same seed, same
// clothes), no accessories.
Body BuildSpectator(Kit& kit, eng::Scene& scene, uint32_t seed, bool isFemale);
// The police officer: blue uniform with badge and belt, peaked cap, his own
// fixed face and hair (no Face or Hair part is attached to him).
Body BuildOfficer(Kit& kit, eng::Scene& scene);

// A plain outfit drawn from `seed`; what BuildSpectator wears.
Outfit SpectatorOutfit(uint32_t seed, bool isFemale);

}  // namespace art
