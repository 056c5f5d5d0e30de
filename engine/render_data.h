// What the renderer reads: meshes with materials, the camera, and particle
// bursts. Plain data components; the game and the scene builder set them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh.h"

namespace eng {

struct Material {
  std::string name;
  Color color{1.f};
  float rim = 0.f;      // rim-light strength, 0 = none
  bool toon = true;     // banded (toon ramp) lighting instead of smooth
  bool unlit = false;   // flat colour (emblems, windows)
  // Lit at the vertices and the colour interpolated: the same light as per
  // pixel on flat faces (a box's), the rim blended between corners, and on
  // a software rasteriser about as cheap per pixel as unlit. Round meshes
  // would lose their sharp toon bands.
  bool litAtCorners = false;
};
using MaterialPtr = std::shared_ptr<Material>;
MaterialPtr MakeMaterial(const std::string& name, Color color, float rim = 0.f, bool toon = true);

class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  MaterialPtr material;
};

// A soft round shadow on the floor under a character (drawn at floorY, world).
class BlobShadow : public Component {
 public:
  float radius = 0.5f;
  float floorY = 0.f;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 200.f;
  Color background{0.1f, 0.1f, 0.12f, 1.f};
};

// The light: a directional light along the object's forward (+Z) plus ambient.
class Light : public Component {
 public:
  Color color{1.f};
  Color ambient{0.45f, 0.45f, 0.5f, 1.f};
};

// A burst of coloured billboards. Deterministic: particle i's path is a
// function of the seed and the time since Play; the frame step only advances
// the time. Under the UI canvas it is drawn in screen space.
class ParticleBurst : public Component {
 public:
  int count = 24;
  float lifetime = 0.8f;     // seconds
  float speed = 3.f;         // units (or UI units) per second
  float size = 0.12f;
  float gravity = -6.f;
  Color colorA{1.f, 0.85f, 0.2f, 1.f};
  Color colorB{1.f, 1.f, 1.f, 1.f};
  uint32_t seed = 1;

  void Play();
  bool playing() const { return playing_; }
  float elapsed() const { return elapsed_; }
  int plays() const { return plays_; }
  void Advance(float dt);

 private:
  bool playing_ = false;
  float elapsed_ = 0.f;
  int plays_ = 0;
};

}  // namespace eng
