// Mesh generators: every shape is closed the right way round (clockwise seen
// from outside, so back-face culling keeps it), its normals point out and its
// bounds are the full extents it was asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/mesh.h"

using namespace eng;

namespace {

struct Shape {
  const char* name;
  MeshPtr mesh;
  Vec3 min, max;
  float tolerance = 1e-4f;  // round shapes with few sectors fall short of their radius
};

std::vector<Shape> Shapes() {
  return {
      {"box", MakeBox({2.f, 1.f, 0.5f}), {-1.f, -0.5f, -0.25f}, {1.f, 0.5f, 0.25f}},
      {"rounded box", MakeRoundedBox({2.f, 1.f, 0.6f}, 0.2f), {-1.f, -0.5f, -0.3f}, {1.f, 0.5f, 0.3f}},
      {"rounded box, radius past half", MakeRoundedBox({1.f, 1.f, 1.f}, 5.f, 4), {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f}},
      {"bevelled box", MakeRoundedBox({2.f, 1.f, 0.6f}, 0.2f, 0), {-1.f, -0.5f, -0.3f}, {1.f, 0.5f, 0.3f}},
      {"sphere", MakeSphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", MakeCylinder(0.3f, 2.f), {-0.3f, -1.f, -0.3f}, {0.3f, 1.f, 0.3f}},
      {"capsule", MakeCapsule(0.25f, 1.5f, 3, 10), {-0.25f, -0.75f, -0.25f}, {0.25f, 0.75f, 0.25f}, 0.02f},
      {"short capsule", MakeCapsule(0.5f, 0.4f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cone", MakeCone(0.5f, 1.f, 7), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.06f},
  };
}

}  // namespace

TEST(Mesh, ClosedShapesFaceOutwardWithOutwardNormals) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    const Mesh& m = *s.mesh;
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Every shape is convex and contains the origin, so for a triangle that
    // is clockwise from outside (left-handed) cross(b-a, c-a) points away
    // from the origin.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      ASSERT_LT(m.indices[t + 2], m.vertices.size());
      Vec3 a = m.vertices[m.indices[t]].pos, b = m.vertices[m.indices[t + 1]].pos, c = m.vertices[m.indices[t + 2]].pos;
      Vec3 face = glm::cross(b - a, c - a);
      ASSERT_GT(glm::dot(face, (a + b + c) / 3.f), 0.f) << "triangle " << t / 3;
    }
    for (const Vertex& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
      EXPECT_GE(glm::dot(v.normal, v.pos), -1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
      float tol = k == 1 ? 1e-4f : s.tolerance;  // heights are exact
      EXPECT_NEAR(m.boundsMin[k], s.min[k], tol);
      EXPECT_NEAR(m.boundsMax[k], s.max[k], tol);
    }
  }
}

TEST(Mesh, PlaneFacesUpAndIdsAreUnique) {
  MeshPtr plane = MakePlane({4.f, 2.f});
  ASSERT_EQ(plane->indices.size(), 6u);
  for (size_t t = 0; t < 6; t += 3) {
    Vec3 a = plane->vertices[plane->indices[t]].pos, b = plane->vertices[plane->indices[t + 1]].pos,
         c = plane->vertices[plane->indices[t + 2]].pos;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
  }
  EXPECT_EQ(plane->boundsMax, Vec3(2.f, 0.f, 1.f));
  std::set<uint32_t> ids{plane->id};
  for (const Shape& s : Shapes()) ids.insert(s.mesh->id);
  EXPECT_EQ(ids.size(), Shapes().size() + 1);
  EXPECT_EQ(ids.count(0u), 0u);
}

TEST(Mesh, MakeMeshDropsTrianglesThatPointOutsideItsVertices) {
  std::vector<Vertex> v = {{{0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}}, {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}},
                           {{0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}}};
  MeshPtr m = MakeMesh(v, {0, 2, 1, 0, 1, 7, 2, 1});  // one good, one out of range, one partial
  EXPECT_EQ(m->indices, (std::vector<uint16_t>{0, 2, 1}));
  EXPECT_EQ(m->boundsMin, Vec3(0.f));
  EXPECT_EQ(m->boundsMax, Vec3(1.f, 0.f, 1.f));
  EXPECT_NE(m->id, 0u);
}

// A unit box seen from a few places keeps just the faces turned to one of
// them (or seen edge-on within the margin), and only their vertices.
TEST(Mesh, KeepFacingLeavesOutWhatFacesAwayFromEveryEye) {
  const MeshPtr box = MakeBox({1.f, 1.f, 1.f});
  struct Case {
    const char* name;
    std::vector<Vec3> eyes;
    float margin;
    std::set<std::tuple<int, int, int>> normals;  // of the faces kept
  } cases[] = {
      {"above, off +X", {{5.f, 3.f, 0.f}}, 0.f, {{1, 0, 0}, {0, 1, 0}}},
      {"two eyes", {{5.f, 3.f, 0.f}, {0.f, -4.f, -6.f}}, 0.f, {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}}},
      {"in the plane of the top", {{5.f, 0.5f, 0.f}}, 0.f, {{1, 0, 0}}},
      {"in the plane of the top, with a margin", {{5.f, 0.5f, 0.f}}, 0.1f, {{1, 0, 0}, {0, 1, 0}}},
      {"no eyes", {}, 0.1f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr kept = KeepFacing(*box, c.eyes, c.margin);
    ASSERT_EQ(kept->indices.size(), c.normals.size() * 6);
    EXPECT_EQ(kept->vertices.size(), c.normals.size() * 4);  // unused corners are gone
    std::set<std::tuple<int, int, int>> seen;
    for (uint16_t i : kept->indices) {
      ASSERT_LT(i, kept->vertices.size());
      const Vec3 n = kept->vertices[i].normal;
      seen.insert({static_cast<int>(std::lround(n.x)), static_cast<int>(std::lround(n.y)), static_cast<int>(std::lround(n.z))});
    }
    EXPECT_EQ(seen, c.normals);
    EXPECT_NE(kept->id, box->id);
  }
}

// Light worked out at the corners is only the face's own light when every
// corner carries its face's normal.
TEST(Mesh, FlatFacedTellsBoxesFromRoundShapes) {
  const std::set<std::string> flat = {"box"};  // a bevel's corners are shared by its faces
  for (const Shape& s : Shapes()) EXPECT_EQ(FlatFaced(*s.mesh), flat.count(s.name) == 1) << s.name;
  Mesh bent = *MakeBox({1.f, 1.f, 1.f});
  bent.vertices[0].normal = glm::normalize(bent.vertices[0].normal + Vec3(0.f, 0.05f, 0.f));
  EXPECT_FALSE(FlatFaced(bent)) << "one corner's normal a few degrees off";
}
