#include "engine/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/context.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

std::atomic<uint32_t> gNextMeshId{1};

// Collects vertices and triangles. Tri() orients every triangle so that it is
// clockwise seen from outside (left-handed): the generators only have to give
// the right normals, never think about winding.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;

  uint16_t Add(Vec3 p, Vec3 n) {
    v.push_back({p, glm::normalize(n)});
    return static_cast<uint16_t>(v.size() - 1);
  }
  void Tri(uint16_t a, uint16_t b, uint16_t c) {
    Vec3 face = glm::cross(v[b].pos - v[a].pos, v[c].pos - v[a].pos);
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (collapsed strip)
    Vec3 out = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(face, out) < 0.f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // a-b-c-d around the quad.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // One flat face: four corners in order around it, one normal.
  void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint16_t i0 = Add(a, n), i1 = Add(b, n), i2 = Add(c, n), i3 = Add(d, n);
    Quad(i0, i1, i2, i3);
  }
  // Flat disc in the XZ plane at height y, facing up (+1) or down (-1).
  void Cap(float radius, float y, int sectors, float facing) {
    Vec3 n{0.f, facing, 0.f};
    uint16_t centre = Add({0.f, y, 0.f}, n);
    uint16_t first = static_cast<uint16_t>(v.size());
    for (int s = 0; s < sectors; ++s) {
      float a = 2.f * kPi * s / sectors;
      Add({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < sectors; ++s)
      Tri(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + (s + 1) % sectors));
  }
  MeshPtr Finish() { return MakeMesh(std::move(v), std::move(idx)); }
};

// Unit direction on a circle in XZ.
Vec3 Ring(float angle) { return {std::cos(angle), 0.f, std::sin(angle)}; }

// Rows of vertices between two latitudes of a sphere of `radius` whose upper
// half is lifted by `lift` and lower half lowered by it (a capsule when lift > 0).
// Smooth normals; fans at the poles so no triangle collapses.
void SphereBody(Builder& b, float radius, float lift, int rings, int sectors) {
  rings = std::max(rings, 2);
  sectors = std::max(sectors, 3);
  // Latitudes from the top pole down; with a lift the equator row is doubled
  // (raised and lowered) so the straight part of a capsule gets its own strip.
  std::vector<std::pair<float, float>> rows;  // (polar angle, y offset)
  for (int r = 1; r < rings; ++r) {
    float polar = kPi * r / rings;
    if (lift > 0.f && 2 * r == rings) rows.push_back({polar, lift});
    rows.push_back({polar, 2 * r < rings ? lift : -lift});
  }
  std::vector<uint16_t> start;
  for (auto [polar, off] : rows) {
    start.push_back(static_cast<uint16_t>(b.v.size()));
    for (int s = 0; s < sectors; ++s) {
      Vec3 n = Ring(2.f * kPi * s / sectors) * std::sin(polar) + Vec3{0.f, std::cos(polar), 0.f};
      b.Add(n * radius + Vec3{0.f, off, 0.f}, n);
    }
  }
  uint16_t top = b.Add({0.f, radius + lift, 0.f}, {0.f, 1.f, 0.f});
  uint16_t bottom = b.Add({0.f, -radius - lift, 0.f}, {0.f, -1.f, 0.f});
  auto at = [&](size_t row, int s) { return static_cast<uint16_t>(start[row] + (s % sectors)); };
  for (int s = 0; s < sectors; ++s) {
    b.Tri(top, at(0, s), at(0, s + 1));
    b.Tri(bottom, at(rows.size() - 1, s), at(rows.size() - 1, s + 1));
    for (size_t r = 0; r + 1 < rows.size(); ++r) b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
  }
}

}  // namespace

MeshPtr MakeMesh(std::vector<Vertex> vertices, std::vector<uint16_t> indices) {
  auto m = std::make_shared<Mesh>();
  if (vertices.size() > kMaxMeshVertices) {
    LogL("mesh: ", vertices.size(), " vertices exceed 16-bit indices; mesh left empty");
    vertices.clear();
  }
  // Drop triangles that point outside the vertex list (and a trailing partial one).
  std::vector<uint16_t> good;
  good.reserve(indices.size());
  size_t bad = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
      good.insert(good.end(), {indices[i], indices[i + 1], indices[i + 2]});
    else
      ++bad;
  }
  if (bad || indices.size() % 3)
    LogL("mesh: dropped ", bad + (indices.size() % 3 ? 1 : 0), " triangles with bad indices (", indices.size(),
         " indices given)");
  m->vertices = std::move(vertices);
  m->indices = std::move(good);
  if (!m->vertices.empty()) {
    m->boundsMin = m->boundsMax = m->vertices[0].pos;
    for (auto& v : m->vertices) {
      m->boundsMin = glm::min(m->boundsMin, v.pos);
      m->boundsMax = glm::max(m->boundsMax, v.pos);
    }
  }
  m->id = gNextMeshId.fetch_add(1, std::memory_order_relaxed);
  return m;
}

MeshPtr WithCoarse(const MeshPtr& fine, MeshPtr coarse, float belowPx) {
  auto m = std::make_shared<Mesh>(*fine);
  m->coarse = std::move(coarse);
  m->coarseBelowPx = belowPx;
  m->id = gNextMeshId.fetch_add(1, std::memory_order_relaxed);
  return m;
}

MeshPtr KeepFacing(const Mesh& mesh, const std::vector<Vec3>& eyes, float marginM) {
  std::vector<int32_t> renumbered(mesh.vertices.size(), -1);
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].pos;
    const Vec3 face = glm::cross(mesh.vertices[mesh.indices[t + 1]].pos - a, mesh.vertices[mesh.indices[t + 2]].pos - a);
    const float len = glm::length(face);
    if (!(len > 0.f)) continue;  // no area: never drawn
    const bool seen = std::any_of(eyes.begin(), eyes.end(),
                                  [&](Vec3 eye) { return glm::dot(face, eye - a) > -marginM * len; });
    if (!seen) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint16_t i = mesh.indices[t + k];
      if (renumbered[i] < 0) {
        renumbered[i] = static_cast<int32_t>(vertices.size());
        vertices.push_back(mesh.vertices[i]);
      }
      indices.push_back(static_cast<uint16_t>(renumbered[i]));
    }
  }
  MeshPtr kept = MakeMesh(std::move(vertices), std::move(indices));
  if (!mesh.coarse) return kept;
  return WithCoarse(kept, KeepFacing(*mesh.coarse, eyes, marginM), mesh.coarseBelowPx);
}

MeshPtr MakeBox(Vec3 size) {
  Builder b;
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (float side : {-1.f, 1.f}) {
      Vec3 n{0.f};
      n[axis] = side;
      Vec3 c[4];
      const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        c[k][axis] = side * h[axis];
        c[k][u] = su[k] * h[u];
        c[k][w] = sw[k] * h[w];
      }
      b.FlatQuad(c[0], c[1], c[2], c[3], n);
    }
  }
  return b.Finish();
}

// A cube-sphere: each face is a grid whose samples run over the two quarter
// arcs of its edges and the flat span between them. Normals come from the arc,
// so the faces stay flat and the edges and corners round off smoothly.
// With no segments the rounding is one bevel per edge and a triangle per
// corner whose normals blend from face to face: 44 triangles that shade
// like the rounded box, for parts too small on screen to show its arcs.
MeshPtr MakeBevelledBox(Vec3 h, float r) {
  const Vec3 inner = h - Vec3{r};
  Builder b;
  // Corner (su, sw) of face (axis, side), at the edge of its flat span.
  auto at = [](int axis, float side, float su, float sw) {
    return static_cast<uint16_t>(((axis * 2 + (side > 0.f)) * 2 + (su > 0.f)) * 2 + (sw > 0.f));
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (float side : {-1.f, 1.f})
      for (float su : {-1.f, 1.f})
        for (float sw : {-1.f, 1.f}) {
          Vec3 p{0.f}, n{0.f};
          p[axis] = side * h[axis];
          p[u] = su * inner[u];
          p[w] = sw * inner[w];
          n[axis] = side;
          b.Add(p, n);
        }
  }
  // The corner of face `axis` nearest the signs s (one per world axis).
  auto corner = [&](int axis, Vec3 s) { return at(axis, s[axis], s[(axis + 1) % 3], s[(axis + 2) % 3]); };
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.f, 1.f})
      b.Quad(at(axis, side, -1, -1), at(axis, side, 1, -1), at(axis, side, 1, 1), at(axis, side, -1, 1));
  for (int a = 0; a < 3; ++a) {
    const int c = (a + 2) % 3, e = (a + 1) % 3;  // the edge between faces a and e runs along c
    for (float sa : {-1.f, 1.f})
      for (float se : {-1.f, 1.f}) {
        Vec3 lo{0.f}, hi{0.f};
        lo[a] = hi[a] = sa;
        lo[e] = hi[e] = se;
        lo[c] = -1.f;
        hi[c] = 1.f;
        b.Quad(corner(a, lo), corner(a, hi), corner(e, hi), corner(e, lo));
      }
  }
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) b.Tri(corner(0, {sx, sy, sz}), corner(1, {sx, sy, sz}), corner(2, {sx, sy, sz}));
  return b.Finish();
}

MeshPtr MakeRoundedBox(Vec3 size, float radius, int segments) {
  Vec3 h = size * 0.5f;
  float r = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  if (r <= 0.f) return MakeBox(size);
  if (segments <= 0) return MakeBevelledBox(h, r);
  Vec3 inner = h - Vec3{r};
  // Per half-arc steps: a face owns the 45 degrees of each edge arc next to it.
  int steps = std::max(1, (segments + 1) / 2);
  struct Sample {
    float slope;  // tangent component of the normal relative to the face normal
    float side;   // which end of the flat span the sample sits on
  };
  std::vector<Sample> samples;
  for (int i = 0; i <= steps; ++i) samples.push_back({-std::tan(kPi * 0.25f * (steps - i) / steps), -1.f});
  for (int i = 0; i <= steps; ++i) samples.push_back({std::tan(kPi * 0.25f * i / steps), 1.f});
  const int n = static_cast<int>(samples.size());

  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (float side : {-1.f, 1.f}) {
      uint16_t first = static_cast<uint16_t>(b.v.size());
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          Vec3 nrm{0.f}, core{0.f};
          nrm[axis] = side;
          nrm[u] = samples[i].slope;
          nrm[w] = samples[j].slope;
          nrm = glm::normalize(nrm);
          core[axis] = side * inner[axis];
          core[u] = samples[i].side * inner[u];
          core[w] = samples[j].side * inner[w];
          b.Add(core + nrm * r, nrm);
        }
      }
      for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
          auto at = [&](int a, int c) { return static_cast<uint16_t>(first + a * n + c); };
          b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
  }
  return b.Finish();
}

MeshPtr MakeSphere(float radius, int rings, int sectors) {
  Builder b;
  SphereBody(b, radius, 0.f, rings, sectors);
  return b.Finish();
}

MeshPtr MakeCapsule(float radius, float height, int rings, int sectors) {
  Builder b;
  float lift = std::max(0.f, height * 0.5f - radius);
  // `rings` counts the rows of one hemisphere.
  SphereBody(b, radius, lift, std::max(rings, 1) * 2, sectors);
  return b.Finish();
}

MeshPtr MakeCylinder(float radius, float height, int sectors) {
  sectors = std::max(sectors, 3);
  Builder b;
  float y = height * 0.5f;
  uint16_t first = static_cast<uint16_t>(b.v.size());
  for (int s = 0; s < sectors; ++s) {
    Vec3 d = Ring(2.f * kPi * s / sectors);
    b.Add(d * radius + Vec3{0.f, y, 0.f}, d);
    b.Add(d * radius - Vec3{0.f, y, 0.f}, d);
  }
  for (int s = 0; s < sectors; ++s) {
    auto top = [&](int k) { return static_cast<uint16_t>(first + 2 * (k % sectors)); };
    b.Quad(top(s), static_cast<uint16_t>(top(s) + 1), static_cast<uint16_t>(top(s + 1) + 1), top(s + 1));
  }
  b.Cap(radius, y, sectors, 1.f);
  b.Cap(radius, -y, sectors, -1.f);
  return b.Finish();
}

MeshPtr MakeCone(float radius, float height, int sectors) {
  sectors = std::max(sectors, 3);
  Builder b;
  float y = height * 0.5f;
  // Side normal tilts up by the slope; the tip gets one vertex per sector with
  // the normal of the middle of its face, so shading does not pinch there.
  float len = std::sqrt(radius * radius + height * height);
  float up = len > 0.f ? radius / len : 0.f, out = len > 0.f ? height / len : 1.f;
  for (int s = 0; s < sectors; ++s) {
    float a0 = 2.f * kPi * s / sectors, a1 = 2.f * kPi * (s + 1) / sectors;
    uint16_t p0 = b.Add(Ring(a0) * radius - Vec3{0.f, y, 0.f}, Ring(a0) * out + Vec3{0.f, up, 0.f});
    uint16_t p1 = b.Add(Ring(a1) * radius - Vec3{0.f, y, 0.f}, Ring(a1) * out + Vec3{0.f, up, 0.f});
    uint16_t tip = b.Add({0.f, y, 0.f}, Ring((a0 + a1) * 0.5f) * out + Vec3{0.f, up, 0.f});
    b.Tri(p0, p1, tip);
  }
  b.Cap(radius, -y, sectors, -1.f);
  return b.Finish();
}

MeshPtr MakePlane(Vec2 size) {
  Builder b;
  float x = size.x * 0.5f, z = size.y * 0.5f;
  b.FlatQuad({-x, 0.f, -z}, {x, 0.f, -z}, {x, 0.f, z}, {-x, 0.f, z}, {0.f, 1.f, 0.f});
  return b.Finish();
}

bool FlatFaced(const Mesh& mesh) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                          &mesh.vertices[mesh.indices[t + 2]]};
    const Vec3 face = glm::cross(v[1]->pos - v[0]->pos, v[2]->pos - v[0]->pos);
    const float area = glm::length(face);
    if (area < 1e-12f) continue;  // a sliver has no face to light
    for (const Vertex* c : v)
      if (!(std::fabs(glm::dot(face / area, glm::normalize(c->normal))) >= 0.9999f)) return false;
  }
  return true;
}

}  // namespace eng
