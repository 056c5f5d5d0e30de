/*
 * Scans the original triangles first and leaves early when no edge is over the limit, then works
 * through a stack of pieces for each triangle, halving until every piece fits. Midpoints from all
 * triangles go into one growing vertex array, and one map of cut edges serves the whole mesh.
 * Results are built in locals and moved out only on success.
 */
#include "engine/render/mesh_split.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace eng::render {
namespace {

Vertex Midpoint(const Vertex& a, const Vertex& b) {
  Vertex m;
  m.pos = (a.pos + b.pos) * 0.5f;
  // Not renormalised: the plain average is what interpolating along the uncut edge gives at its
  // middle.
  m.normal = (a.normal + b.normal) * 0.5f;
  // The + 1 rounds halves up: 10 and 13 give 24 / 2 = 12.
  for (int k = 0; k < 4; ++k) m.color[k] = static_cast<uint8_t>((a.color[k] + b.color[k] + 1) / 2);
  return m;
}

}  // namespace

bool SplitLongEdges(const Mesh& mesh, float maxEdge, std::vector<Vertex>* vertices, std::vector<uint16_t>* indices) {
  const float limit2 = maxEdge * maxEdge;
  auto longEdge = [&](const std::vector<Vertex>& v, uint32_t a, uint32_t b) {
    const Vec3 d = v[b].pos - v[a].pos;
    return glm::dot(d, d) > limit2;
  };
  bool any = false;
  for (size_t t = 0; t + 2 < mesh.indices.size() && !any; t += 3)
    for (int e = 0; e < 3 && !any; ++e) any = longEdge(mesh.vertices, mesh.indices[t + e], mesh.indices[t + (e + 1) % 3]);
  if (!any) return false;  // most meshes: nothing to copy
  std::vector<Vertex> verts = mesh.vertices;
  std::vector<uint16_t> out;
  out.reserve(mesh.indices.size());
  std::unordered_map<uint32_t, uint32_t> cuts;  // an edge's ends (low << 16 | high) -> its midpoint
  using Tri = std::array<uint32_t, 3>;
  std::vector<Tri> todo;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    todo.push_back({mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
    while (!todo.empty()) {
      Tri tri = todo.back();
      todo.pop_back();
      int longest = 0;
      float best = 0.f;
      for (int e = 0; e < 3; ++e) {
        const Vec3 d = verts[tri[(e + 1) % 3]].pos - verts[tri[e]].pos;
        const float len2 = glm::dot(d, d);
        if (len2 > best) {
          best = len2;
          longest = e;
        }
      }
      if (!(best > limit2)) {
        out.insert(out.end(), {static_cast<uint16_t>(tri[0]), static_cast<uint16_t>(tri[1]), static_cast<uint16_t>(tri[2])});
        continue;
      }
      // Turned so the longest edge runs from a to b; both halves keep the
      // winding.
      const uint32_t a = tri[longest], b = tri[(longest + 1) % 3], c = tri[(longest + 2) % 3];
      const uint32_t lo = std::min(a, b), hi = std::max(a, b);
      // Ordering the ends makes 5-2 and 2-5 one key, 0x20005. The value offered is the index the
      // midpoint gets when pushed next, so the size is taken before the push.
      auto [it, fresh] = cuts.try_emplace(lo << 16 | hi, static_cast<uint32_t>(verts.size()));
      if (fresh) {
        if (verts.size() >= kMaxMeshVertices) return false;
        verts.push_back(Midpoint(verts[lo], verts[hi]));
      }
      const uint32_t m = it->second;
      todo.push_back({a, m, c});
      todo.push_back({m, b, c});
    }
  }
  *vertices = std::move(verts);
  *indices = std::move(out);
  return true;
}

}  // namespace eng::render
