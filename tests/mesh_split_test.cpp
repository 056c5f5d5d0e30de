// Long triangles are cut before upload so rasterisers that mis-clip them
// near the eye plane draw the room right; the cut surface must be the same
// surface: no edge left long, no seam, the same winding and area.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/mesh.h"
#include "engine/render/mesh_split.h"

namespace {

using eng::Vec3;
using eng::Vertex;

struct Cut {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

Cut Split(const eng::Mesh& m, float maxEdge) {
  Cut c;
  EXPECT_TRUE(eng::render::SplitLongEdges(m, maxEdge, &c.vertices, &c.indices));
  return c;
}

// Sum of the triangles' area vectors (clockwise seen from outside in this
// left-handed world): a closed mesh sums to zero, each face to its outward
// area.
Vec3 AreaVector(const std::vector<Vertex>& v, const std::vector<uint16_t>& idx) {
  Vec3 sum(0.f);
  for (size_t t = 0; t < idx.size(); t += 3)
    sum += 0.5f * glm::cross(v[idx[t + 2]].pos - v[idx[t]].pos, v[idx[t + 1]].pos - v[idx[t]].pos);
  return sum;
}

float TotalArea(const std::vector<Vertex>& v, const std::vector<uint16_t>& idx) {
  float sum = 0.f;
  for (size_t t = 0; t < idx.size(); t += 3)
    sum += 0.5f * glm::length(glm::cross(v[idx[t + 1]].pos - v[idx[t]].pos, v[idx[t + 2]].pos - v[idx[t]].pos));
  return sum;
}

// Directed edges by position: in a closed surface with no T-junction every
// edge is met once each way.
bool Watertight(const std::vector<Vertex>& v, const std::vector<uint16_t>& idx) {
  auto key = [](Vec3 p) { return std::make_tuple(p.x, p.y, p.z); };
  std::map<std::tuple<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
  for (size_t t = 0; t < idx.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      auto a = key(v[idx[t + e]].pos), b = key(v[idx[t + (e + 1) % 3]].pos);
      ++edges[{a, b}];
    }
  for (auto& [ab, n] : edges) {
    auto back = edges.find({std::get<1>(ab), std::get<0>(ab)});
    if (n != 1 || back == edges.end() || back->second != 1) return false;
  }
  return true;
}

float LongestEdge(const std::vector<Vertex>& v, const std::vector<uint16_t>& idx) {
  float longest = 0.f;
  for (size_t t = 0; t < idx.size(); t += 3)
    for (int e = 0; e < 3; ++e)
      longest = std::max(longest, glm::length(v[idx[t + (e + 1) % 3]].pos - v[idx[t + e]].pos));
  return longest;
}

TEST(MeshSplit, CutSurfacesAreTheSameSurfaceWithShortEdges) {
  struct Case {
    const char* name;
    eng::MeshPtr mesh;
    bool closed, flat;
  };
  const Case cases[] = {
      {"a floor plank the room's length", eng::MakeBox({17.7f, 0.1f, 0.49f}), true, true},
      {"a ceiling slab", eng::MakeBox({17.7f, 0.2f, 12.4f}), true, true},
      {"a tall wall, rounded", eng::MakeRoundedBox({0.2f, 6.6f, 12.4f}, 0.05f, 0), true, false},
      {"a long pole", eng::MakeCylinder(0.1f, 9.f, 8), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Mesh& m = *c.mesh;
    const Cut cut = Split(m, eng::render::kMaxEdgeM);
    EXPECT_GT(cut.indices.size(), m.indices.size()) << "long edges are cut";
    EXPECT_LE(LongestEdge(cut.vertices, cut.indices), eng::render::kMaxEdgeM + 1e-4f);
    EXPECT_NEAR(TotalArea(cut.vertices, cut.indices), TotalArea(m.vertices, m.indices), 1e-3f);
    const Vec3 before = AreaVector(m.vertices, m.indices), after = AreaVector(cut.vertices, cut.indices);
    EXPECT_NEAR(glm::length(after - before), 0.f, 1e-3f) << "same winding";
    if (c.closed) {
      ASSERT_TRUE(Watertight(m.vertices, m.indices));
      EXPECT_TRUE(Watertight(cut.vertices, cut.indices)) << "no seam opens";
    }
    // On flat faces a new corner keeps the face's unit normal (smooth ones
    // blend their ends' normals, as the GPU would between them).
    for (size_t i = m.vertices.size(); c.flat && i < cut.vertices.size(); ++i)
      EXPECT_NEAR(glm::length(cut.vertices[i].normal), 1.f, 1e-4f);
  }
}

// A short mesh, and one whose cuts would not fit 16-bit indices, are drawn
// as they are.
TEST(MeshSplit, WhatNeedsNoCutOrCannotTakeOneIsLeftAsItIs) {
  struct Case {
    const char* name;
    eng::MeshPtr mesh;
    float maxEdge;
  };
  const Case cases[] = {
      {"a head", eng::MakeSphere(0.2f, 8, 12), eng::render::kMaxEdgeM},
      {"a plank cut to dust", eng::MakeBox({17.7f, 0.1f, 0.49f}), 1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vertex> vertices = {Vertex{}};
    std::vector<uint16_t> indices = {0, 0, 0};
    EXPECT_FALSE(eng::render::SplitLongEdges(*c.mesh, c.maxEdge, &vertices, &indices));
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices.size(), 3u);
  }
}

}  // namespace
