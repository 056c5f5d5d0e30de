/*
 * Builds characters as trees of joints with meshes hung on them: root, facing node, hips, then
 * legs and torso, with the arms and head under the torso. BuildBody is the one path for suspects,
 * spectators and the officer; the public functions differ in how they obtain the Outfit. Shapes
 * are requested from the Kit under a string key together with a function that builds them, and
 * colour comes in separately as a material. A value that changes a shape therefore belongs in its
 * key, while a colour does not. Meshes are modelled in the space of their joint, so turning a
 * joint carries everything below it.
 */
#include "scene/art_character.h"

#include <random>

#include "engine/format.h"
#include "scene/art_parts.h"

namespace art {
namespace {

constexpr uint32_t kSoleDark = 0x56565E, kSoleGrey = 0xC3C8CF;
constexpr uint32_t kFrameColor = 0x1F1F26, kLensColor = 0x17171D, kLensGlint = 0x5A6B8C;
constexpr uint32_t kBandageColor = 0xFAFAF6, kPlaster = 0xF6DDB8, kCastColor = 0xF4F4F0, kSlingColor = 0x8EC9F2;
// kGold is the gavel's brass (art_parts), kCollarWhite the garments' white:
// shared colours are shared draw calls.
constexpr uint32_t kUniform = 0x2F5BB7, kUniformDark = 0x223A73, kBelt = 0x1D1D22, kGold = 0xE9B949;
constexpr uint32_t kCollarWhite = 0xF7F5EF;
constexpr uint32_t kCapVisor = 0x15151B;

// Darker (f < 1) or lighter (f > 1) shade of a colour.
uint32_t Shade(uint32_t c, float f) {
  // Each channel is scaled on its own and capped at 255. Without the cap, 0x80 * 2 = 256 would
  // carry into the neighbouring channel. Fractions are cut off: 0x2F * 0.78 = 36.66 becomes 36.
  auto ch = [&](int shift) {
    float v = ((c >> shift) & 0xFF) * f;
    return static_cast<uint32_t>(v > 255.f ? 255.f : v) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}
// Both tests compare the plain channel sum, at most 765. 0xF7F5EF sums to 731 and is light and
// pale, 0x7FD1F5 to 581 and is pale only, 0x8E939B to 444 and is neither.
bool IsLight(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 660; }
bool IsPale(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 560; }

// Joins the name and the values with spaces, so that one shape in two sizes gets two keys. Values
// that print alike give the same key.
std::string Key(const char* what, std::initializer_list<float> v) {
  std::string k = what;
  for (float f : v) {
    k += ' ';
    eng::AppendFixed(k, f, 4);
  }
  return k;
}

// The key holds the size and the radius, which is all the shape depends on besides the detail
// level. The lambda captures them by reference, so it must run before RBox returns.
eng::MeshPtr RBox(Kit& kit, Vec3 s, float r) {
  return kit.Lod(Key("rbox", {s.x, s.y, s.z, r}), [&](const Detail& d) { return eng::MakeRoundedBox(s, r, d.Rounding(3)); });
}

// The position is relative to the parent. The joint starts without a mesh of its own; SetMesh
// gives it one where needed.
eng::Object* Joint(eng::Object* parent, const char* name, Vec3 pos) {
  eng::Object* j = parent->AddChild(name);
  j->transform.localPosition = pos;
  return j;
}

struct Dims {
  float torsoW, torsoD, torsoH;
};
// There are just two body sizes, and width and depth change together. Either one alone therefore
// tells the bodies apart, which is why some keys below carry only torsoW although the shape also
// uses torsoD. A third size that shared a width would need both in those keys.
Dims BodyDims(bool female) { return female ? Dims{0.222f, 0.148f, 0.27f} : Dims{0.25f, 0.155f, 0.27f}; }

// Legs: thigh and shin capsules (cloth or skin), chunky shoes with a sole.
void BuildLeg(Kit& kit, eng::Object* hips, bool right, const Outfit& o) {
  // Right is +x. The shin hangs from the leg and the foot from the shin, each one bone length
  // down, so bending the hip or knee moves the rest of the leg with it.
  const float side = right ? 1.f : -1.f;
  eng::Object* leg = Joint(hips, right ? "legR" : "legL", {side * kHipX, -0.015f, 0.f});
  eng::Object* shin = Joint(leg, right ? "shinR" : "shinL", {0.f, -kThigh, 0.f});
  eng::Object* foot = Joint(shin, right ? "footR" : "footL", {0.f, -kShin, 0.f});

  // Shorts cover the thigh and leave the shin in skin colour; with a skirt or a dress both are
  // skin, and trousers cover both.
  const bool clothThigh = o.legs == Legs::Trousers || o.legs == Legs::Shorts;
  const bool clothShin = o.legs == Legs::Trousers;
  const uint32_t thighColor = clothThigh ? o.legsColor : o.skin;
  const uint32_t shinColor = clothShin ? o.legsColor : o.skin;
  if (o.legs == Legs::Shorts) {
    // Wide shorts legs over a bare thigh, so the knee below reads at a glance.
    SetMesh(leg, kit.Lod("shorts leg", [](const Detail& d) {
      return MakeLathe({{0.064f, -0.135f}, {0.066f, -0.12f}, {0.062f, 0.f}, {0.055f, 0.02f}}, d(12));
    }), kit.Mat(thighColor));
    // The bare thigh's radius of 0.046 is kept below the narrowest radius of the shorts, 0.055, so
    // the skin does not poke through the cloth.
    AddMesh(leg, "thigh", kit.Lod("bare thigh", [](const Detail& d) {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.046f, 0.2f, d(3, 1), d(10)), {0.f, -0.1f, 0.f});
      return b.Build();
    }), kit.Mat(o.skin));
  } else {
    SetMesh(leg, kit.Lod("thigh", [](const Detail& d) {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.052f, 0.22f, d(3, 1), d(10)), {0.f, -0.095f, 0.f});
      return b.Build();
    }), kit.Mat(thighColor));
  }
  SetMesh(shin, kit.Lod("shin", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeCapsule(0.047f, 0.2f, d(3, 1), d(10)), {0.f, -0.085f, 0.f});
    return b.Build();
  }), kit.Mat(shinColor));

  SetMesh(foot, kit.Lod("shoe", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeRoundedBox({0.094f, 0.06f, 0.16f}, 0.03f, d.Rounding(3)), {0.f, -0.01f, 0.028f});
    b.Add(eng::MakeSphere(0.049f, d(6), d(10)), {0.f, -0.004f, 0.085f}, {}, {1.f, 0.75f, 0.9f});
    return b.Build();
  }), kit.Mat(o.shoesColor));
  // A grey sole shapes the foot without reading as a colour of its own; two
  // shared greys rather than a shade per shoe keep the frame's draw calls down.
  const uint32_t sole = IsLight(o.shoesColor) ? kSoleGrey : kSoleDark;
  AddMesh(foot, "sole", kit.Lod("sole", [](const Detail& d) {
    // A thin slab: its rounding shows only close up.
    return d.scale < kFine.scale ? eng::MakeBox({0.094f, 0.016f, 0.162f}) : eng::MakeRoundedBox({0.094f, 0.016f, 0.162f}, 0.007f, 2);
  }), kit.Mat(sole), {0.f, -0.037f, 0.03f});
}

// An arm: sleeve on the upper arm, forearm (skin or sleeve) and a mitten hand.
void BuildArm(Kit& kit, eng::Object* torso, bool right, uint32_t sleeve, bool longSleeve, uint32_t skin,
              bool inSling) {
  const float side = right ? 1.f : -1.f;
  // Only the right arm can be slung, as BuildBody passes false for the left one. The slung joints
  // get names of their own, so a search for armR or forearmR does not find them.
  const char* armName = inSling ? "slingArmR" : right ? "armR" : "armL";
  const char* foreName = inSling ? "slingForearmR" : right ? "forearmR" : "forearmL";
  eng::Object* arm = Joint(torso, armName, {side * kShoulderX, kShoulderY, 0.f});
  arm->transform.localEulerAngles = {0.f, 0.f, side * 8.f};  // hang slightly out
  SetMesh(arm, kit.Lod("upper arm", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeCapsule(0.046f, 0.17f, d(3, 1), d(10)), {0.f, -0.06f, 0.f});
    return b.Build();
  }), kit.Mat(sleeve));
  eng::Object* fore = Joint(arm, foreName, {0.f, -kUpperArm, 0.f});
  // Hand and forearm are both modelled from the elbow, so the hand needs no joint or offset: its
  // centre already lies 0.148 below the forearm joint.
  auto hand = kit.Lod("hand", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeSphere(0.047f, d(6), d(10)), {0.f, -0.148f, 0.008f}, {}, {0.9f, 1.f, 1.f});
    return b.Build();
  });
  auto forearm = kit.Lod("forearm", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeCapsule(0.039f, 0.15f, d(3, 1), d(10)), {0.f, -0.06f, 0.f});
    return b.Build();
  });
  // This pose replaces the outward tilt set above. The early return matters, because the cast
  // takes the place of both the sleeved and the bare forearm.
  if (inSling) {
    // Bent across the chest in a white cast.
    arm->transform.localEulerAngles = {-12.f, 0.f, 4.f};
    fore->transform.localEulerAngles = {-90.f, -72.f, 0.f};
    SetMesh(fore, kit.Mesh("cast", [] {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.05f, 0.17f, 3, 10), {0.f, -0.07f, 0.f});
      return b.Build();
    }), kit.Mat(kCastColor));
    AddMesh(fore, "hand", hand, kit.Mat(skin));
    return;
  }
  if (longSleeve) {
    SetMesh(fore, forearm, kit.Mat(sleeve));
    AddMesh(fore, "hand", hand, kit.Mat(skin));
  } else {
    // Without a long sleeve the forearm and hand share the skin colour, so they merge into one
    // mesh. In this case the forearm has no child called hand.
    SetMesh(fore, kit.Lod("forearm+hand", [](const Detail& d) {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.037f, 0.15f, d(3, 1), d(10)), {0.f, -0.06f, 0.f});
      b.Add(eng::MakeSphere(0.047f, d(6), d(10)), {0.f, -0.148f, 0.008f}, {}, {0.9f, 1.f, 1.f});
      return b.Build();
    }), kit.Mat(skin));
  }
}

// A jacket over the torso: back and sides in one shell, two front panels
// whose inner edges leave the shirt showing (wide when open, a V when closed).
eng::MeshPtr JacketMesh(Kit& kit, const Dims& d, bool open) {
  return kit.Lod(Key("jacket", {d.torsoW, open ? 1.f : 0.f}), [&](const Detail& detail) {
    MeshBuilder b;
    // The shell is 0.03 wider than the torso, 0.015 on each side, and its top at 0.272 is just
    // above the torso's 0.27, so the shirt stays inside it.
    const float w = d.torsoW + 0.03f, top = 0.272f, bottom = -0.035f;
    b.Add(eng::MakeRoundedBox({w, top - bottom, 0.12f}, 0.04f, detail.Rounding(3)), {0.f, (top + bottom) * 0.5f, -0.028f});
    // These are half gaps, measured from the centre line. Open, the shirt shows 0.144 wide at the
    // top and 0.12 at the bottom; closed, 0.1 narrows to 0.008, which makes the V.
    const float gTop = open ? 0.072f : 0.05f, gBottom = open ? 0.06f : 0.004f;
    std::vector<Vec2> panel = {{gBottom, bottom}, {w * 0.5f, bottom}, {w * 0.5f, top - 0.03f},
                               {w * 0.5f - 0.03f, top}, {gTop, top}};
    auto extr = MakeExtrusion(panel, 0.05f);
    // Only the +x panel is outlined; scaling x by -1 mirrors it. An edit to the outline therefore
    // changes both sides alike.
    for (float side : {1.f, -1.f}) b.Add(*extr, Trs({0.f, 0.f, 0.058f}, {}, {side, 1.f, 1.f}));
    // Lapels folded back on the panels.
    std::vector<Vec2> lapel = {{gTop, top}, {gTop + 0.05f, top - 0.02f}, {gBottom + 0.035f, 0.12f},
                               {gTop - 0.004f + (gBottom - gTop) * 0.5f, 0.12f}};
    auto lap = MakeExtrusion(lapel, 0.012f);
    for (float side : {1.f, -1.f}) b.Add(*lap, Trs({0.f, 0.f, 0.088f}, {}, {side, 1.f, 1.f}));
    return b.Build();
  });
}

// Collar points and a button line on a shirt, in a shade of the shirt.
eng::MeshPtr ShirtDetailMesh(Kit& kit, const Dims& d) {
  return kit.Lod(Key("shirt detail", {d.torsoW}), [&](const Detail& detail) {
    MeshBuilder b;
    std::vector<Vec2> flap = {{0.f, 0.f}, {0.062f, 0.012f}, {0.012f, -0.05f}};
    auto f = MakeExtrusion(flap, 0.014f);
    for (float side : {1.f, -1.f})
      b.Add(*f, Trs({side * 0.008f, 0.272f, d.torsoD * 0.5f - 0.006f}, {-25.f, 0.f, 0.f}, {side, 1.f, 1.f}));
    b.Add(eng::MakeBox({0.014f, 0.2f, 0.01f}), {0.f, 0.13f, d.torsoD * 0.5f + 0.001f});
    // The scale test sits in the loop condition, so coarser levels add no buttons at all. Close up
    // they lie at heights 0.19, 0.125 and 0.06, along the strip added above.
    for (int i = 0; i < 3 && detail.scale >= kFine.scale; ++i)  // buttons show only close up
      b.Add(eng::MakeSphere(0.01f, 4, 6), {0.f, 0.19f - i * 0.065f, d.torsoD * 0.5f + 0.006f});
    return b.Build();
  });
}

// A flared skirt hanging from the hips (dresses reach a little lower).
eng::MeshPtr SkirtMesh(Kit& kit, bool dress) {
  return kit.Lod(dress ? "dress skirt" : "skirt", [&](const Detail& d) {
    const float len = dress ? 0.25f : 0.21f;
    // The profile runs from hem to waist as pairs of radius and height. The hem and the middle
    // follow len while the waist is fixed, so both lengths meet the hips in the same way.
    return MakeLathe({{0.2f, -len}, {0.196f, -len + 0.02f}, {0.15f, -len * 0.5f}, {0.118f, 0.01f},
                      {0.112f, 0.035f}},
                     d(16));
  });
}

eng::MeshPtr HeadMesh(Kit& kit) {
  // Ears and nose are built into the head's mesh because they share its skin colour; a separate
  // object for them would add draw calls.
  return kit.Lod("head", [](const Detail& d) {
    MeshBuilder b;
    b.Add(eng::MakeSphere(kHeadRadius, d(12), d(18)), kHeadCenter);
    for (float side : {1.f, -1.f})
      b.Add(eng::MakeSphere(0.034f, d(6), d(8)), kHeadCenter + Vec3(side * 0.146f, -0.012f, -0.005f), {},
            {0.55f, 1.f, 0.8f});
    b.Add(eng::MakeSphere(0.024f, d(6), d(8)), kHeadCenter + Vec3(0.f, -0.028f, 0.147f), {}, {1.1f, 0.9f, 1.f});
    return b.Build();
  });
}

// Front of the face at (x, y) relative to the head's centre, `out` in front.
Vec3 OnFace(float x, float y, float out) {
  // Solves the sphere equation for z. Beyond the head's outline the root would be of a negative
  // number, so it is held at zero and the point lands level with the head's centre. The offset out
  // runs straight along z, not along the surface normal.
  float z = std::sqrt(std::max(0.f, kHeadRadius * kHeadRadius - x * x - y * y));
  return kHeadCenter + Vec3(x, y, z + out);
}

void AddGlasses(Kit& kit, eng::Object* head, bool sun) {
  const float ring = 0.034f;
  auto frame = kit.Mesh(sun ? "sunglasses frame" : "glasses frame", [&] {
    MeshBuilder b;
    auto torus = MakeTorus(ring, sun ? 0.007f : 0.009f, 16, 6);
    for (float side : {1.f, -1.f}) {
      Vec3 c = OnFace(side * kEyeX, kEyeY, 0.018f);
      // The ring is turned 90 degrees about x to face forward, which makes its local z the
      // vertical. The last scale factor therefore sets the height: 0.85 gives the sunglasses a
      // lower shape.
      b.Add(*torus, Trs(c, {90.f, 0.f, 0.f}, {1.f, 1.f, sun ? 0.85f : 0.95f}));
      // Temple back to the ear.
      b.Add(*MakeTube({c + Vec3(side * ring, 0.006f, -0.004f), kHeadCenter + Vec3(side * 0.152f, 0.016f, 0.04f),
                       kHeadCenter + Vec3(side * 0.152f, 0.004f, -0.03f)},
                      0.007f, 6),
            eng::Mat4(1.f));
    }
    // The bridge joins the inner edges of the two rings, one ring radius in from each eye, and its
    // middle point is raised by 0.006 to form an arch.
    Vec3 l = OnFace(-kEyeX + ring, kEyeY + 0.01f, 0.02f), r = OnFace(kEyeX - ring, kEyeY + 0.01f, 0.02f);
    b.Add(*MakeTube({l, (l + r) * 0.5f + Vec3(0.f, 0.006f, 0.004f), r}, 0.007f, 6), eng::Mat4(1.f));
    return b.Build();
  });
  eng::Object* g = AddMesh(head, sun ? "sunglasses" : "glasses", frame, kit.Mat(kFrameColor));
  if (sun) {
    // Lenses and glint hang under the frame, so whatever moves or hides the frame takes them
    // along.
    AddMesh(g, "lenses", kit.Mesh("sunglasses lenses", [&] {
      MeshBuilder b;
      for (float side : {1.f, -1.f}) {
        Vec3 c = OnFace(side * kEyeX, kEyeY, 0.017f);
        b.Add(eng::MakeCylinder(ring, 0.012f, 14), Trs(c, {90.f, side * 12.f, 0.f}, {1.06f, 1.f, 0.82f}));
      }
      return b.Build();
    }), kit.Mat(kLensColor, 0.5f));
    AddMesh(g, "glint", kit.Mesh("sunglasses glint", [&] {
      MeshBuilder b;
      for (float side : {1.f, -1.f}) {
        // The depths are layered: the lens is centred 0.017 off the face and is 0.012 thick, so
        // its front is near 0.023. At 0.025 the glint shows in front of it.
        Vec3 c = OnFace(side * kEyeX - 0.014f, kEyeY + 0.014f, 0.025f);
        b.Add(eng::MakeCapsule(0.0055f, 0.03f, 2, 6), Trs(c, {0.f, 0.f, -40.f}));
      }
      return b.Build();
    }), kit.Mat(kLensGlint, 0.f));
  }
}

// A bandage wound round the forehead at a tilt, knotted at the back, and a
// crossed plaster on the cheek: the injury reads from the bench.
void AddBandage(Kit& kit, eng::Object* head) {
  AddMesh(head, "headBandage", kit.Mesh("head bandage", [] {
    MeshBuilder b;
    const float in = kBandInnerRadius, out = kBandInnerRadius + 0.013f, h = kBandHalfHeight;
    // The knot and tails below are multiplied by this same matrix, so a change to the band's
    // height or tilt carries them along. Their negative z puts them at the back, as the face looks
    // along +z.
    const eng::Mat4 band = Trs(kHeadCenter + Vec3(0.f, kBandHeightY, 0.f), {0.f, 0.f, kBandTiltDeg});
    b.Add(*MakeLathe({{in, -h}, {out, -h + 0.007f}, {out, h - 0.007f}, {in, h}}, 22, false), band);
    // Knot and two tails at the back.
    b.Add(eng::MakeSphere(0.022f, 6, 8), band * Trs({0.05f, 0.f, -out + 0.004f}, {}, {1.f, 0.9f, 0.7f}));
    b.Add(eng::MakeRoundedBox({0.024f, 0.065f, 0.008f}, 0.004f, 2), band * Trs({0.068f, -0.03f, -out - 0.004f}, {12.f, 0.f, 28.f}));
    b.Add(eng::MakeRoundedBox({0.024f, 0.055f, 0.008f}, 0.004f, 2), band * Trs({0.038f, -0.032f, -out - 0.004f}, {12.f, 0.f, -18.f}));
    return b.Build();
  }), kit.Mat(kBandageColor));
  AddMesh(head, "cheekPlaster", kit.Mesh("cheek plaster", [] {
    MeshBuilder b;
    const Vec3 at = OnFace(-0.088f, -0.036f, 0.006f);
    // Turns the plaster to lie on the curved cheek. The angle about the vertical comes from the
    // point's x and z offsets and is converted to degrees, the unit of the rotations here; x is
    // -0.088, so it is negative.
    const float yaw = std::atan2(at.x - kHeadCenter.x, at.z - kHeadCenter.z) * 180.f / 3.14159265f;
    for (float roll : {35.f, -35.f})
      b.Add(eng::MakeRoundedBox({0.048f, 0.016f, 0.006f}, 0.004f, 2), at, {10.f, yaw, roll});
    return b.Build();
  }), kit.Mat(kPlaster, 0.f));
}

// The sling: a sky-blue cloth cradling the cast, its strap round the neck.
void AddSling(Kit& kit, eng::Object* torso, const Dims& d) {
  // The sling hangs from the torso and not from the arm, so it does not follow the arm's joints.
  // The pose of the slung arm in BuildArm and the shapes here have to be changed together.
  AddMesh(torso, "armSling", kit.Mesh(Key("arm sling", {d.torsoW}), [&] {
    MeshBuilder b;
    const float front = d.torsoD * 0.5f;
    std::vector<Vec2> cloth = {{0.12f, 0.17f}, {-0.05f, 0.16f}, {0.02f, 0.06f}, {0.1f, 0.07f}};
    b.Add(*MakeExtrusion(cloth, 0.06f), Trs({0.f, 0.f, front + 0.075f}, {-8.f, 0.f, 0.f}));
    b.Add(*MakeTube({{0.115f, 0.17f, front + 0.06f}, {0.1f, 0.25f, front + 0.03f}, {0.03f, 0.3f, 0.02f},
                     {-0.05f, 0.29f, -0.02f}},
                    0.013f, 6),
          eng::Mat4(1.f));
    b.Add(*MakeTube({{-0.045f, 0.165f, front + 0.06f}, {-0.07f, 0.24f, front + 0.02f}, {-0.06f, 0.29f, -0.01f}},
                    0.013f, 6),
          eng::Mat4(1.f));
    return b.Build();
  }), kit.Mat(kSlingColor));
}

void AddCap(Kit& kit, eng::Object* head) {
  // The crown, visor and badge are all placed from kHeadCenter in the head's space. They are
  // separate objects because each has its own material, and they hang under the crown so the cap
  // moves as one.
  eng::Object* cap = AddMesh(head, "policeCap", kit.Mesh("cap crown", [] {
    MeshBuilder b;
    b.Add(*MakeLathe({{0.158f, 0.f}, {0.162f, 0.04f}, {0.19f, 0.085f}, {0.185f, 0.1f}, {0.12f, 0.108f},
                      {0.f, 0.11f}},
                     18),
          Trs(kHeadCenter + Vec3(0.f, 0.045f, -0.01f), {-6.f, 0.f, 0.f}));
    return b.Build();
  }), kit.Mat(kUniformDark));
  AddMesh(cap, "visor", kit.Mesh("cap visor", [] {
    MeshBuilder b;
    b.Add(eng::MakeCylinder(0.1f, 0.014f, 14), Trs(kHeadCenter + Vec3(0.f, 0.05f, 0.13f), {14.f, 0.f, 0.f},
                                                 {1.1f, 1.f, 0.65f}));
    // This band repeats the crown's offset and -6 degree tilt, and its radius of 0.16 lies just
    // outside the crown's 0.158. Changing one without the other would let the crown cut through
    // it.
    b.Add(*MakeLathe({{0.16f, 0.f}, {0.162f, 0.022f}}, 18, false),
          Trs(kHeadCenter + Vec3(0.f, 0.045f, -0.01f), {-6.f, 0.f, 0.f}));
    return b.Build();
  }), kit.Mat(kCapVisor, 0.4f));
  AddMesh(cap, "capBadge", kit.Mesh("cap badge", [] {
    MeshBuilder b;
    std::vector<Vec2> shield = {{-0.026f, 0.03f}, {0.026f, 0.03f}, {0.026f, 0.f}, {0.f, -0.026f}, {-0.026f, 0.f}};
    b.Add(*MakeExtrusion(shield, 0.01f), Trs(kHeadCenter + Vec3(0.f, 0.1f, 0.168f), {-18.f, 0.f, 0.f}));
    return b.Build();
  }), kit.Mat(kGold, 0.5f));
}

// Works outward from the root, since each joint needs its parent to exist. The officer flag adds
// the uniform parts, long sleeves, a face and the cap; the rest is decided by the outfit.
Body BuildBody(Kit& kit, eng::Scene& scene, const Outfit& o, const std::string& name, bool officer) {
  const Dims d = BodyDims(o.isFemale);
  Body body;
  body.root = scene.CreateObject(name);
  // The whole figure hangs below this node, so it can be turned without touching the root's own
  // transform.
  eng::Object* facing = Joint(body.root, kFacingNode, Vec3(0.f));
  body.shadow = facing->AddComponent<eng::BlobShadow>();
  body.shadow->radius = 0.32f;
  body.shadow->floorY = kFloorY;

  eng::Object* hips = Joint(facing, "hips", kHipsRest);
  // Legs::Bare goes with a dress, so the pelvis and the skirt take the top's colour and read as
  // one garment.
  const uint32_t pelvis = o.legs == Legs::Bare ? o.topColor : o.legsColor;
  // Slightly smaller than the torso, 0.02 in width and 0.01 in depth, so that the overlapping
  // faces do not coincide and flicker.
  SetMesh(hips, RBox(kit, {d.torsoW - 0.02f, 0.11f, d.torsoD - 0.01f}, 0.045f), kit.Mat(pelvis));
  BuildLeg(kit, hips, false, o);
  BuildLeg(kit, hips, true, o);
  if (o.legs == Legs::Skirt || o.legs == Legs::Bare)
    AddMesh(hips, "skirt", SkirtMesh(kit, o.legs == Legs::Bare), kit.Mat(pelvis));

  eng::Object* torso = Joint(hips, "torso", kTorsoRest);
  SetMesh(torso, kit.Lod(Key("torso", {d.torsoW, d.torsoD}), [&](const Detail& detail) {
    MeshBuilder b;
    // The box is lifted by half its height, which puts the torso joint at its base: it spans 0 to
    // 0.27, and the torso bends from the waist.
    b.Add(eng::MakeRoundedBox({d.torsoW, d.torsoH, d.torsoD}, 0.06f, detail.Rounding(3)), {0.f, d.torsoH * 0.5f, 0.f});
    return b.Build();
  }), kit.Mat(o.topColor));
  AddMesh(torso, "neck", kit.Lod(Key("neck", {d.torsoD}), [&](const Detail& detail) {
    MeshBuilder b;
    b.Add(eng::MakeCylinder(0.045f, 0.07f, detail(10)), {0.f, d.torsoH + 0.005f, 0.f});
    return b.Build();
  }), kit.Mat(o.skin));
  // The officer also wears Top::Shirt, so he is excluded here; his belt, shoulder straps and badge
  // are added further down.
  if (o.top == Top::Shirt && !officer)
    // Collar and buttons in one of two shared colours (not a shade per shirt:
    // each colour is a draw call): white, or grey on pale shirts.
    AddMesh(torso, "shirtDetail", ShirtDetailMesh(kit, d), kit.Mat(IsPale(o.topColor) ? kSoleGrey : kCollarWhite));
  if (o.top == Top::Dress)
    AddMesh(torso, "belt", kit.Mesh(Key("dress belt", {d.torsoW}), [&] {
      return eng::MakeRoundedBox({d.torsoW + 0.006f, 0.03f, d.torsoD + 0.006f}, 0.012f, 2);
    }), kit.Mat(Shade(o.topColor, 0.78f)), {0.f, 0.02f, 0.f});
  if (o.jacket) AddMesh(torso, o.jacketOpen ? "openJacket" : "jacket", JacketMesh(kit, d, o.jacketOpen), kit.Mat(o.jacketColor));
  if (officer) {
    AddMesh(torso, "uniformDetail", kit.Mesh(Key("uniform detail", {d.torsoW}), [&] {
      MeshBuilder b;
      b.Add(eng::MakeRoundedBox({d.torsoW + 0.012f, 0.04f, d.torsoD + 0.012f}, 0.015f, 2), {0.f, 0.02f, 0.f});
      for (float side : {1.f, -1.f})  // shoulder straps
        b.Add(eng::MakeRoundedBox({0.07f, 0.012f, 0.05f}, 0.005f, 2), {side * (d.torsoW * 0.5f - 0.04f), d.torsoH, 0.f});
      return b.Build();
    }), kit.Mat(kBelt));
    // The shape uses the torso depth, yet a plain key is enough: only BuildOfficer asks for an
    // officer, always with the same body size.
    AddMesh(torso, "badge", kit.Mesh("chest badge", [&] {
      MeshBuilder b;
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart and starting straight up, alternate between radius 0.03 and
        // 0.013. Point 0 is the tip at (0, 0.03), point 1 the first notch at 126 degrees.
        float a = 3.14159265f * 0.5f + i * 3.14159265f / 5.f, r = i % 2 ? 0.013f : 0.03f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
      }
      b.Add(*MakeExtrusion(star, 0.01f), {-0.06f, 0.19f, d.torsoD * 0.5f + 0.003f});
      b.Add(eng::MakeRoundedBox({0.032f, 0.026f, 0.01f}, 0.004f, 2), {0.f, 0.02f, d.torsoD * 0.5f + 0.01f});
      return b.Build();
    }), kit.Mat(kGold, 0.5f));
  }

  // Without a jacket the forearms are bare even under a shirt; the officer is the exception.
  const bool longSleeve = o.jacket || officer;
  const uint32_t sleeve = o.jacket ? o.jacketColor : o.topColor;
  BuildArm(kit, torso, false, sleeve, longSleeve, o.skin, false);
  BuildArm(kit, torso, true, sleeve, longSleeve, o.skin, o.armSling);
  if (o.armSling) AddSling(kit, torso, d);

  body.head = Joint(torso, "head", kHeadRest);
  SetMesh(body.head, HeadMesh(kit), kit.Mat(o.skin));
  if (o.glasses) AddGlasses(kit, body.head, false);
  if (o.sunglasses) AddGlasses(kit, body.head, true);
  if (o.headBandage) AddBandage(kit, body.head);
  // Only the officer gets a face here. Other bodies are returned with a plain head, reachable
  // through body.head.
  if (officer) {
    AddFixedFace(kit, body.head);
    AddCap(kit, body.head);
  }
  return body;
}

}  // namespace

Body BuildSuspect(Kit& kit, eng::Scene& scene, const Outfit& outfit, const std::string& name) {
  return BuildBody(kit, scene, outfit, name, false);
}

Body BuildSuspect(Kit& kit, eng::Scene& scene, const std::string& templateName) {
  // An unknown template or an outfit that does not parse returns a default Body before anything is
  // created in the scene, so callers have to check the result.
  const Look* look = FindLook(templateName);
  if (!look) return {};
  std::optional<Outfit> outfit = ParseOutfit(*look);
  if (!outfit) return {};
  return BuildBody(kit, scene, *outfit, templateName, false);
}

Outfit SpectatorOutfit(uint32_t seed, bool isFemale) {
  static const uint32_t tops[] = {0xE5383B, 0x2F80ED, 0x3DB35A, 0xF8CA3E, 0xF5883A, 0x22B2A6,
                                  0x8E5AD8, 0xFF7BAC, 0xF7F5EF, 0x8E939B, 0x7FD1F5, 0xB5E061};
  static const uint32_t legs[] = {0x2D3C70, 0x4D72AE, 0x8E939B, 0xCDB47E, 0x2B2B31, 0x8A5631};
  static const uint32_t shoes[] = {0x2B2B31, 0x8A5631, 0xF7F5EF, 0xE5383B, 0x5A4636};
  static const uint32_t skins[] = {0xF9D3B4, 0xEDB98F, 0xD29A6A, 0xA86F45, 0x7A4B2C};
  // The arithmetic wraps at 32 bits, and seed 0 simply starts the generator at 17. The generator's
  // sequence is fixed by the C++ standard and no library distribution is used, so a seed gives the
  // same outfit on every platform.
  std::mt19937 rng(seed * 2654435761u + 17u);
  // Taking the array by reference keeps its length, so the sizeof division yields 12 for tops.
  // Passed as a pointer it would lose the count.
  auto pick = [&](const auto& arr) { return arr[rng() % (sizeof(arr) / sizeof(arr[0]))]; };
  Outfit o;
  o.isFemale = isFemale;
  o.skin = pick(skins);
  // Women draw no number here, while men draw one and wear a shirt when it divides by 3. The order
  // and number of draws decide all later picks, so adding or moving one changes the existing
  // spectators.
  o.top = isFemale ? Top::Top : (rng() % 3 ? Top::Top : Top::Shirt);
  o.topColor = pick(tops);
  o.legsColor = pick(legs);
  o.shoesColor = pick(shoes);
  // The roll is 0 to 9. For women 0 to 2 is a skirt, 3 to 7 trousers and 8 or 9 a dress; for men 0
  // or 1 is shorts and the rest trousers.
  const uint32_t roll = rng() % 10;
  if (isFemale) {
    o.legs = roll < 3 ? Legs::Skirt : Legs::Trousers;
    if (roll >= 8) {
      o.top = Top::Dress;
      o.legs = Legs::Bare;
    }
  } else {
    o.legs = roll < 2 ? Legs::Shorts : Legs::Trousers;
  }
  return o;
}

Body BuildSpectator(Kit& kit, eng::Scene& scene, uint32_t seed, bool isFemale) {
  return BuildBody(kit, scene, SpectatorOutfit(seed, isFemale), "Spectator", false);
}

// The uniform's colours are fixed, so each officer looks the same.
Body BuildOfficer(Kit& kit, eng::Scene& scene) {
  Outfit o;
  o.skin = 0xEDB98F;
  o.top = Top::Shirt;
  o.topColor = kUniform;
  o.legs = Legs::Trousers;
  o.legsColor = kUniformDark;
  o.shoesColor = 0x1D1D22;
  return BuildBody(kit, scene, o, "PoliceOfficer", true);
}

}  // namespace art
