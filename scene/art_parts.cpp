#include "scene/art_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/format.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.f;

std::string Key2(const char* what, float v) {
  std::string k = what;
  k += ' ';
  eng::AppendFixed(k, v, 3);
  return k;
}

// Face colours.
constexpr uint32_t kInk = 0x2A1A16, kWhite = 0xFFFFFF, kMouth = 0x7E2632, kTongue = 0xF2707F,
                   kBlush = 0xFF9AA6, kTear = 0x73C6FF, kLips = 0xE0506A;

// ---------------------------------------------------------------------------
// Face features, drawn on the head's sphere.

// A point on the head sphere at (x, y) from the centre, `out` above the skin.
Vec3 Surface(float x, float y, float out) {
  const float r = kHeadRadius;
  float z = std::sqrt(std::max(0.f, r * r - x * x - y * y));
  Vec3 n = glm::normalize(Vec3(x, y, z));
  return kHeadCenter + n * (r + out);
}
// Euler angles turning local +Z onto the sphere's normal at (x, y).
Vec3 SurfaceEuler(float x, float y) {
  const float r = kHeadRadius;
  float z = std::sqrt(std::max(0.f, r * r - x * x - y * y));
  return {-std::asin(y / r) / kDeg, std::atan2(x, z) / kDeg, 0.f};
}

// One face variant, one builder per colour, cut at one level of detail.
struct FaceDraw {
  explicit FaceDraw(const Detail& d)
      : detail(d), ovalBall(eng::KeepFacing(*eng::MakeSphere(1.f, d(6), d(12, 6)), {{0.f, 0.f, 1e3f}}, 0.f)) {}
  Detail detail;
  // The outward half of a unit ball (+Z out): an oval's back half would lie
  // in the skin.
  eng::MeshPtr ovalBall;
  MeshBuilder ink, white, mouth, tongue, blush, tear, lips;

  // Every colour in one mesh (the colours ride on the vertices): one draw.
  eng::MeshPtr Painted() const {
    const std::pair<const MeshBuilder*, uint32_t> parts[] = {{&ink, kInk},       {&white, kWhite}, {&mouth, kMouth},
                                                             {&tongue, kTongue}, {&blush, kBlush}, {&tear, kTear},
                                                             {&lips, kLips}};
    MeshBuilder all;
    for (auto [b, color] : parts)
      if (!b->empty()) all.Tint(color).Add(*b->Build(), eng::Mat4(1.f));
    return all.Build();
  }

  // A flat oval lying on the skin.
  void Oval(MeshBuilder& b, float x, float y, float w, float h, float out, float tiltDeg = 0.f,
            float depth = 0.35f) {
    Vec3 e = SurfaceEuler(x, y);
    e.z = tiltDeg;
    b.Add(*ovalBall, Trs(Surface(x, y, out), e, {w, h, depth * std::min(w, h)}));
  }
  // A stroke along the skin through (x, y) points.
  void Stroke(MeshBuilder& b, const std::vector<Vec2>& pts, float r, float out) {
    std::vector<Vec3> p;
    for (auto& q : pts) p.push_back(Surface(q.x, q.y, out));
    b.Add(*MakeTube(p, r, detail(6, 4)), eng::Mat4(1.f));
  }
  // An arc of a circle (centre cx, cy; radii rx, ry) from angle a0 to a1.
  void Arc(MeshBuilder& b, float cx, float cy, float rx, float ry, float a0, float a1, float r, float out = 0.004f) {
    std::vector<Vec2> pts;
    const int n = detail(8, 4);
    for (int i = 0; i <= n; ++i) {
      float a = (a0 + (a1 - a0) * i / n) * kDeg;
      pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    Stroke(b, pts, r, out);
  }
  // A flat shape on the skin (outline in face units around its centre).
  void Patch(MeshBuilder& b, float x, float y, const std::vector<Vec2>& outline, float out, float depth = 0.006f) {
    b.Add(*MakeExtrusion(outline, depth), Trs(Surface(x, y, out), SurfaceEuler(x, y)));
  }

  // Eyes ----------------------------------------------------------------
  // White of the eye, a big dark pupil and a highlight: reads on every skin.
  void OpenEyes(float size = 1.f, float lookX = 0.f, float squint = 1.f) {
    for (float s : {-1.f, 1.f}) {
      float x = s * kEyeX;
      Oval(white, x, kEyeY, 0.026f * size, 0.031f * size * squint, 0.f);
      Oval(ink, x + lookX, kEyeY - 0.002f, 0.0185f * size, 0.024f * size * squint, 0.004f);
      Oval(white, x + lookX - 0.006f * size, kEyeY + 0.007f * size * squint, 0.0065f * size,
           0.0065f * size * std::max(squint, 0.6f), 0.011f);
    }
  }
  void HappyEyes() {  // closed, curved up: ^ ^
    for (float s : {-1.f, 1.f}) Arc(ink, s * kEyeX, kEyeY - 0.01f, 0.022f, 0.02f, 20.f, 160.f, 0.0065f);
  }
  void SadClosedEyes() {  // closed, curved down
    for (float s : {-1.f, 1.f}) Arc(ink, s * kEyeX, kEyeY + 0.012f, 0.021f, 0.016f, 200.f, 340.f, 0.006f);
  }
  void Lashes() {
    if (detail.scale < kCoarse.scale) return;  // thinner than a pixel from afar
    for (float s : {-1.f, 1.f}) {
      float x = s * kEyeX;
      for (int i = 0; i < 3; ++i) {
        float a = (20.f + i * 22.f) * kDeg;
        Vec2 base{x + s * 0.021f * std::cos(a) * 0.9f, kEyeY + 0.027f * std::sin(a) * 0.85f};
        Vec2 tip = base + Vec2(s * 0.012f * std::cos(a + 0.3f), 0.012f * std::sin(a + 0.3f));
        Stroke(ink, {base, tip}, 0.0032f, 0.004f);
      }
    }
  }
  // Brows: `inner` lifts (+) or drops (-) the ends near the nose.
  void Brows(float inner, float outer = 0.f, float thick = 1.f, float lift = 0.f) {
    for (float s : {-1.f, 1.f}) {
      float x = s * kEyeX;
      Stroke(ink,
             {{x + s * 0.026f, kBrowY + outer + lift}, {x, kBrowY + 0.006f + (inner + outer) * 0.5f + lift},
              {x - s * 0.024f, kBrowY + inner + lift}},
             0.0065f * thick, 0.004f);
    }
  }
  void OneBrowUp(float side) {  // the sly look: one brow raised, the other level and low
    for (float s : {-1.f, 1.f}) {
      float x = s * kEyeX, up = s == side ? 0.014f : -0.006f;
      Stroke(ink, {{x + s * 0.025f, kBrowY + up}, {x, kBrowY + 0.006f + up + (s == side ? 0.004f : 0.f)},
                   {x - s * 0.023f, kBrowY + up - (s == side ? 0.006f : -0.004f)}},
             0.0068f, 0.004f);
    }
  }
  void Cheeks() {
    for (float s : {-1.f, 1.f}) Oval(blush, s * 0.09f, -0.035f, 0.02f, 0.012f, 0.001f, 0.f, 0.25f);
  }

  // Mouths --------------------------------------------------------------
  void Smile(float width = 0.036f, float depth = 0.017f, float thick = 0.0078f) {
    Arc(ink, 0.f, kMouthY + depth, width, depth * 1.6f, 205.f, 335.f, thick);
  }
  void Frown(float width = 0.034f) { Arc(ink, 0.f, kMouthY - 0.022f, width, 0.024f, 25.f, 155.f, 0.0078f); }
  void FlatMouth() { Stroke(ink, {{-0.026f, kMouthY + 0.002f}, {0.f, kMouthY}, {0.026f, kMouthY + 0.002f}}, 0.0072f, 0.004f); }
  void Smirk(float side) {
    Stroke(ink, {{-side * 0.024f, kMouthY + 0.002f}, {-side * 0.004f, kMouthY - 0.004f}, {side * 0.016f, kMouthY - 0.001f},
                 {side * 0.03f, kMouthY + 0.012f}},
           0.0078f, 0.004f);
  }
  // Open grin: flat top, round bottom, teeth along the top and a tongue.
  void Grin(float w = 0.044f, float h = 0.04f, bool tongue = true) {
    std::vector<Vec2> d;
    for (int i = 0; i <= 12; ++i) {
      float a = kPi + kPi * i / 12.f;
      d.push_back({w * std::cos(a), h * std::sin(a)});
    }
    const float y = kMouthY + h * 0.45f;
    Patch(mouth, 0.f, y, d, 0.003f);
    Patch(white, 0.f, y, {{-w * 0.92f, -0.001f}, {w * 0.92f, -0.001f}, {w * 0.8f, -0.011f}, {-w * 0.8f, -0.011f}}, 0.0045f);
    if (tongue) Oval(this->tongue, 0.f, y - h * 0.72f, w * 0.5f, h * 0.28f, 0.0035f, 0.f, 0.2f);
  }
  // Shout: round top, flat bottom (upside-down grin), teeth at the top.
  void Shout() {
    std::vector<Vec2> d;
    for (int i = 0; i <= 12; ++i) {
      float a = kPi * i / 12.f;
      d.push_back({0.037f * std::cos(a), 0.037f * std::sin(a)});
    }
    const float y = kMouthY - 0.016f;
    Patch(mouth, 0.f, y, d, 0.003f);
    Patch(white, 0.f, y, {{-0.027f, 0.026f}, {0.027f, 0.026f}, {0.02f, 0.034f}, {-0.02f, 0.034f}}, 0.0045f);
  }
  void GrittedTeeth() {
    const float w = 0.037f, h = 0.016f;
    Patch(mouth, 0.f, kMouthY, {{-w - 0.004f, -h - 0.004f}, {w + 0.004f, -h - 0.004f}, {w + 0.004f, h + 0.004f}, {-w - 0.004f, h + 0.004f}},
          0.003f);
    Patch(white, 0.f, kMouthY, {{-w, -h}, {w, -h}, {w, h}, {-w, h}}, 0.0045f);
    Stroke(ink, {{-w, kMouthY}, {w, kMouthY}}, 0.0028f, 0.008f);
    for (float x : {-0.012f, 0.012f}) Stroke(ink, {{x, kMouthY - h}, {x, kMouthY + h}}, 0.0025f, 0.008f);
  }
  void OMouth(float s = 1.f) {
    Oval(mouth, 0.f, kMouthY - 0.004f, 0.016f * s, 0.021f * s, 0.002f, 0.f, 0.3f);
  }
  void Lips(bool open) {
    if (open) {
      Arc(lips, 0.f, kMouthY + 0.012f, 0.03f, 0.021f, 205.f, 335.f, 0.0098f);
    } else {
      Stroke(lips, {{-0.018f, kMouthY + 0.002f}, {-0.008f, kMouthY - 0.004f}, {0.008f, kMouthY - 0.004f}, {0.018f, kMouthY + 0.002f}},
             0.0098f, 0.004f);
    }
  }
  void Tears(float size = 1.f) {
    for (float s : {-1.f, 1.f}) {
      Oval(tear, s * (kEyeX + 0.012f), kEyeY - 0.04f * size, 0.009f * size, 0.014f * size, 0.004f, 0.f, 0.5f);
      Oval(tear, s * (kEyeX + 0.016f), kEyeY - 0.072f * size, 0.008f * size, 0.012f * size, 0.004f, 0.f, 0.5f);
    }
  }
  void Sweat() { Oval(tear, 0.075f, kBrowY + 0.02f, 0.009f, 0.014f, 0.004f, -20.f, 0.5f); }
};

using Drawer = std::function<void(FaceDraw&)>;

struct Variant {
  const char* name;
  Drawer draw;
};

// The variants of each mood; several each so a day's faces differ.
const std::vector<Variant>& BasicMen() {
  static const std::vector<Variant> v = {
      {"basic0", [](FaceDraw& f) { f.OpenEyes(); f.Brows(0.f, 0.f, 1.1f); f.Smile(0.026f, 0.012f); }},
      {"basic1", [](FaceDraw& f) { f.OpenEyes(0.95f); f.Brows(0.004f, -0.004f, 1.3f); f.FlatMouth(); }},
      {"basic2", [](FaceDraw& f) { f.OpenEyes(1.1f); f.Brows(-0.004f, 0.004f, 1.2f); f.Smile(0.03f, 0.014f); }},
      {"basic3", [](FaceDraw& f) { f.OpenEyes(0.9f, 0.f, 0.8f); f.Brows(0.f, 0.f, 1.4f, -0.004f); f.Smirk(1.f); }},
  };
  return v;
}
const std::vector<Variant>& BasicWomen() {
  static const std::vector<Variant> v = {
      {"basicW0", [](FaceDraw& f) { f.OpenEyes(1.05f); f.Lashes(); f.Brows(0.004f, -0.004f, 0.8f, 0.004f); f.Lips(true); }},
      {"basicW1", [](FaceDraw& f) { f.OpenEyes(); f.Lashes(); f.Brows(0.f, 0.f, 0.8f, 0.006f); f.Lips(false); f.Cheeks(); }},
      {"basicW2", [](FaceDraw& f) { f.OpenEyes(1.1f); f.Lashes(); f.Brows(0.006f, 0.f, 0.75f, 0.004f); f.Lips(true); f.Cheeks(); }},
  };
  return v;
}
const std::vector<Variant>& Happy() {
  static const std::vector<Variant> v = {
      {"happy0", [](FaceDraw& f) { f.HappyEyes(); f.Brows(0.008f, 0.f, 1.f, 0.01f); f.Grin(); f.Cheeks(); }},
      {"happy1", [](FaceDraw& f) { f.OpenEyes(1.15f); f.Brows(0.01f, 0.004f, 1.f, 0.012f); f.Grin(0.034f, 0.03f); }},
      {"happy2", [](FaceDraw& f) { f.HappyEyes(); f.Brows(0.006f, 0.f, 1.f, 0.008f); f.Smile(0.036f, 0.02f, 0.0075f); f.Cheeks(); }},
  };
  return v;
}
const std::vector<Variant>& HappyGuilty() {
  static const std::vector<Variant> v = {
      {"sly0", [](FaceDraw& f) { f.OpenEyes(1.f, 0.008f, 0.55f); f.OneBrowUp(1.f); f.Smirk(1.f); }},
      {"sly1", [](FaceDraw& f) { f.HappyEyes(); f.Brows(-0.012f, 0.006f, 1.2f); f.Grin(0.034f, 0.028f, false); }},
      {"sly2", [](FaceDraw& f) { f.OpenEyes(1.f, -0.01f, 0.5f); f.OneBrowUp(-1.f); f.Grin(0.028f, 0.02f, false); }},
  };
  return v;
}
const std::vector<Variant>& Sad() {
  static const std::vector<Variant> v = {
      {"sad0", [](FaceDraw& f) { f.OpenEyes(); f.Brows(0.016f, -0.01f); f.Frown(); f.Tears(); }},
      {"sad1", [](FaceDraw& f) { f.OpenEyes(1.15f); f.Brows(0.018f, -0.008f); f.OMouth(); f.Tears(1.2f); }},
      {"sad2", [](FaceDraw& f) { f.SadClosedEyes(); f.Brows(0.016f, -0.01f); f.Frown(0.026f); f.Sweat(); }},
  };
  return v;
}
const std::vector<Variant>& Angry() {
  static const std::vector<Variant> v = {
      {"angry0", [](FaceDraw& f) { f.OpenEyes(0.95f, 0.f, 0.7f); f.Brows(-0.02f, 0.008f, 1.5f); f.GrittedTeeth(); }},
      {"angry1", [](FaceDraw& f) { f.OpenEyes(); f.Brows(-0.02f, 0.01f, 1.4f); f.Frown(0.032f); }},
      {"angry2", [](FaceDraw& f) { f.OpenEyes(1.05f, 0.f, 0.8f); f.Brows(-0.022f, 0.008f, 1.5f); f.Shout(); }},
  };
  return v;
}

eng::Object* BuildVariant(Kit& kit, eng::Object* root, const Variant& v) {
  eng::Object* o = root->AddChild(std::string("face_") + v.name);
  SetMesh(o, kit.Lod(std::string("face ") + v.name, [&](const Detail& d) {
    FaceDraw f{d};
    v.draw(f);
    return f.Painted();
  }), kit.Mat(kWhite, 0.f));
  o->SetActive(false);
  return o;
}

// ---------------------------------------------------------------------------
// Hair: a sphere around the head whose radius tucks inside the skin where the
// face is and swells where hair grows, plus extra pieces (tails, buns).

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

struct Hairline {
  float front;  // height (unit sphere) of the hairline over the forehead
  float side;   // over the ears
  float back;   // at the nape
};

// How much hair grows in direction d (0..1), from the hairline heights.
float Coverage(Vec3 d, const Hairline& h) {
  float az = std::fabs(std::atan2(d.x, d.z)) / kDeg;  // 0 front, 180 back
  float line;
  if (az < 45.f)
    line = h.front;
  else if (az < 90.f)
    line = h.front + (h.side - h.front) * Smooth(45.f, 90.f, az);
  else
    line = h.side + (h.back - h.side) * Smooth(90.f, 180.f, az);
  return Smooth(line - 0.05f, line + 0.05f, d.y);
}

// Keeps the hair inside the bandage's band (horizontal radius).
float PinchAtBand(Vec3 d, float radius) {
  const float y = d.y * radius;
  // The band is tilted: allow for its rise across the head.
  const float tilt = std::sin(kBandTiltDeg * kDeg) * kBandInnerRadius;
  const float lo = kBandHeightY - kBandHalfHeight - tilt - 0.012f, hi = kBandHeightY + kBandHalfHeight + tilt + 0.012f;
  if (y < lo || y > hi) return radius;
  const float horiz = std::sqrt(std::max(1e-6f, 1.f - d.y * d.y));
  return std::min(radius, (kBandInnerRadius - 0.004f) / horiz);
}

eng::MeshPtr HairCap(const Detail& d, const Hairline& line, float thickness,
                     const std::function<float(Vec3)>& extra = nullptr) {
  return MakeWarpedSphere(
      [=](Vec3 d) {
        float c = Coverage(d, line);
        float r = kHeadRadius * 0.9f + c * (kHeadRadius * 0.1f + thickness + (extra ? extra(d) : 0.f));
        return PinchAtBand(d, r);
      },
      d(18), d(28), kHeadRadius * 0.91f);
}

struct Style {
  const char* name;
  std::function<eng::MeshPtr(const Detail&)> make;
};

Vec3 C(float x, float y, float z) { return kHeadCenter + Vec3(x, y, z); }

const std::vector<Style>& MenStyles() {
  static const std::vector<Style> s = {
      {"crop", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.6f, 0.08f, -0.45f}, 0.016f), Trs(kHeadCenter));
         return b.Build();
       }},
      {"sidePart", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.52f, 0.05f, -0.45f}, 0.02f,
                        [](Vec3 d) { return 0.018f * Smooth(0.2f, 0.9f, glm::dot(d, glm::normalize(Vec3(-0.45f, 0.75f, 0.5f)))); }),
               Trs(kHeadCenter));
         return b.Build();
       }},
      {"spiky", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.6f, 0.1f, -0.4f}, 0.014f), Trs(kHeadCenter));
         auto cone = eng::MakeCone(0.034f, 0.075f, d(7));
         const Vec3 dirs[] = {{0.f, 1.f, 0.25f}, {0.45f, 0.85f, 0.2f}, {-0.45f, 0.85f, 0.2f}, {0.25f, 0.8f, -0.5f},
                              {-0.25f, 0.8f, -0.5f}, {0.f, 0.85f, 0.6f}, {0.6f, 0.65f, -0.2f}, {-0.6f, 0.65f, -0.2f}};
         for (Vec3 d : dirs) {
           d = glm::normalize(d);
           Quat q = FromTo(Vec3(0, 1, 0), d);
           eng::Mat4 m = glm::translate(eng::Mat4(1.f), kHeadCenter + d * (kHeadRadius + 0.03f)) * glm::mat4_cast(q);
           b.Add(*cone, m);
         }
         return b.Build();
       }},
      {"curly", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.58f, 0.1f, -0.4f}, 0.026f,
                        [](Vec3 d) {
                          float az = std::atan2(d.x, d.z), el = std::asin(std::clamp(d.y, -1.f, 1.f));
                          return 0.007f * std::sin(az * 7.f) * std::sin(el * 9.f);
                        }),
               Trs(kHeadCenter));
         return b.Build();
       }},
      {"bowl", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.5f, 0.0f, -0.42f}, 0.026f,
                        [](Vec3 d) { return 0.01f * Smooth(0.6f, 0.95f, d.y); }),
               Trs(kHeadCenter));
         return b.Build();
       }},
  };
  return s;
}

const std::vector<Style>& WomenStyles() {
  static const std::vector<Style> s = {
      {"long", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.5f, -0.35f, -0.7f}, 0.022f), Trs(kHeadCenter));
         b.Add(eng::MakeRoundedBox({0.31f, 0.3f, 0.1f}, 0.045f, d.Rounding(3)), C(0.f, -0.1f, -0.085f), {8.f, 0.f, 0.f});
         for (float s : {-1.f, 1.f})
           b.Add(eng::MakeRoundedBox({0.05f, 0.22f, 0.1f}, 0.022f, d.Rounding(2)), C(s * 0.145f, -0.09f, 0.015f), {0.f, 0.f, s * -4.f});
         return b.Build();
       }},
      {"ponytail", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.58f, 0.02f, -0.5f}, 0.016f), Trs(kHeadCenter));
         // Tied low at the back, below the bandage's band.
         b.Add(eng::MakeSphere(0.036f, d(6), d(10)), C(0.f, 0.035f, -0.16f));
         b.Add(eng::MakeCapsule(0.044f, 0.24f, d(3, 1), d(10)), C(0.f, -0.07f, -0.19f), {-18.f, 0.f, 0.f}, {1.f, 1.f, 0.85f});
         return b.Build();
       }},
      {"bob", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.46f, -0.55f, -0.62f}, 0.026f,
                        [](Vec3 d) { return 0.012f * Smooth(0.2f, -0.5f, d.y); }),
               Trs(kHeadCenter));
         return b.Build();
       }},
      {"pigtails", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.52f, 0.0f, -0.5f}, 0.018f), Trs(kHeadCenter));
         for (float s : {-1.f, 1.f}) {
           b.Add(eng::MakeSphere(0.036f, d(6), d(10)), C(s * 0.15f, 0.03f, -0.05f));
           b.Add(eng::MakeCapsule(0.042f, 0.2f, d(3, 1), d(10)), C(s * 0.185f, -0.06f, -0.06f), {0.f, 0.f, s * 18.f});
         }
         return b.Build();
       }},
      {"wavy", [](const Detail& d) {
         MeshBuilder b;
         b.Add(*HairCap(d, {0.48f, -0.3f, -0.6f}, 0.024f,
                        [](Vec3 d) { return 0.006f * std::sin(d.y * 22.f); }),
               Trs(kHeadCenter));
         const Vec3 curls[] = {{-0.11f, -0.1f, -0.08f}, {0.11f, -0.1f, -0.08f}, {0.f, -0.12f, -0.11f},
                               {-0.13f, -0.2f, -0.05f}, {0.13f, -0.2f, -0.05f}, {0.f, -0.22f, -0.09f},
                               {-0.07f, -0.24f, -0.08f}, {0.07f, -0.24f, -0.08f}};
         for (Vec3 c : curls) b.Add(eng::MakeSphere(0.06f, d(6), d(10)), kHeadCenter + c);
         return b.Build();
       }},
  };
  return s;
}

constexpr uint32_t kHairColors[] = {0x3B2619, 0x1F1A1A, 0x6B4226, 0xE2B857, 0xB5532B, 0x8C6A4A};

// ---------------------------------------------------------------------------
// Hands. The gesture rotations of the courtroom, in world Euler degrees; the
// inner turn of each hand model is worked out from them so that the hand
// reads right from the bench camera (world rotation kBenchCameraEuler).

const Vec3 kLeftRest{21.183f, -58.114f, -245.5f}, kLeftPoint{61.518f, -16.858f, -215.822f};
const Vec3 kRightRest{-23.797f, 57.975f, -258.789f}, kRightThumb{-79.614f, -17.971f, -189.329f};
const Vec3 kGavelStrike{-16.875f, -158.592f, -83.233f};
const Vec3 kBenchCameraEuler{26.283f, 270.f, 0.f};

constexpr uint32_t kRobe = 0x2A2733, kCuff = 0xF5F1E8, kHandSkin = 0xEDB98F;  // one of the bodies' skins
constexpr uint32_t kWood = 0x9A5B2E, kWoodDark = 0x6E3D1D, kBrass = 0xE9B949;

// A rotation whose +Z is `z` and whose +Y leans toward `yHint`.
Quat Look(Vec3 z, Vec3 yHint) {
  z = glm::normalize(z);
  Vec3 x = glm::normalize(glm::cross(yHint, z));
  Vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

// How a hand should look in the world (fingers along +Z of the rotation,
// back of the hand along +Y), at rest and at its gesture's peak.
Quat Visual(HandKind kind, bool gesture) {
  const Quat cam = eng::EulerToQuat(kBenchCameraEuler);
  const Vec3 up = cam * Vec3(0, 1, 0);
  switch (kind) {
    case HandKind::Left:
      if (!gesture)  // flat on the desk, fingers forward and a little inward
        return Look({-1.f, 0.12f, 0.16f}, {0.f, 1.f, 0.f});
      // Index toward the suspect's face, palm turned down and in: on screen
      // the finger runs from the corner up toward the suspect.
      return Look(kPointTarget - kLeftHandOnDesk, glm::angleAxis(-35.f * kDeg, Vec3(1, 0, 0)) * Vec3(0, 1, 0));
    case HandKind::Right: {
      if (!gesture)  // flat across the desk, fingers toward the middle
        return Look({-0.3f, 0.05f, -0.95f}, {0.f, 1.f, 0.f});
      // Thumbs-up: thumb (model -X) up and leaning toward the camera,
      // knuckles forward and in, palm side toward the camera.
      Vec3 x = -glm::normalize(up + Vec3(0.3f, 0.f, 0.f));
      Vec3 z = glm::normalize(Vec3(-0.5f, 0.f, -0.85f) - x * glm::dot(Vec3(-0.5f, 0.f, -0.85f), x));
      return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
    }
    case HandKind::Gavel:
      break;
  }
  return Quat(1, 0, 0, 0);
}

// The model's fixed turn inside the hand root (root rotation * inner = model).
Quat InnerTurn(HandKind kind) {
  switch (kind) {
    case HandKind::Left:
      return glm::inverse(eng::EulerToQuat(kLeftRest)) * Visual(kind, false);
    case HandKind::Right:
      return glm::inverse(eng::EulerToQuat(kRightRest)) * Visual(kind, false);
    case HandKind::Gavel:
      // The strike turns the hand about its own Y; the model's back faces that
      // axis, so the swing is a wrist flick in the screen's plane: raised head
      // up and left, then down onto the block.
      return glm::angleAxis(180.f * kDeg, Vec3(1, 0, 0)) * glm::angleAxis(205.f * kDeg, Vec3(0, 1, 0));
  }
  return Quat(1, 0, 0, 0);
}

// The wrist's turn at the gesture's peak: with the root at the gesture
// rotation, root * inner * wrist = the gesture's look.
Quat WristAtGesture(HandKind kind) {
  const Vec3 pose = kind == HandKind::Left ? kLeftPoint : kRightThumb;
  return glm::inverse(eng::EulerToQuat(pose) * InnerTurn(kind)) * Visual(kind, true);
}

// Model frame of a right hand: wrist at the origin, fingers along +Z, back of
// the hand +Y, thumb on -X. The left hand is the mirror image.
constexpr float kFingerX[4] = {-0.045f, -0.015f, 0.015f, 0.045f};
constexpr float kFingerLen[4] = {1.f, 1.08f, 1.f, 0.82f};
const char* const kFingerNames[4] = {"index", "middle", "ring", "pinky"};
const char* const kTipNames[4] = {"indexTip", "middleTip", "ringTip", "pinkyTip"};

void BuildFingers(Kit& kit, eng::Object* palmNode, float side) {
  auto mat = kit.Mat(kHandSkin);
  for (int i = 0; i < 4; ++i) {
    const float len = kFingerLen[i];
    eng::Object* f = palmNode->AddChild(kFingerNames[i]);
    f->transform.localPosition = {side * kFingerX[i], 0.006f, 0.112f};
    SetMesh(f, kit.Mesh(Key2("finger", len), [&] {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.0175f, 0.06f * len, 2, 8), {0.f, 0.f, 0.022f * len}, {90.f, 0.f, 0.f});
      return b.Build();
    }), mat);
    eng::Object* tip = f->AddChild(kTipNames[i]);
    tip->transform.localPosition = {0.f, 0.f, 0.046f * len};
    SetMesh(tip, kit.Mesh(Key2("fingertip", len), [&] {
      MeshBuilder b;
      b.Add(eng::MakeCapsule(0.0165f, 0.05f * len, 2, 8), {0.f, 0.f, 0.018f * len}, {90.f, 0.f, 0.f});
      return b.Build();
    }), mat);
  }
  eng::Object* thumb = palmNode->AddChild("thumb");
  thumb->transform.localPosition = {side * -0.058f, -0.012f, 0.03f};
  SetMesh(thumb, kit.Mesh("thumb", [] {
    MeshBuilder b;
    b.Add(eng::MakeCapsule(0.02f, 0.062f, 2, 8), {0.f, 0.f, 0.024f}, {90.f, 0.f, 0.f});
    return b.Build();
  }), mat);
  eng::Object* tip = thumb->AddChild("thumbTip");
  tip->transform.localPosition = {0.f, 0.f, 0.05f};
  SetMesh(tip, kit.Mesh("thumb tip", [] {
    MeshBuilder b;
    b.Add(eng::MakeCapsule(0.019f, 0.05f, 2, 8), {0.f, 0.f, 0.016f}, {90.f, 0.f, 0.f});
    return b.Build();
  }), mat);
}

eng::MeshPtr GavelMesh() {
  MeshBuilder b;
  // Handle along X from the butt (+X) to the head (-X); head across it.
  b.Add(*MakeLathe({{0.017f, -0.15f}, {0.016f, 0.f}, {0.015f, 0.1f}, {0.024f, 0.11f}, {0.024f, 0.13f}, {0.012f, 0.14f}}, 10), Trs({0.f, 0.f, 0.f}, {0.f, 0.f, -90.f}));
  b.Add(*MakeLathe({{0.037f, -0.065f}, {0.043f, -0.054f}, {0.043f, -0.018f}, {0.04f, 0.f}, {0.043f, 0.018f}, {0.043f, 0.054f},
                    {0.037f, 0.065f}},
                   14),
        Trs({-0.135f, 0.f, 0.f}, {90.f, 0.f, 0.f}));
  return b.Build();
}
eng::MeshPtr GavelBandMesh() {
  MeshBuilder b;
  for (float z : {-0.036f, 0.036f})
    b.Add(*MakeLathe({{0.045f, -0.006f}, {0.045f, 0.006f}}, 14, false), Trs({-0.135f, 0.f, z}, {90.f, 0.f, 0.f}));
  b.Add(*MakeLathe({{0.021f, -0.01f}, {0.021f, 0.01f}}, 10, false), Trs({0.07f, 0.f, 0.f}, {0.f, 0.f, -90.f}));
  return b.Build();
}

}  // namespace

// ---------------------------------------------------------------------------

FaceParts BuildFace(Kit& kit, eng::Scene& scene) {
  FaceParts f;
  f.root = scene.CreateObject("Face");
  for (auto& v : Happy()) f.happyFaces.push_back(BuildVariant(kit, f.root, v));
  for (auto& v : HappyGuilty()) f.happyGuiltyFaces.push_back(BuildVariant(kit, f.root, v));
  for (auto& v : Sad()) f.sadFaces.push_back(BuildVariant(kit, f.root, v));
  for (auto& v : Angry()) f.angryFaces.push_back(BuildVariant(kit, f.root, v));
  for (auto& v : BasicMen()) f.basicFaces.push_back(BuildVariant(kit, f.root, v));
  for (auto& v : BasicWomen()) f.basicFacesWoman.push_back(BuildVariant(kit, f.root, v));
  return f;
}

HairParts BuildHair(Kit& kit, eng::Scene& scene) {
  HairParts h;
  h.root = scene.CreateObject("Hair");
  for (uint32_t c : kHairColors) h.hairMaterials.push_back(kit.Mat(c));
  auto add = [&](const Style& s, std::vector<eng::Object*>& list) {
    eng::Object* o = AddMesh(h.root, std::string("hair_") + s.name, kit.Lod(std::string("hair ") + s.name, s.make),
                             h.hairMaterials[0]);
    o->SetActive(false);
    list.push_back(o);
  };
  for (auto& s : MenStyles()) add(s, h.boyHair);
  for (auto& s : WomenStyles()) add(s, h.girlHair);
  return h;
}

void AddFixedFace(Kit& kit, eng::Object* head) {
  eng::Object* face = head->AddChild("officerFace");
  SetMesh(face, kit.Lod("officer face", [](const Detail& detail) {
    FaceDraw d{detail};
    d.OpenEyes(0.95f);
    d.Brows(-0.006f, 0.004f, 1.5f);
    d.FlatMouth();
    return d.Painted();
  }), kit.Mat(kWhite, 0.f));
  AddMesh(face, "officerMoustache", kit.Mesh("officer moustache", [] {
    MeshBuilder b;
    for (float s : {-1.f, 1.f})
      b.Add(eng::MakeSphere(1.f, 6, 10), Trs(Surface(s * 0.02f, kMouthY + 0.02f, 0.006f), SurfaceEuler(s * 0.02f, kMouthY + 0.02f) + Vec3(0, 0, s * -12.f),
                                             {0.026f, 0.012f, 0.012f}));
    return b.Build();
  }), kit.Mat(0x3B2619));
  AddMesh(face, "officerHair", kit.Lod("officer hair", [](const Detail& d) {
    MeshBuilder b;
    b.Add(*HairCap(d, {0.55f, -0.05f, -0.45f}, 0.012f), Trs(kHeadCenter));
    return b.Build();
  }), kit.Mat(0x3B2619));
}

Vec3 GavelHeadOffset() {
  // The head's centre in the fist, and its lower face at the strike.
  const Quat inner = InnerTurn(HandKind::Gavel);
  const Quat fist = glm::angleAxis(45.f * kDeg, Vec3(0, 1, 0));
  const Vec3 gripInFist{0.f, -0.03f, 0.085f};
  const Vec3 headInFist = gripInFist + Vec3(-0.135f, 0.f, 0.f);
  const Vec3 headAxis = fist * Vec3(0, 0, 1);
  Vec3 world = eng::EulerToQuat(kGavelStrike) * inner * headAxis;
  Vec3 down = world.y < 0.f ? headAxis : -headAxis;
  return inner * (fist * headInFist + down * 0.065f);
}

eng::Object* BuildHand(Kit& kit, eng::Scene& scene, HandKind kind) {
  const char* names[] = {"handLeft", "handRight", "handGavel"};
  eng::Object* root = scene.CreateObject(names[static_cast<int>(kind)]);
  eng::Object* model = root->AddChild("handModel");
  model->transform.localEulerAngles = eng::QuatToEuler(InnerTurn(kind));
  const float side = kind == HandKind::Left ? -1.f : 1.f;
  if (kind == HandKind::Left) root->AddChild("leftHandMark");

  // The judge's robe sleeve with a white cuff. It leaves the wrist toward
  // where the elbow would be at rest (back along the desk), so the hand in
  // its gestures is never hidden behind its own sleeve.
  eng::Object* sleeve = model->AddChild("sleeve");
  if (kind != HandKind::Gavel) {
    const Quat rest = eng::EulerToQuat(kind == HandKind::Left ? kLeftRest : kRightRest);
    const Vec3 elbow = kind == HandKind::Left ? Vec3(0.89f, 0.f, -0.45f) : Vec3(0.6f, 0.f, 0.8f);
    const Vec3 inModel = glm::inverse(rest * InnerTurn(kind)) * glm::normalize(elbow);
    sleeve->transform.localEulerAngles = eng::QuatToEuler(FromTo(Vec3(0, 0, -1), inModel));
  }
  // It runs on well past the elbow: a wide window shows far more of the
  // desk beside the hands than a portrait one, and no gesture may bring the
  // sleeve's end into it. The first step keeps the line of the old end, so
  // the part a portrait screen shows is shaded as it was.
  SetMesh(sleeve, kit.Mesh("robe sleeve", [] {
    MeshBuilder b;
    b.Add(*MakeLathe({{0.096f, -1.3f}, {0.089f, -0.42f}, {0.086f, -0.34f}, {0.08f, -0.18f}, {0.07f, -0.05f},
                      {0.068f, -0.03f}}, 14),
          Trs({}, {90.f, 0.f, 0.f}));
    return b.Build();
  }), kit.Mat(kRobe, 0.35f));
  AddMesh(sleeve, "cuff", kit.Mesh("robe cuff", [] {
    MeshBuilder b;
    b.Add(*MakeLathe({{0.073f, -0.06f}, {0.075f, -0.04f}, {0.071f, -0.018f}, {0.05f, -0.01f}}, 14), Trs({}, {90.f, 0.f, 0.f}));
    return b.Build();
  }), kit.Mat(kCuff));

  // The wrist carries the hand; the gesture clips turn it toward the pose
  // kept on "wristGesture" while the courtroom turns the whole hand.
  eng::Object* wrist = model->AddChild("wrist");
  if (kind != HandKind::Gavel) {
    eng::Object* target = model->AddChild("wristGesture");
    target->transform.localEulerAngles = eng::QuatToEuler(WristAtGesture(kind));
  }
  eng::Object* palm = wrist->AddChild("palm");
  if (kind == HandKind::Gavel) palm->transform.localEulerAngles = {0.f, 45.f, 0.f};
  SetMesh(palm, kit.Mesh("palm", [] {
    MeshBuilder b;
    b.Add(eng::MakeRoundedBox({0.132f, 0.058f, 0.13f}, 0.026f, 3), {0.f, 0.f, 0.058f});
    b.Add(eng::MakeCapsule(0.04f, 0.08f, 2, 8), {0.f, 0.f, -0.005f}, {0.f, 0.f, 90.f});
    return b.Build();
  }), kit.Mat(kHandSkin));
  BuildFingers(kit, palm, side);

  if (kind == HandKind::Gavel) {
    eng::Object* g = AddMesh(palm, "heldGavel", kit.Mesh("gavel", GavelMesh), kit.Mat(kWood, 0.3f), {0.f, -0.03f, 0.085f});
    AddMesh(g, "heldGavelBands", kit.Mesh("gavel bands", GavelBandMesh), kit.Mat(kBrass, 0.5f));
  }
  return root;
}

eng::Object* BuildBenchGavel(Kit& kit, eng::Scene& scene) {
  eng::Object* g = scene.CreateObject("gavel");
  eng::Object* m = AddMesh(g, "gavelModel", kit.Mesh("gavel", GavelMesh), kit.Mat(kWood, 0.3f), {0.03f, 0.05f, 0.f},
                           {0.f, 0.f, 0.f});
  AddMesh(m, "gavelBands", kit.Mesh("gavel bands", GavelBandMesh), kit.Mat(kBrass, 0.5f));
  return g;
}

eng::Object* BuildGavelBlock(Kit& kit, eng::Scene& scene) {
  eng::Object* b = scene.CreateObject("gavelBlock");
  SetMesh(b, kit.Mesh("gavel block", [] {
    return MakeLathe({{0.085f, 0.f}, {0.09f, 0.01f}, {0.085f, 0.035f}, {0.072f, kGavelBlockHeight}}, 20);
  }), kit.Mat(kWoodDark, 0.3f));
  AddMesh(b, "gavelBlockRing", kit.Mesh("gavel block ring", [] {
    return MakeLathe({{0.092f, 0.014f}, {0.092f, 0.026f}}, 20, false);
  }), kit.Mat(kBrass, 0.5f));
  return b;
}

}  // namespace art
