// Cuts a mesh's long triangles into shorter ones before upload. Some
// rasterisers (SwiftShader, Chrome's WebGL without a GPU) get the depth of a
// long triangle wrong when one of its corners lies almost in the camera's
// eye plane, so a floor plank reaching behind the camera draws over what
// stands on it; short triangles clip correctly. Pure; safe anywhere.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/mesh.h"

namespace eng::render {

// Edges longer than this (in the mesh's own units, metres for the room) are
// cut: planks of 11 m and more drew wrong, halves of 8.9 m did not.
constexpr float kMaxEdgeM = 6.f;

// The mesh's triangles, each halved across its longest edge while that edge
// is longer than maxEdge. An edge's cuts depend on the edge alone, so
// neighbours share them and no seam opens; new corners interpolate their
// edge's ends, so the surface, its normals and colours stay as they were.
// False (outputs untouched) if no edge is too long, or if the result would
// not fit 16-bit indices: the mesh is then drawn as it is.
bool SplitLongEdges(const Mesh& mesh, float maxEdge, std::vector<Vertex>* vertices, std::vector<uint16_t>* indices);

}  // namespace eng::render
