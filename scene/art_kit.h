// The art kit: the shared materials and meshes every art builder draws from,
// and the small mesh-building toolkit they are made with.
//
// One Kit serves the whole scene: a colour has one MaterialPtr and a shape one
// MeshPtr, however many characters use them, so the renderer batches by
// material and uploads each mesh once. Builders run at scene set-up and at
// Instantiate (inside delayed calls); a Kit is not thread-safe and needs none.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/render_data.h"

namespace art {

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

// 0xRRGGBB to an opaque colour.
eng::Color Rgb(uint32_t hex);

// How finely a level of detail cuts round shapes: d(n) is the segment count
// for a shape cut in n segments at full detail (never fewer than `least`).
struct Detail {
  float scale = 1.f;
  int operator()(int fine, int least = 3) const;
  // Segments of a rounded box cut in `fine` at full detail; 0 (bevels) far off.
  int Rounding(int fine) const;
};
// A mesh is drawn coarser when its bounding sphere's radius on screen (in
// logical pixels) is below these; the cuts keep a silhouette within about a
// pixel and a half of the round shape.
constexpr float kCoarseBelowPx = 56.f, kFarBelowPx = 34.f;
inline constexpr Detail kFine{0.8f}, kCoarse{0.55f}, kFar{0.38f};

class Kit {
 public:
  // Toon-lit material of one colour; rim is the rim-light strength. Lit at
  // the corners, for meshes of flat faces only (eng::Material::litAtCorners).
  eng::MaterialPtr Mat(uint32_t rgb, float rim = 0.25f, bool atCorners = false);
  // Flat colour, not lit (window glass, the emblem's glow).
  eng::MaterialPtr Unlit(uint32_t rgb);
  // The mesh cached under `key`, built by `make` the first time.
  eng::MeshPtr Mesh(const std::string& key, const std::function<eng::MeshPtr()>& make);
  // The same with coarse and far stand-ins: make(kFine), make(kCoarse) and
  // make(kFar), chained so that the renderer picks by size on screen.
  eng::MeshPtr Lod(const std::string& key, const std::function<eng::MeshPtr(const Detail&)>& make);

  size_t materialCount() const { return materials_.size(); }
  size_t meshCount() const { return meshes_.size(); }

 private:
  std::map<std::pair<uint64_t, int>, eng::MaterialPtr> materials_;
  std::map<std::string, eng::MeshPtr> meshes_;
};

// The shortest rotation turning direction `from` onto direction `to`.
Quat FromTo(Vec3 from, Vec3 to);

// Model matrix of a position, Euler angles (degrees, engine order) and scale.
eng::Mat4 Trs(Vec3 pos, Vec3 eulerDeg = Vec3(0.f), Vec3 scale = Vec3(1.f));

// Merges transformed meshes into one (one draw per colour per part). Mirrored
// transforms keep their triangles facing outward.
class MeshBuilder {
 public:
  MeshBuilder& Add(const eng::Mesh& mesh, const eng::Mat4& m);
  MeshBuilder& Add(const eng::MeshPtr& mesh, const eng::Mat4& m) { return Add(*mesh, m); }
  MeshBuilder& Add(const eng::Mesh& mesh, Vec3 pos, Vec3 eulerDeg = Vec3(0.f), Vec3 scale = Vec3(1.f));
  MeshBuilder& Add(const eng::MeshPtr& mesh, Vec3 pos, Vec3 eulerDeg = Vec3(0.f),
                   Vec3 scale = Vec3(1.f));
  // Colours the vertices of later Adds (0xRRGGBB times their own colour):
  // parts of one look in several colours become one mesh, one draw.
  MeshBuilder& Tint(uint32_t rgb);
  // One triangle; turned so that it faces along `outward`.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  bool empty() const { return vertices_.empty(); }
  eng::MeshPtr Build() const;

 private:
  std::vector<eng::Vertex> vertices_;
  std::vector<uint16_t> indices_;
  uint8_t tint_[4] = {255, 255, 255, 255};
};

// Shapes the engine does not generate. All are built with smooth normals and
// outward-facing triangles.
// Ring around the Y axis in the XZ plane: major radius R, tube radius r.
eng::MeshPtr MakeTorus(float R, float r, int segments = 16, int sides = 8);
// A tube of radius r swept through `points` (at least two), with rounded ends.
eng::MeshPtr MakeTube(const std::vector<Vec3>& points, float r, int sides = 8);
// A closed outline in the XY plane (counter-clockwise or clockwise, simple),
// extruded along Z from -depth/2 to +depth/2, with a bevel-free flat front
// and back.
eng::MeshPtr MakeExtrusion(const std::vector<Vec2>& outline, float depth);
// A surface of revolution around Y through (radius, y) profile points from
// bottom to top; ends with a radius above zero get flat caps when `caps`.
eng::MeshPtr MakeLathe(const std::vector<Vec2>& profile, int sectors = 16, bool caps = true);
// A sphere whose radius varies with direction: radius(d) for the unit
// direction d. Used for hair caps that tuck inside the head at the face;
// triangles whose corners all lie within hiddenWithin of the centre are left
// out (they are inside the head).
eng::MeshPtr MakeWarpedSphere(const std::function<float(Vec3)>& radius, int rings, int sectors,
                              float hiddenWithin = 0.f);

// Adds a child with a MeshRenderer (and the given local transform).
eng::Object* AddMesh(eng::Object* parent, const std::string& name, eng::MeshPtr mesh,
                     eng::MaterialPtr material, Vec3 pos = Vec3(0.f), Vec3 eulerDeg = Vec3(0.f),
                     Vec3 scale = Vec3(1.f));
// Puts a MeshRenderer on the object itself.
void SetMesh(eng::Object* obj, eng::MeshPtr mesh, eng::MaterialPtr material);

}  // namespace art
