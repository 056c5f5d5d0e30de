#include "scene/art_room.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render_data.h"
#include "scene/art_character.h"
#include "scene/art_clips.h"
#include "scene/art_parts.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.f;

// Room extents (world).
constexpr float kBackX = -10.2f, kFrontX = 7.5f, kSideZ = 6.2f, kCeilingY = 5.f;
constexpr float kWallT = 0.3f;
constexpr float kDoorW = 1.5f, kDoorH = 2.7f;
constexpr float kGalleryDoorX = -8.6f, kCellsDoorX = 1.5f, kExitDoorX = 1.9f;
constexpr float kBarX = -1.95f, kBarGap = 1.7f;
constexpr float kPewRows[] = {-2.7f, -4.0f, -5.3f, -6.6f};
constexpr float kSeatZ[] = {1.35f, 2.25f, 3.15f};
constexpr float kPewInner = 0.95f, kPewOuter = 3.6f;
constexpr float kSeatTop = 0.42f;  // above the floor
// The bench.
constexpr float kBenchFrontX = 2.95f, kBenchBackX = 3.95f, kBenchHalfZ = 2.4f, kDeskTop = 0.15f;
constexpr float kDaisY = -0.7f;
constexpr float kDesk = kDeskTop + 0.012f;  // the leather's surface

// The views: the camera's eye at the bench and at the title (world).
const Vec3 kMainEye{4.2f, 1.1f, 0.f}, kIntroEye{7.f, 2.5f, 0.f};
constexpr float kMoverMain = 0.71f, kMoverIntro = -9.79f;  // the courtroom's cameraMover X
// The courtroom's own coordinates the frames are built around.
const Vec3 kGavelHandRest{3.501f, 1.292f, 1.317f}, kGavelHandRaised{2.946f, 1.067f, 0.551f};
const Vec3 kGavelOnBench{0.75f, 0.874f, -0.08f};
const Vec3 kGavelStrike{-16.875f, -158.592f, -83.233f};

// Colours. Near twins share one value, so the room keeps a small palette.
constexpr uint32_t kPlankA = 0xDDA56A, kPlankB = 0xCF9459, kCarpet = 0xC8413B, kGold = 0xF2C14E, kGoldTrim = kGold;
constexpr uint32_t kWall = 0xF7E8CB, kWainscot = 0xB8743C, kPilaster = 0xEFD9B0;
constexpr uint32_t kCeiling = kWall, kBeam = 0xA8663A;
constexpr uint32_t kPew = kWainscot, kPewSeat = 0xCB8748, kPewEnd = 0x9A582B;
constexpr uint32_t kBench = 0x8A4B24, kTrim = kBench, kBenchTop = kBeam, kLeather = 0x2F7D55;
constexpr uint32_t kChair = 0xB8393A, kChairWood = 0x6E3D1D;
constexpr uint32_t kGlass = 0xCDEBFF, kFrame = 0xFFF8EC, kHall = 0x4A3328, kDoor = kChairWood;
constexpr uint32_t kRug = 0x2E6FC4, kEmblemBlue = kRug;
constexpr uint32_t kLamp = 0xFFE7A3, kPlantGreen = 0x4CAF50, kPlantDark = 0x2E8B3E, kPot = 0xD9774A;
constexpr uint32_t kPaper = kFrame, kClockFace = kFrame, kInk = 0x2B2B31;

// Static geometry gathered into one mesh per strip of the floor plan, kCellX
// along the room (the colours ride on the vertices), so the renderer can skip
// the strips behind the camera; a part belongs to the strip of its centre.
// Glass and lamps, lit from behind and so drawn flat, are one mesh of their own.
// Both views look from the bench toward the back wall (-X), so within a strip
// the parts nearest the bench go first and the shell (floor, walls, ceiling),
// which everything else stands in front of, goes last: the depth test then
// spares the pixels each hides.
constexpr float kCellX = 3.5f;
constexpr float kRoomRim = 0.15f;
// The camera only ever stands on the line between the two eyes, so a face
// turned away from both is never seen: it is left out of the room's meshes.
// The margin keeps faces seen edge-on from near that line.
constexpr float kEyeMarginM = 0.1f;
class Geometry {
 public:
  // Parts added while on belong to the room's shell.
  void Shell(bool on) { shell_ = on; }
  void Add(uint32_t color, const eng::MeshPtr& mesh, Vec3 pos, Vec3 euler = Vec3(0.f), Vec3 scale = Vec3(1.f)) {
    const bool glass = color == kGlass || color == kLamp;  // lit from behind: drawn flat
    parts_[glass ? -1 : Cell(pos)].push_back({color, mesh, Trs(pos, euler, scale), pos.x, shell_});
  }
  void Box(uint32_t color, Vec3 size, Vec3 pos, Vec3 euler = Vec3(0.f)) { Add(color, eng::MakeBox(size), pos, euler); }
  // Rounded edges as bevels: seen from the bench they are a few pixels wide.
  void RBox(uint32_t color, Vec3 size, Vec3 pos, float r = 0.04f, Vec3 euler = Vec3(0.f)) {
    Add(color, eng::MakeRoundedBox(size, r, 0), pos, euler);
  }
  // A box from corner a to corner b.
  void Span(uint32_t color, Vec3 a, Vec3 b) { Box(color, glm::abs(b - a), (a + b) * 0.5f); }
  // The strips are made of flat faces only, lit at their corners; the round
  // parts of every strip (pots, leaves, knobs, balusters, the emblem) are
  // one mesh lit per pixel, whose toon bands would blur between corners.
  void Emit(Kit& kit, eng::Object* root) {
    std::vector<Piece> round;
    auto emit = [&](const std::string& name, std::vector<Piece>& pieces, eng::MaterialPtr material) {
      std::stable_sort(pieces.begin(), pieces.end(),
                       [](const Piece& a, const Piece& b) { return a.shell != b.shell ? b.shell : a.x > b.x; });
      auto build = [&pieces] {
        MeshBuilder b;
        for (const Piece& p : pieces) b.Tint(p.color).Add(p.mesh, p.placed);
        return eng::KeepFacing(*b.Build(), {kIntroEye, kMainEye}, kEyeMarginM);
      };
      AddMesh(root, name, kit.Mesh(name, build), std::move(material));
    };
    for (auto& [cell, pieces] : parts_) {
      if (cell < 0) {
        emit("room glass", pieces, kit.Unlit(0xFFFFFF));
        continue;
      }
      std::vector<Piece> flat;
      for (Piece& p : pieces) (eng::FlatFaced(*p.mesh) ? flat : round).push_back(std::move(p));
      emit("room " + std::to_string(cell), flat, kit.Mat(0xFFFFFF, kRoomRim, true));
    }
    emit("room round", round, kit.Mat(0xFFFFFF, kRoomRim));
  }

 private:
  struct Piece {
    uint32_t color;
    eng::MeshPtr mesh;
    eng::Mat4 placed;
    float x;  // of its centre: the sort along the views
    bool shell;
  };
  static int Cell(Vec3 p) {
    return std::max(0, static_cast<int>(std::floor((p.x - kBackX) / kCellX)));  // the back wall sits behind kBackX
  }
  std::map<int, std::vector<Piece>> parts_;  // by cell; -1 holds the glass
  bool shell_ = false;
};

float Floor(float up) { return kFloorY + up; }

// A wall along X at z (facing the room: `in` is +1 or -1), with door openings.
void SideWall(Geometry& g, float z, float in, std::initializer_list<float> doors) {
  std::vector<std::pair<float, float>> solid;
  float x0 = kBackX;
  for (float d : doors) {
    solid.push_back({x0, d - kDoorW * 0.5f});
    x0 = d + kDoorW * 0.5f;
  }
  solid.push_back({x0, kFrontX});
  const float zc = z + in * -kWallT * 0.5f;
  for (auto [a, b] : solid) {
    g.Shell(true);
    g.Span(kWall, {a, kFloorY, zc - kWallT * 0.5f}, {b, kCeilingY, zc + kWallT * 0.5f});
    g.Shell(false);
    // Wainscot, its rail and the skirting, a little proud of the wall.
    g.Span(kWainscot, {a, kFloorY, z}, {b, Floor(1.3f), z + in * 0.05f});
    g.Span(kTrim, {a, Floor(1.28f), z}, {b, Floor(1.38f), z + in * 0.08f});
    g.Span(kTrim, {a, kCeilingY - 0.25f, z}, {b, kCeilingY, z + in * 0.1f});
  }
  for (float d : doors) {
    // Lintel, a dark hallway beyond and the door leaf swung open.
    g.Span(kWall, {d - kDoorW * 0.5f, Floor(kDoorH), zc - kWallT * 0.5f}, {d + kDoorW * 0.5f, kCeilingY, zc + kWallT * 0.5f});
    g.Span(kHall, {d - kDoorW * 0.5f, kFloorY, z - in * (kWallT + 0.6f)}, {d + kDoorW * 0.5f, Floor(kDoorH), z - in * kWallT});
    for (float s : {-1.f, 1.f})
      g.RBox(kTrim, {0.14f, kDoorH + 0.1f, 0.12f}, {d + s * (kDoorW * 0.5f + 0.04f), Floor(kDoorH * 0.5f + 0.05f), z + in * 0.04f}, 0.03f);
    g.RBox(kTrim, {kDoorW + 0.3f, 0.16f, 0.12f}, {d, Floor(kDoorH + 0.06f), z + in * 0.04f}, 0.03f);
    g.RBox(kDoor, {0.07f, kDoorH - 0.1f, kDoorW * 0.5f}, {d - kDoorW * 0.5f - 0.05f, Floor(kDoorH * 0.5f), z + in * (kDoorW * 0.25f + 0.08f)}, 0.03f);
    g.Add(kGold, eng::MakeSphere(0.05f, 6, 8), {d - kDoorW * 0.5f, Floor(1.1f), z + in * (kDoorW * 0.4f + 0.08f)});
  }
}

// A tall window with an arched top on a wall; `normal` points into the room.
void Window(Geometry& g, Vec3 centre, Vec3 normal, float w = 1.2f, float h = 2.2f) {
  const float yaw = std::atan2(normal.x, normal.z) / kDeg;  // local +Z along the normal
  auto at = [&](float x, float y, float out) {
    Vec3 right = Vec3(normal.z, 0.f, -normal.x);
    return centre + right * x + Vec3(0.f, y, 0.f) + normal * out;
  };
  std::vector<Vec2> arch;
  for (int i = 0; i <= 12; ++i) {
    float a = kPi * i / 12.f;
    arch.push_back({std::cos(a) * w * 0.5f, std::sin(a) * w * 0.5f});
  }
  std::vector<Vec2> archFrame;
  for (int i = 0; i <= 12; ++i) {
    float a = kPi * i / 12.f;
    archFrame.push_back({std::cos(a) * (w * 0.5f + 0.09f), std::sin(a) * (w * 0.5f + 0.09f)});
  }
  archFrame.push_back({-w * 0.5f - 0.09f, -0.01f});
  g.Add(kFrame, eng::MakeRoundedBox({w + 0.18f, h + 0.14f, 0.08f}, 0.03f, 0), at(0.f, 0.f, 0.02f), {0.f, yaw, 0.f});
  g.Add(kFrame, MakeExtrusion(archFrame, 0.08f), at(0.f, h * 0.5f, 0.02f), {0.f, yaw, 0.f});
  g.Add(kGlass, eng::MakeBox({w, h, 0.02f}), at(0.f, 0.f, 0.07f), {0.f, yaw, 0.f});
  g.Add(kGlass, MakeExtrusion(arch, 0.02f), at(0.f, h * 0.5f, 0.07f), {0.f, yaw, 0.f});
  // Mullions and a sill.
  g.Add(kFrame, eng::MakeBox({0.07f, h + w * 0.5f, 0.04f}), at(0.f, w * 0.25f, 0.09f), {0.f, yaw, 0.f});
  for (float y : {-h * 0.17f, h * 0.2f}) g.Add(kFrame, eng::MakeBox({w, 0.06f, 0.04f}), at(0.f, y, 0.09f), {0.f, yaw, 0.f});
  g.Add(kTrim, eng::MakeRoundedBox({w + 0.4f, 0.1f, 0.22f}, 0.03f, 0), at(0.f, -h * 0.5f - 0.1f, 0.1f), {0.f, yaw, 0.f});
}

// The court's emblem: scales of justice on a blue disc in a gold ring, facing +X.
void Emblem(Geometry& g, Vec3 c, float r) {
  const Vec3 face{0.f, 90.f, 0.f};  // local +Z toward +X
  auto at = [&](float z, float y, float out) { return c + Vec3(out, y, -z); };
  g.Add(kGold, MakeTorus(r, 0.09f * r, 28, 5), at(0.f, 0.f, 0.04f), {0.f, 0.f, 90.f});
  g.Add(kEmblemBlue, eng::MakeCylinder(r * 0.97f, 0.06f, 28), at(0.f, 0.f, 0.02f), {0.f, 0.f, 90.f});
  auto gold = [&](Vec3 size, float z, float y, float out = 0.1f) { g.Add(kGold, eng::MakeRoundedBox(size, 0.02f, 2), at(z, y, out), face); };
  gold({0.09f * r, 0.95f * r, 0.06f}, 0.f, -0.05f * r);           // post
  gold({1.15f * r, 0.07f * r, 0.06f}, 0.f, 0.38f * r);            // beam
  gold({0.5f * r, 0.08f * r, 0.06f}, 0.f, -0.55f * r);            // foot
  g.Add(kGold, eng::MakeSphere(0.1f * r, 6, 10), at(0.f, 0.48f * r, 0.1f));
  for (float s : {-1.f, 1.f}) {
    const float z = s * 0.52f * r;
    for (float t : {-1.f, 1.f})
      g.Add(kGold, eng::MakeBox({0.02f * r, 0.4f * r, 0.03f}), at(z + t * 0.1f * r, 0.2f * r, 0.1f), {0.f, 90.f, t * s * 14.f});
    g.Add(kGold, MakeLathe({{0.f, -0.06f * r}, {0.2f * r, 0.f}, {0.22f * r, 0.02f * r}}, 14), at(z, -0.02f * r, 0.1f),
          {0.f, 0.f, 90.f}, {1.f, 1.f, 1.f});
  }
  // Stars round the rim.
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float a = kPi * 0.5f + i * kPi / 5.f, rr = i % 2 ? 0.035f * r : 0.08f * r;
    star.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  for (int i = 0; i < 7; ++i) {
    float a = (200.f + i * 23.3f) * kDeg;
    g.Add(kGold, MakeExtrusion(star, 0.03f), at(std::cos(a) * 0.8f * r, std::sin(a) * 0.8f * r, 0.07f), face);
  }
}

void Pews(Geometry& g) {
  for (float x : kPewRows)
    for (float s : {-1.f, 1.f}) {
      const float len = kPewOuter - kPewInner, zc = s * (kPewInner + kPewOuter) * 0.5f;
      g.RBox(kPewSeat, {0.44f, 0.08f, len}, {x - 0.3f, Floor(kSeatTop - 0.04f), zc}, 0.03f);
      g.RBox(kPew, {0.08f, 0.6f, len}, {x - 0.56f, Floor(kSeatTop + 0.34f), zc}, 0.03f, {0.f, 0.f, 8.f});
      g.RBox(kPew, {0.05f, 0.3f, len - 0.1f}, {x - 0.12f, Floor(0.22f), zc}, 0.02f);
      for (float e : {kPewInner, kPewOuter}) {
        g.RBox(kPewEnd, {0.62f, 0.98f, 0.09f}, {x - 0.36f, Floor(0.49f), s * e}, 0.04f);
        g.Add(kPewEnd, eng::MakeCylinder(0.1f, 0.09f, 8), {x - 0.56f, Floor(0.98f), s * e}, {90.f, 0.f, 0.f});
      }
    }
}

void Bar(Geometry& g) {
  for (float s : {-1.f, 1.f}) {
    const float a = s * kBarGap, b = s * (kSideZ - 0.05f);
    g.Span(kBench, {kBarX - 0.07f, Floor(0.9f), std::min(a, b)}, {kBarX + 0.07f, Floor(1.0f), std::max(a, b)});
    g.Span(kBench, {kBarX - 0.06f, Floor(0.f), std::min(a, b)}, {kBarX + 0.06f, Floor(0.12f), std::max(a, b)});
    for (float z = kBarGap + 0.3f; z < kSideZ - 0.1f; z += 0.3f)
      g.Add(kBenchTop, eng::MakeCylinder(0.035f, 0.8f, 6), {kBarX, Floor(0.52f), s * z});
    g.RBox(kBench, {0.18f, 1.1f, 0.18f}, {kBarX, Floor(0.55f), a}, 0.03f);
    g.Add(kGold, eng::MakeSphere(0.1f, 5, 8), {kBarX, Floor(1.16f), a});
  }
}

void JudgeBench(Geometry& g) {
  // Dais behind the bench, with the judge's chair.
  g.Span(kBench, {kBenchBackX, kFloorY, -kBenchHalfZ - 0.6f}, {kFrontX, kDaisY, kBenchHalfZ + 0.6f});
  g.Span(kTrim, {kBenchBackX, kDaisY - 0.04f, -kBenchHalfZ - 0.62f}, {kFrontX, kDaisY, kBenchHalfZ + 0.62f});
  // Body, desk and its leather.
  g.Span(kBench, {kBenchFrontX, kFloorY, -kBenchHalfZ}, {kBenchBackX, kDeskTop - 0.08f, kBenchHalfZ});
  g.RBox(kBenchTop, {kBenchBackX - kBenchFrontX + 0.16f, 0.09f, 2.f * kBenchHalfZ + 0.2f},
         {(kBenchFrontX + kBenchBackX) * 0.5f - 0.02f, kDeskTop - 0.045f, 0.f}, 0.035f);
  g.Box(kLeather, {kBenchBackX - kBenchFrontX - 0.2f, 0.02f, 2.f * kBenchHalfZ - 0.4f},
        {(kBenchFrontX + kBenchBackX) * 0.5f + 0.02f, kDeskTop + 0.002f, 0.f});
  // Front panels facing the room and a gold band along the top.
  for (float z = -kBenchHalfZ + 0.6f; z < kBenchHalfZ; z += 1.2f)
    g.RBox(kBenchTop, {0.06f, 1.1f, 0.9f}, {kBenchFrontX - 0.02f, Floor(0.95f), z}, 0.03f);
  g.Box(kGoldTrim, {0.05f, 0.06f, 2.f * kBenchHalfZ}, {kBenchFrontX - 0.03f, kDeskTop - 0.14f, 0.f});
  // Papers and a nameplate on the desk.
  g.Box(kPaper, {0.3f, 0.01f, 0.22f}, {3.45f, kDesk + 0.005f, -0.72f}, {0.f, 12.f, 0.f});
  g.Box(kPaper, {0.3f, 0.01f, 0.22f}, {3.5f, kDesk + 0.015f, -0.66f}, {0.f, -8.f, 0.f});
  g.Box(kInk, {0.22f, 0.006f, 0.01f}, {3.5f, kDesk + 0.022f, -0.62f}, {0.f, -8.f, 0.f});
  g.Box(kInk, {0.18f, 0.006f, 0.01f}, {3.48f, kDesk + 0.022f, -0.68f}, {0.f, -8.f, 0.f});
  // Chair: leather back and seat in a wooden frame, low enough that the
  // camera's glide passes over it while it hides the hands from the title view.
  const float cx = 4.72f;
  g.RBox(kChairWood, {0.16f, 1.9f, 1.12f}, {cx + 0.05f, kDaisY + 0.95f, 0.f}, 0.06f);
  g.RBox(kChair, {0.12f, 1.62f, 0.92f}, {cx - 0.02f, kDaisY + 1.02f, 0.f}, 0.08f);
  g.RBox(kChair, {0.7f, 0.16f, 0.95f}, {cx - 0.3f, kDaisY + 0.5f, 0.f}, 0.06f);
  g.RBox(kChairWood, {0.75f, 0.42f, 1.02f}, {cx - 0.3f, kDaisY + 0.21f, 0.f}, 0.04f);
  for (float s : {-1.f, 1.f}) g.Add(kGold, eng::MakeSphere(0.06f, 6, 8), {cx + 0.05f, kDaisY + 1.92f, s * 0.5f});
}

void Plant(Geometry& g, Vec3 at) {
  g.Add(kPot, MakeLathe({{0.18f, 0.f}, {0.24f, 0.4f}, {0.27f, 0.42f}, {0.27f, 0.48f}}, 12), at);
  const Vec3 leaves[] = {{0.f, 0.75f, 0.f}, {0.16f, 0.62f, 0.08f}, {-0.15f, 0.65f, -0.06f}, {0.04f, 0.6f, -0.18f},
                         {-0.05f, 0.95f, 0.08f}, {0.1f, 0.85f, -0.1f}};
  int i = 0;
  for (Vec3 l : leaves) g.Add(i++ % 2 ? kPlantDark : kPlantGreen, eng::MakeSphere(0.19f, 5, 8), at + l, {}, {1.f, 1.15f, 1.f});
}

}  // namespace

const CourtLayout& Layout() {
  static const CourtLayout layout = [] {
    CourtLayout l;
    l.moversParent = {{0.f, kFloorY + 1.45f, 0.f}};
    l.officerParent = {{0.f, kFloorY + 1.57f, 0.f}};
    l.spectatorsParent = {};

    // Camera rig: cameraMover's X runs from the title eye to the bench eye.
    const Vec3 travel = kMainEye - kIntroEye;
    const float scale = glm::length(travel) / (kMoverMain - kMoverIntro);
    const Vec3 dir = glm::normalize(travel);
    const float tilt = std::atan2(-dir.y, -dir.x) / kDeg;  // yaw 180 turns +X to -X, then tilt down
    l.cameraRig = {kMainEye - dir * (kMoverMain * scale), {0.f, 180.f, -tilt}, Vec3(scale)};
    l.cameraLocalScale = 1.f / scale;
    l.cameraIntroEuler = {7.101f, 270.f, 0.f};
    l.cameraFieldOfView = 60.f;
    l.mainEyePosition = kMainEye;

    // Hands lie on the desk; the gavel hand comes up from under it so that
    // at the strike its gavel head lands on the block.
    const float handScale = 1.15f;
    const Vec3 leftWorld = kLeftHandOnDesk, rightWorld = kRightHandOnDesk;
    const Vec3 blockWorld{2.99f, kDesk, 0.f};
    const Vec3 blockTop = blockWorld + Vec3(0.f, kGavelBlockHeight, 0.f);
    const Vec3 raisedWorld = blockTop - eng::EulerToQuat(kGavelStrike) * (GavelHeadOffset() * handScale);
    const Vec3 rise = glm::normalize(Vec3(-0.08f, 1.f, 0.06f)) * 0.8f;  // rest -> raised, in the world
    const Vec3 stepLocal = kGavelHandRaised - kGavelHandRest;
    const Quat turn = FromTo(glm::normalize(stepLocal), glm::normalize(rise));
    const float handsScale = glm::length(rise) / glm::length(stepLocal);
    const Vec3 restWorld = raisedWorld - rise;
    const Vec3 origin = restWorld - turn * (kGavelHandRest * handsScale);
    l.handsParent = {origin, eng::QuatToEuler(turn), Vec3(handsScale)};
    auto toLocal = [&](Vec3 w) { return glm::inverse(turn) * (w - origin) / handsScale; };
    l.handLeftPosition = toLocal(leftWorld);
    l.handRightPosition = toLocal(rightWorld);
    l.handGavelRestPosition = kGavelHandRest;
    l.handLocalScale = handScale / handsScale;

    // The bench gavel lies beside the block; put away it drops back and to
    // the right, under the desk.
    const float gavelYaw = -50.f;
    const Quat gTurn = eng::EulerToQuat({0.f, gavelYaw, 0.f});
    const Vec3 gavelWorld{3.06f, kDesk, 0.27f};
    const Vec3 gOrigin = gavelWorld - gTurn * kGavelOnBench;
    l.gavelParent = {gOrigin, {0.f, gavelYaw, 0.f}, Vec3(1.f)};
    auto toGavel = [&](Vec3 w) { return glm::inverse(gTurn) * (w - gOrigin); };
    l.gavelBlockPosition = toGavel(blockWorld);
    l.gavelBurstPosition = toGavel(blockTop + Vec3(0.f, 0.03f, 0.f));
    l.gavelRestPosition = kGavelOnBench;
    l.gavelEuler = {0.f, -35.f, 0.f};

    l.lightEuler = {48.f, 245.f, 0.f};
    return l;
  }();
  return layout;
}

const std::vector<SeatPlace>& SpectatorSeats() {
  static const std::vector<SeatPlace> seats = [] {
    std::vector<SeatPlace> s;
    int n = 0;
    for (float x : kPewRows)
      for (float side : {-1.f, 1.f})
        for (float z : kSeatZ) {
          s.push_back({{x, kFloorY, side * z}, side < 0.f, (n * 7 + 3) % 5 < 2});
          ++n;
        }
    return s;
  }();
  return seats;
}

eng::Object* MakeFrame(eng::Scene& scene, const std::string& name, const Placement& p, eng::Object* parent) {
  eng::Object* o = scene.CreateObject(name, parent);
  o->transform.localPosition = p.position;
  o->transform.localEulerAngles = p.euler;
  o->transform.localScale = p.scale;
  return o;
}

eng::Object* BuildRoom(Kit& kit, eng::Scene& scene) {
  eng::Object* root = scene.CreateObject("Courtroom");

  Geometry room;
  Geometry& floor = room;
  int i = 0;
  floor.Shell(true);
  for (float z = -kSideZ; z < kSideZ - 0.01f; z += 0.5f, ++i)
    floor.Box(i % 2 ? kPlankA : kPlankB, {kFrontX - kBackX, 0.1f, 0.49f}, {(kFrontX + kBackX) * 0.5f, kFloorY - 0.05f, z + 0.25f});
  floor.Shell(false);
  // Carpet up the aisle and across the back, gold-edged; the suspect's spot.
  floor.Span(kCarpet, {-8.f, kFloorY, -0.8f}, {0.2f, Floor(0.012f), 0.8f});
  for (float s : {-1.f, 1.f}) floor.Span(kGoldTrim, {-8.f, kFloorY, s * 0.8f - 0.05f}, {0.2f, Floor(0.016f), s * 0.8f + 0.05f});
  floor.Span(kCarpet, {-9.25f, kFloorY, -kSideZ + 0.2f}, {-7.95f, Floor(0.012f), kSideZ - 0.2f});
  floor.Add(kRug, eng::MakeCylinder(0.8f, 0.02f, 28), {0.f, Floor(0.012f), 0.f});
  floor.Add(kGoldTrim, MakeTorus(0.8f, 0.04f, 28, 4), {0.f, Floor(0.02f), 0.f}, {}, {1.f, 0.5f, 1.f});

  Geometry& walls = room;
  SideWall(walls, -kSideZ, 1.f, {kGalleryDoorX, kCellsDoorX});
  SideWall(walls, kSideZ, -1.f, {kGalleryDoorX, kExitDoorX});
  // Back wall (behind the gallery, facing the bench) and the front wall.
  walls.Shell(true);
  walls.Span(kWall, {kBackX - kWallT, kFloorY, -kSideZ}, {kBackX, kCeilingY, kSideZ});
  walls.Span(kWall, {kFrontX, kFloorY, -kSideZ}, {kFrontX + kWallT, kCeilingY, kSideZ});
  walls.Shell(false);
  walls.Span(kWainscot, {kBackX, kFloorY, -kSideZ}, {kBackX + 0.05f, Floor(1.3f), kSideZ});
  walls.Span(kTrim, {kBackX, Floor(1.28f), -kSideZ}, {kBackX + 0.08f, Floor(1.38f), kSideZ});
  walls.Span(kTrim, {kBackX, kCeilingY - 0.25f, -kSideZ}, {kBackX + 0.1f, kCeilingY, kSideZ});
  // Pilasters between the windows.
  for (float x : {-7.4f, -5.3f, -3.3f, -1.3f, 0.2f, 3.4f, 5.4f})
    for (float s : {-1.f, 1.f})
      walls.RBox(kPilaster, {0.42f, kCeilingY - kFloorY - 0.3f, 0.16f}, {x, (kFloorY + kCeilingY) * 0.5f - 0.15f, s * (kSideZ - 0.08f)}, 0.04f);
  for (float z : {-4.4f, -2.2f, 2.2f, 4.4f})
    walls.RBox(kPilaster, {0.16f, kCeilingY - kFloorY - 0.3f, 0.42f}, {kBackX + 0.08f, (kFloorY + kCeilingY) * 0.5f - 0.15f, z}, 0.04f);

  Geometry& ceiling = room;
  ceiling.Shell(true);
  ceiling.Span(kCeiling, {kBackX, kCeilingY, -kSideZ}, {kFrontX, kCeilingY + 0.2f, kSideZ});
  ceiling.Shell(false);
  for (float x = kBackX + 1.2f; x < kFrontX; x += 2.4f) ceiling.Box(kBeam, {0.35f, 0.28f, 2.f * kSideZ}, {x, kCeilingY - 0.14f, 0.f});
  // Hanging lamps over the pews, clear of the title view's middle.
  for (float x : {-6.f, -2.8f})
    for (float z : {-2.6f, 2.6f}) {
      ceiling.Box(kInk, {0.03f, 0.6f, 0.03f}, {x, kCeilingY - 0.4f, z});
      ceiling.Add(kLamp, eng::MakeSphere(0.3f, 6, 10), {x, kCeilingY - 0.95f, z});
      ceiling.Add(kGoldTrim, MakeLathe({{0.f, 0.f}, {0.2f, 0.05f}, {0.22f, 0.1f}}, 12), {x, kCeilingY - 0.73f, z});
    }

  Geometry& windows = room;
  for (float x : {-6.35f, -4.3f, -2.3f, -0.25f}) {
    Window(windows, {x, Floor(3.f), -kSideZ + 0.01f}, {0.f, 0.f, 1.f});
    Window(windows, {x, Floor(3.f), kSideZ - 0.01f}, {0.f, 0.f, -1.f});
  }
  for (float z : {-3.3f, 3.3f}) Window(windows, {kBackX + 0.01f, Floor(3.f), z}, {1.f, 0.f, 0.f});
  Emblem(windows, {kBackX + 0.02f, Floor(3.85f), 0.f}, 0.95f);
  // A clock above the door side of the back wall.
  windows.Add(kClockFace, eng::MakeCylinder(0.34f, 0.05f, 20), {kBackX + 0.05f, Floor(5.7f), 0.f}, {0.f, 0.f, 90.f});
  windows.Add(kTrim, MakeTorus(0.34f, 0.04f, 20, 4), {kBackX + 0.07f, Floor(5.7f), 0.f}, {0.f, 0.f, 90.f});
  windows.Box(kInk, {0.02f, 0.22f, 0.035f}, {kBackX + 0.09f, Floor(5.78f), 0.f});
  windows.Box(kInk, {0.02f, 0.035f, 0.17f}, {kBackX + 0.09f, Floor(5.7f), 0.07f});

  Geometry& gallery = room;
  Pews(gallery);
  Bar(gallery);

  Geometry& bench = room;
  JudgeBench(bench);
  for (float s : {-1.f, 1.f}) Plant(bench, {3.45f, kFloorY, s * (kBenchHalfZ + 0.55f)});
  for (float s : {-1.f, 1.f}) Plant(bench, {-9.6f, kFloorY, s * 4.1f});

  room.Emit(kit, root);

  eng::Object* light = root->AddChild("RoomLight");
  light->transform.localEulerAngles = Layout().lightEuler;
  auto* l = light->AddComponent<eng::Light>();
  l->color = Rgb(0xFFF1DC);
  l->ambient = Rgb(0x8C7E78);
  return root;
}

CourtroomArt BuildCourtroomArt(Kit& kit, eng::Scene& scene) {
  const CourtLayout& L = Layout();
  CourtroomArt a;
  a.room = BuildRoom(kit, scene);
  a.moversParent = MakeFrame(scene, "PeopleMovers", L.moversParent);
  a.officerParent = MakeFrame(scene, "OfficerFrame", L.officerParent);
  a.spectatorsParent = MakeFrame(scene, "Gallery", L.spectatorsParent);

  a.cameraRig = MakeFrame(scene, "CameraRig", L.cameraRig);
  a.cameraMover = scene.CreateObject("CameraMover", a.cameraRig);
  a.cameraMover->transform.localPosition = {kMoverIntro, 0.f, 0.f};
  a.camera = scene.CreateObject("MainCamera", a.cameraMover);
  a.camera->transform.localScale = Vec3(L.cameraLocalScale);
  a.camera->transform.SetEulerAngles(L.cameraIntroEuler);
  auto* cam = a.camera->AddComponent<eng::Camera>();
  cam->fieldOfView = L.cameraFieldOfView;
  cam->background = Rgb(kBackgroundColor);

  a.handsParent = MakeFrame(scene, "HandsFrame", L.handsParent);
  const struct {
    HandKind kind;
    eng::Object** out;
    Vec3 position, rest;
  } hands[] = {{HandKind::Left, &a.handLeft, L.handLeftPosition, {21.183f, -58.114f, -245.5f}},
               {HandKind::Right, &a.handRight, L.handRightPosition, {-23.797f, 57.975f, -258.789f}},
               {HandKind::Gavel, &a.handGavel, L.handGavelRestPosition, {-76.223f, -184.188f, -61.739f}}};
  for (const auto& h : hands) {
    eng::Object* o = BuildHand(kit, scene, h.kind);
    o->SetParent(a.handsParent);
    o->transform.localPosition = h.position;
    o->transform.localScale = Vec3(L.handLocalScale);
    o->transform.SetEulerAngles(h.rest);
    *h.out = o;
  }

  a.gavelParent = MakeFrame(scene, "GavelFrame", L.gavelParent);
  a.gavelBlock = BuildGavelBlock(kit, scene);
  a.gavelBlock->SetParent(a.gavelParent);
  a.gavelBlock->transform.localPosition = L.gavelBlockPosition;
  a.gavel = BuildBenchGavel(kit, scene);
  a.gavel->SetParent(a.gavelParent);
  a.gavel->transform.localPosition = L.gavelRestPosition;
  a.gavel->transform.localEulerAngles = L.gavelEuler;
  a.gavelBurst = scene.CreateObject("GavelExplode", a.gavelParent);
  a.gavelBurst->transform.localPosition = L.gavelBurstPosition;

  Body officer = BuildOfficer(kit, scene);
  officer.root->SetParent(a.officerParent);
  officer.root->transform.localScale = Vec3(kCharacterScale);
  officer.root->transform.localPosition = {-2.39f, -1.57f, -3.61f};
  officer.root->transform.localEulerAngles = {0.f, 4.516f, 0.f};
  officer.root->SetActive(false);
  a.officer = officer.root;
  a.officerHead = officer.head;
  return a;
}

}  // namespace art
