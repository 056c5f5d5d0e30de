// The parts that go on bodies and on the bench: the "Face" part (face variants
// per mood), the "Hair" part (hairstyles and hair colours), the judge's hands
// and the gavel with its block.
//
// Face and hair are built in head-node coordinates (see art_character.h): the
// courtroom attaches them under a head at local (0, 0, 0), rotation 0, scale
// 1. Every variant and hairstyle starts inactive; the Face and Hair
// components show one. Builders run at scene set-up or inside Instantiate.
#pragma once
#include <vector>

#include "engine/scene.h"
#include "scene/art_character.h"
#include "scene/art_kit.h"

namespace art {

// The face part: one child object per variant, grouped by mood (the lists of
// the Face component, in the same order of fields).
struct FaceParts {
  eng::Object* root = nullptr;
  std::vector<eng::Object*> happyFaces, happyGuiltyFaces, sadFaces, angryFaces, basicFaces, basicFacesWoman;
};
FaceParts BuildFace(Kit& kit, eng::Scene& scene);

// The hair part: men's and women's hairstyles (each one object with one
// MeshRenderer) and the hair colours any style may wear.
struct HairParts {
  eng::Object* root = nullptr;
  std::vector<eng::Object*> boyHair, girlHair;
  std::vector<eng::MaterialPtr> hairMaterials;
};
HairParts BuildHair(Kit& kit, eng::Scene& scene);

// The officer's own face and short hair, fixed on his head node.
void AddFixedFace(Kit& kit, eng::Object* head);

// The judge's hands. The root is what the gestures turn (world rotations of
// the courtroom); the model under it carries a fixed inner turn so that the
// rest rotation lies on the bench, the left hand's pointing rotation aims at
// the suspect, the right hand's thumbs-up faces the camera and the gavel
// hand's strike rotation brings the gavel head down. Fingers are child joints
// named "thumb", "index", "middle", "ring", "pinky" (with "...Tip" below each)
// for the hand clips.
enum class HandKind { Left, Right, Gavel };
// Where the resting hands' wrists sit on the bench's desk (world; the room's
// layout puts them there), and the point the left hand aims at: the face of
// the suspect at the spot before the bench.
inline const Vec3 kLeftHandOnDesk{3.3f, 0.207f, -0.2f};
inline const Vec3 kRightHandOnDesk{3.36f, 0.207f, 0.25f};
inline const Vec3 kPointTarget{0.f, 0.9f, 0.3f};
eng::Object* BuildHand(Kit& kit, eng::Scene& scene, HandKind kind);

// The gavel lying on the bench (origin at its middle, handle along X) and its
// round sound block (origin at the bottom centre).
eng::Object* BuildBenchGavel(Kit& kit, eng::Scene& scene);
eng::Object* BuildGavelBlock(Kit& kit, eng::Scene& scene);
constexpr float kGavelBlockHeight = 0.05f;

// Where the gavel hand's gavel head strikes, in the hand root's frame at the
// strike rotation (used to place the block under it).
Vec3 GavelHeadOffset();

}  // namespace art
