// The art's rigs, clips, parts and layout: every state the courtroom plays
// exists and poses the joints the bodies really have (never the root); the
// face and hair parts fill their lists; accessories stay outside every
// hairstyle; and the layout puts the courtroom's fixed coordinates where the
// room expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/render_data.h"
#include "engine/scene.h"
#include "scene/art_character.h"
#include "scene/art_clips.h"
#include "scene/art_parts.h"
#include "scene/art_room.h"
#include "scene/courtroom_scene.h"

namespace {

using eng::Object;
using eng::Vec3;

eng::ControllerPtr ControllerNamed(const std::string& name) {
  for (auto c : {art::MakeSuspectController(), art::MakeOfficerController(), art::MakeHandsController(),
                 art::MakeSpectatorController()})
    if (c->name == name) return c;
  return nullptr;
}

// A body (or hand) of the kind that plays the controller's states.
Object* BuildFor(const std::string& controller, art::Kit& kit, eng::Scene& scene, int variant) {
  if (controller == art::kOfficerControllerName) return art::BuildOfficer(kit, scene).root;
  if (controller == art::kHandsControllerName)
    return art::BuildHand(kit, scene, static_cast<art::HandKind>(variant % 3));
  if (controller == art::kSpectatorControllerName) return art::BuildSpectator(kit, scene, variant, variant % 2).root;
  return art::BuildSuspect(kit, scene, variant % 2 ? "People14" : "People30").root;
}

struct Snapshot {
  std::vector<Vec3> euler, pos;
};
Snapshot Take(const Object* o) {
  Snapshot s;
  s.euler.push_back(o->transform.localEulerAngles);
  s.pos.push_back(o->transform.localPosition);
  for (auto& c : o->children()) {
    Snapshot sub = Take(c.get());
    s.euler.insert(s.euler.end(), sub.euler.begin(), sub.euler.end());
    s.pos.insert(s.pos.end(), sub.pos.begin(), sub.pos.end());
  }
  return s;
}

TEST(ArtClips, EveryStatePlayedFindsItsJointsAndNeverMovesTheRoot) {
  eng::Scene scene;
  art::Kit kit;
  for (const auto& [name, states] : CourtroomControllers()) {
    eng::ControllerPtr ctl = ControllerNamed(name);
    ASSERT_NE(ctl, nullptr) << name;
    for (const std::string& state : states) {
      const eng::Clip* clip = ctl->Find(state);
      ASSERT_NE(clip, nullptr) << name << " lacks " << state;
      for (int variant = 0; variant < 2; ++variant) {
        Object* o = BuildFor(name, kit, scene, variant);
        for (const std::string& part : clip->parts) {
          // Markers a hand may lack: the left-hand mark, the gavel hand's gesture.
          if (part == "leftHandMark" || part == "wristGesture") continue;
          EXPECT_NE(o->Find(part), nullptr) << name << "/" << state << " poses missing joint " << part;
        }
        const Vec3 pos = o->transform.localPosition, euler = o->transform.localEulerAngles, scale = o->transform.localScale;
        const Snapshot before = Take(o);
        auto* a = o->AddComponent<eng::Animator>();
        a->SetController(ctl);
        a->Play(state);
        EXPECT_EQ(a->state(), state);
        for (int i = 0; i < 20; ++i) a->Advance(0.037f);
        EXPECT_EQ(o->transform.localPosition, pos) << state;
        EXPECT_EQ(o->transform.localEulerAngles, euler) << state;
        EXPECT_EQ(o->transform.localScale, scale) << state;
        const Snapshot after = Take(o);
        bool moved = false;
        for (size_t i = 0; i < before.euler.size(); ++i)
          moved |= glm::length(after.euler[i] - before.euler[i]) > 1.f || glm::length(after.pos[i] - before.pos[i]) > 1e-3f;
        EXPECT_TRUE(moved) << name << "/" << state << " poses nothing";
      }
    }
  }
}

// Joint angles of one state at time t on a fresh suspect body.
std::map<std::string, Vec3> PoseAt(const eng::ControllerPtr& ctl, const std::string& state, float t) {
  eng::Scene scene;
  art::Kit kit;
  Object* o = art::BuildSuspect(kit, scene, "People2").root;
  auto* a = o->AddComponent<eng::Animator>();
  a->SetController(ctl);
  a->Play(state);
  a->Advance(t);
  std::map<std::string, Vec3> pose;
  for (const char* j : {"hips", "torso", "head", "armL", "armR", "forearmL", "forearmR", "legL", "legR", "shinL", "shinR"})
    pose[j] = o->Find(j)->transform.localEulerAngles;
  pose["hipsPos"] = o->Find("hips")->transform.localPosition;
  return pose;
}

TEST(ArtClips, WalksSwingArmsAgainstLegsInStep) {
  for (const auto& [ctl, state] : {std::make_pair(art::MakeSuspectController(), std::string("walk")),
                                   std::make_pair(art::MakeSuspectController(), std::string("sad_walking")),
                                   std::make_pair(art::MakeOfficerController(), std::string("walkNear")),
                                   std::make_pair(art::MakeSpectatorController(), std::string("walk"))}) {
    // Forward swing is a negative X turn: legs opposite each other, each arm
    // swinging (about where it hangs) against its own side's leg.
    std::vector<std::map<std::string, Vec3>> cycle;
    float armMean = 0.f;
    for (float t = 0.f; t < 2.2f; t += 0.05f) {
      cycle.push_back(PoseAt(ctl, state, t));
      armMean += cycle.back()["armL"].x;
    }
    armMean /= static_cast<float>(cycle.size());
    int strides = 0;
    for (auto& p : cycle) {
      if (std::fabs(p["legL"].x) < 5.f || std::fabs(p["armL"].x - armMean) < 1.f) continue;
      ++strides;
      EXPECT_LT(p["legL"].x * p["legR"].x, 0.f) << state;
      EXPECT_LT(p["legL"].x * (p["armL"].x - armMean), 0.f) << state;
    }
    EXPECT_GT(strides, 5) << state;
  }
}

TEST(ArtClips, TheConvictSlumpsTheAcquittedCheerAndTheSeatsDiffer) {
  auto suspects = art::MakeSuspectController();
  EXPECT_GT(PoseAt(suspects, "sad_walking", 0.3f)["head"].x, 15.f);  // head hung
  for (const char* cheer : {"happy_exit", "happy_exit_girl", "angry_idle"}) {
    auto p = PoseAt(suspects, cheer, 0.3f);
    // Arms up (raised past the shoulder: a large turn out or forward).
    EXPECT_GT(std::fabs(p["armR"].z) + std::fabs(p["armR"].x), 80.f) << cheer;
  }
  auto spectators = art::MakeSpectatorController();
  std::vector<std::map<std::string, Vec3>> seats;
  for (int i = 0; i < 6; ++i) {
    seats.push_back(PoseAt(spectators, "sit" + std::to_string(i), 0.5f));
    EXPECT_NEAR(seats.back()["hipsPos"].y, art::kHipsRest.y - art::kSeatDrop, 0.02f) << "sit" << i;
  }
  for (int i = 0; i < 6; ++i)
    for (int k = i + 1; k < 6; ++k) {
      float most = 0.f;
      for (auto& [joint, e] : seats[i]) most = std::max(most, glm::length(e - seats[k][joint]));
      EXPECT_GT(most, 10.f) << "sit" << i << " and sit" << k << " look alike";
    }
}

TEST(ArtParts, FaceAndHairFillEveryListAndStartHidden) {
  eng::Scene scene;
  art::Kit kit;
  art::FaceParts face = art::BuildFace(kit, scene);
  for (const auto* list : {&face.happyFaces, &face.happyGuiltyFaces, &face.sadFaces, &face.angryFaces, &face.basicFaces,
                           &face.basicFacesWoman}) {
    EXPECT_GE(list->size(), 2u);
    for (Object* v : *list) {
      EXPECT_EQ(v->parent(), face.root);
      EXPECT_FALSE(v->activeSelf());
    }
  }
  art::HairParts hair = art::BuildHair(kit, scene);
  EXPECT_GE(hair.boyHair.size(), 3u);
  EXPECT_GE(hair.girlHair.size(), 3u);
  EXPECT_GE(hair.hairMaterials.size(), 2u);
  for (const auto* list : {&hair.boyHair, &hair.girlHair})
    for (Object* style : *list) {
      EXPECT_EQ(style->parent(), hair.root);
      EXPECT_FALSE(style->activeSelf());
      auto* r = style->GetComponent<eng::MeshRenderer>();
      ASSERT_NE(r, nullptr) << style->name;
      EXPECT_EQ(style->childCount(), 0u) << style->name << ": the Hair component paints one renderer";
      EXPECT_FALSE(r->mesh->vertices.empty());
    }
  // Two characters share meshes and materials: one per shape and colour.
  const size_t meshes = kit.meshCount(), materials = kit.materialCount();
  art::BuildFace(kit, scene);
  art::BuildHair(kit, scene);
  art::BuildSuspect(kit, scene, "People14");
  const size_t afterOne = kit.meshCount();
  art::BuildSuspect(kit, scene, "People14");
  EXPECT_EQ(kit.meshCount(), afterOne);
  EXPECT_GE(afterOne, meshes);
  EXPECT_GE(kit.materialCount(), materials);
}

// Clue accessories stay visible whatever hair is drawn, near or far: no
// hairstyle at any level of detail reaches out past the bandage's band or in
// front of the eyes where glasses sit.
TEST(ArtParts, NoHairstyleCoversTheBandageOrTheGlasses) {
  eng::Scene scene;
  art::Kit kit;
  art::HairParts hair = art::BuildHair(kit, scene);
  const float tilt = std::tan(art::kBandTiltDeg * 3.14159265f / 180.f);
  for (const auto* list : {&hair.boyHair, &hair.girlHair})
    for (Object* style : *list) {
      // Every level of detail: the coarse ones are what the gallery shows.
      for (const eng::Mesh* level = style->GetComponent<eng::MeshRenderer>()->mesh.get(); level;
           level = level->coarse.get()) {
        for (const eng::Vertex& v : level->vertices) {
          const Vec3 p = v.pos - art::kHeadCenter;
          // Height measured from the tilted band's centre plane.
          const float h = p.y - art::kBandHeightY - p.x * tilt;
          if (std::fabs(h) < art::kBandHalfHeight) {
            EXPECT_LE(std::hypot(p.x, p.z), art::kBandInnerRadius + 0.002f) << style->name << " pokes through the bandage";
          }
          for (float side : {-1.f, 1.f}) {
            if (std::fabs(p.x - side * art::kEyeX) < 0.03f && std::fabs(p.y - art::kEyeY) < 0.03f) {
              EXPECT_LT(p.z, art::kHeadRadius) << style->name << " covers an eye";
            }
          }
        }
      }
    }
}

TEST(ArtRoom, TheLayoutPutsTheCourtroomsCoordinatesInPlace) {
  const art::CourtLayout& L = art::Layout();
  eng::Scene scene;
  auto worldOf = [&](const art::Placement& parent, Vec3 local) {
    Object* f = art::MakeFrame(scene, "frame", parent);
    Object* o = scene.CreateObject("point", f);
    o->transform.localPosition = local;
    return o->transform.position();
  };
  // Feet on the floor: movers at -1.45, the officer at -1.57, spectators at -1.58.
  EXPECT_NEAR(worldOf(L.moversParent, {0.f, -1.45f, 0.f}).y, art::kFloorY, 1e-4f);
  EXPECT_NEAR(worldOf(L.officerParent, {-0.97f, -1.57f, -0.8f}).y, art::kFloorY, 1e-4f);
  EXPECT_EQ(L.spectatorsParent.position, Vec3(0.f));
  EXPECT_EQ(L.spectatorsParent.euler, Vec3(0.f));
  EXPECT_EQ(L.spectatorsParent.scale, Vec3(1.f));

  // The camera: 0.71 is the bench eye; -9.79 is behind the bench and higher.
  const Vec3 mainEye = worldOf(L.cameraRig, {0.71f, 0.f, 0.f}), introEye = worldOf(L.cameraRig, {-9.79f, 0.f, 0.f});
  EXPECT_LT(glm::length(mainEye - L.mainEyePosition), 1e-3f);
  EXPECT_GT(introEye.x, mainEye.x + 1.f);
  EXPECT_GT(introEye.y, mainEye.y);
  // From the bench, looking down at 26.283 degrees toward -X, the suspect's
  // body is near the middle of the view.
  const Vec3 view = eng::EulerToQuat({26.283f, 270.f, 0.f}) * Vec3(0.f, 0.f, 1.f);
  const Vec3 toSuspect = glm::normalize(Vec3(0.f, art::kFloorY + 0.9f, 0.f) - mainEye);
  EXPECT_GT(glm::dot(view, toSuspect), std::cos(8.f * 3.14159265f / 180.f));

  // The gavel hand: at the raised place with the strike rotation its gavel
  // head lands on the block; at rest it is under the desk.
  const Vec3 blockBottom = worldOf(L.gavelParent, L.gavelBlockPosition);
  const Vec3 blockTop = blockBottom + Vec3(0.f, art::kGavelBlockHeight, 0.f);
  const float handWorldScale = L.handsParent.scale.x * L.handLocalScale;
  const Vec3 raised = worldOf(L.handsParent, {2.946f, 1.067f, 0.551f});
  const Vec3 head = raised + eng::EulerToQuat({-16.875f, -158.592f, -83.233f}) * (art::GavelHeadOffset() * handWorldScale);
  EXPECT_LT(glm::length(head - blockTop), 0.01f);
  EXPECT_LT(worldOf(L.handsParent, L.handGavelRestPosition).y, blockBottom.y - 0.15f);
  // The bench gavel lies on the desk; put away, it is under it.
  EXPECT_NEAR(worldOf(L.gavelParent, L.gavelRestPosition).y, blockBottom.y, 1e-3f);
  EXPECT_LT(worldOf(L.gavelParent, {1.316f, 0.057f, 0.095f}).y, blockBottom.y - 0.3f);
  // The resting hands are on the desk.
  EXPECT_LT(glm::length(worldOf(L.handsParent, L.handLeftPosition) - art::kLeftHandOnDesk), 1e-3f);
  EXPECT_LT(glm::length(worldOf(L.handsParent, L.handRightPosition) - art::kRightHandOnDesk), 1e-3f);
}

TEST(ArtRoom, SeatsLieOffTheAisleBetweenTheDoorsAndTheBench) {
  const auto& seats = art::SpectatorSeats();
  ASSERT_GE(seats.size(), 12u);
  std::set<std::pair<int, int>> places;
  int left = 0, women = 0;
  for (const art::SeatPlace& s : seats) {
    EXPECT_EQ(s.position.y, art::kFloorY);
    // A body (half a unit wide at scale 2) clear of the aisle band.
    EXPECT_GT(std::fabs(s.position.z), 0.62f + 0.4f);
    EXPECT_LT(std::fabs(s.position.z), 5.43f);
    // In front of the doors' cross aisle, behind the suspect's spot.
    EXPECT_GT(s.position.x, -8.37f + 0.8f);
    EXPECT_LT(s.position.x, -1.f);
    EXPECT_EQ(s.isLeft, s.position.z < 0.f);  // the left door is at -Z
    left += s.isLeft;
    women += s.isFemale;
    EXPECT_TRUE(places.insert({static_cast<int>(std::lround(s.position.x * 10)), static_cast<int>(std::lround(s.position.z * 10))}).second);
  }
  EXPECT_GT(left, 0);
  EXPECT_LT(left, static_cast<int>(seats.size()));
  EXPECT_GT(women, 0);
  EXPECT_LT(women, static_cast<int>(seats.size()));
}

// Within each strip of the room, what stands on the floor of the gallery and
// the aisle (carpet, rug, pews, the bar) is drawn before the floor's planks,
// so the depth test spares the planks' hidden pixels instead of shading them
// and then painting over them.
TEST(ArtRoom, WhatStandsOnTheFloorIsDrawnBeforeTheFloor) {
  art::Kit kit;
  eng::Scene scene;
  Object* room = art::BuildRoom(kit, scene);
  int stripsWithFloor = 0;
  for (const auto& child : room->children()) {
    const auto* mr = child->GetComponent<eng::MeshRenderer>();
    if (!mr || !mr->mesh) continue;
    const eng::Mesh& m = *mr->mesh;
    long firstFloor = -1, lastOnFloor = -1;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      bool floorTop = true, onFloor = true;
      for (size_t k = 0; k < 3; ++k) {
        const eng::Vertex& v = m.vertices[m.indices[t + k]];
        floorTop = floorTop && std::fabs(v.pos.y - art::kFloorY) < 1e-4f && v.normal.y > 0.99f;
        onFloor = onFloor && v.pos.y > art::kFloorY + 1e-3f && v.pos.y < art::kFloorY + 1.2f &&
                  std::fabs(v.pos.z) < 4.f && v.pos.x > -9.f && v.pos.x < 2.5f;
      }
      const long tri = static_cast<long>(t / 3);
      if (floorTop && firstFloor < 0) firstFloor = tri;
      if (onFloor) lastOnFloor = tri;
    }
    if (firstFloor < 0) continue;
    ++stripsWithFloor;
    EXPECT_LT(lastOnFloor, firstFloor) << child->name;
  }
  EXPECT_GT(stripsWithFloor, 0);
}

// The camera only ever stands between the title eye and the bench eye, so
// the room keeps no triangle turned away from both: those would only cost
// vertex and set-up work before being culled.
TEST(ArtRoom, EveryTriangleFacesOneOfTheViews) {
  const art::CourtLayout& L = art::Layout();
  art::Kit kit;
  eng::Scene scene;
  Object* rig = art::MakeFrame(scene, "rig", L.cameraRig);
  Object* eye = scene.CreateObject("eye", rig);
  eye->transform.localPosition = {-9.79f, 0.f, 0.f};
  const Vec3 eyes[] = {eye->transform.position(), L.mainEyePosition};
  Object* room = art::BuildRoom(kit, scene);
  size_t triangles = 0, away = 0;
  std::string first;
  for (const auto& child : room->children()) {
    const auto* mr = child->GetComponent<eng::MeshRenderer>();
    if (!mr || !mr->mesh) continue;
    const eng::Mesh& m = *mr->mesh;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3, ++triangles) {
      const Vec3 a = m.vertices[m.indices[t]].pos;
      const Vec3 face = glm::normalize(glm::cross(m.vertices[m.indices[t + 1]].pos - a, m.vertices[m.indices[t + 2]].pos - a));
      if (glm::dot(face, eyes[0] - a) > -0.1f || glm::dot(face, eyes[1] - a) > -0.1f) continue;
      if (!away++) first = child->name + " triangle " + std::to_string(t / 3);
    }
  }
  EXPECT_EQ(away, 0u) << "first: " << first;
  EXPECT_GT(triangles, 1000u);
}

}  // namespace
