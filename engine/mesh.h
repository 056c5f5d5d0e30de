// Low-poly meshes generated in code: CPU-side vertex data the renderer uploads
// once per mesh (keyed by `id`) into a static buffer. Generators are pure
// functions; safe anywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Vertex {
  Vec3 pos;
  Vec3 normal;
  // Multiplies the material's colour: one mesh may carry several colours of
  // the same look and still be one draw.
  uint8_t color[4] = {255, 255, 255, 255};
};

// Vertices a mesh (or one draw of its copies) can hold: what 16-bit indices reach.
constexpr size_t kMaxMeshVertices = 65536;

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;  // triangles, clockwise seen from outside (left-handed)
  uint32_t id = 0;                // unique per mesh, assigned by the generators
  Vec3 boundsMin{0}, boundsMax{0};
  // Drawn instead when this mesh's bounding sphere covers fewer than
  // coarseBelowPx pixels of radius on screen (null: always this one).
  std::shared_ptr<const Mesh> coarse;
  float coarseBelowPx = 0.f;

  Vec3 boundsCentre() const { return (boundsMin + boundsMax) * 0.5f; }
  float boundsRadius() const { return 0.5f * glm::length(boundsMax - boundsMin); }
};

using MeshPtr = std::shared_ptr<const Mesh>;

// All shapes are centred on the origin unless noted; sizes are full extents.
MeshPtr MakeBox(Vec3 size);
// segments 0: one bevel per edge (44 triangles), for parts small on screen.
MeshPtr MakeRoundedBox(Vec3 size, float radius, int segments = 3);
MeshPtr MakeSphere(float radius, int rings = 8, int sectors = 12);
MeshPtr MakeCylinder(float radius, float height, int sectors = 12);
MeshPtr MakeCapsule(float radius, float height, int rings = 4, int sectors = 12);
MeshPtr MakeCone(float radius, float height, int sectors = 12);  // base at y=-h/2, tip at +h/2
MeshPtr MakePlane(Vec2 size);                                    // in XZ, facing +Y
// Builds a mesh from raw data (assigns an id and bounds).
MeshPtr MakeMesh(std::vector<Vertex> vertices, std::vector<uint16_t> indices);
// `fine` with `coarse` as its distant stand-in (a new mesh with its own id).
MeshPtr WithCoarse(const MeshPtr& fine, MeshPtr coarse, float belowPx);
// The triangles of `mesh` that face at least one of `eyes` (counting those
// within marginM of facing one) in their order, with only the vertices they
// use. For static geometry seen from a few known places: the rest would be
// culled as back faces every frame after costing their vertex and set-up work.
MeshPtr KeepFacing(const Mesh& mesh, const std::vector<Vec3>& eyes, float marginM);
// Whether every triangle's corners carry its own face's normal (a box; not
// a bevelled one, whose bevels share corners with the faces beside them),
// so light worked out at the corners is the light of the whole face.
bool FlatFaced(const Mesh& mesh);

}  // namespace eng
