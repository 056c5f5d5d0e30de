/*
 * Generates triangle meshes in code and caches them, with their materials, by key so that equal
 * requests get the same shared object. A shape generator lays out rows of vertices with outward
 * normals, then joins them through one triangle helper that takes its winding from those normals,
 * so normals must be right before triangles are added. Finished shapes can be transformed and
 * tinted into a single merged mesh, or built at three levels of detail and chained. Vertex indices
 * are 16 bits wide throughout, so one mesh can address at most 65536 vertices.
 */
#include "scene/art_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/format.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

uint16_t Push(std::vector<eng::Vertex>& v, Vec3 p, Vec3 n) {
  // The normal may have any length but zero, which cannot be normalised.
  v.push_back({p, glm::normalize(n)});
  return static_cast<uint16_t>(v.size() - 1);
}

// Appends a triangle turned to face along the mean of its vertex normals.
void Tri(std::vector<eng::Vertex>& v, std::vector<uint16_t>& idx, uint16_t a, uint16_t b, uint16_t c) {
  // The cross product's length is twice the triangle's area, so the test below drops collapsed
  // triangles, such as those at a sphere's top pole, where a whole row shares one point.
  Vec3 face = glm::cross(v[b].pos - v[a].pos, v[c].pos - v[a].pos);
  if (glm::dot(face, face) < 1e-16f) return;
  // Callers may pass corners in either order; this swap makes the winding agree with the normals.
  if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0.f) std::swap(b, c);
  idx.insert(idx.end(), {a, b, c});
}

// Any vector perpendicular to `d`.
Vec3 Perpendicular(Vec3 d) {
  // Takes a unit vector. Within about 26 degrees of the Y axis the cross product with Y would
  // shrink towards zero, so X is used there instead.
  Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(d, helper));
}

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // The signs tell which side of each edge p lies on, and they agree when it is inside, whichever
  // way the triangle winds. A point exactly on an edge gives zero and counts as inside.
  float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon given counter-clockwise; returns index triples.
std::vector<int> Triangulate(const std::vector<Vec2>& p) {
  // The corners not yet cut off are in `left`, as indices into p. A square gives (3, 0, 1) first,
  // then the remaining (1, 2, 3); in general n corners give n - 2 triangles.
  std::vector<int> out, left;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) left.push_back(i);
  int guard = 0;
  while (left.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // A straight corner gives zero and is passed over too, since its ear would have no area.
      if (Cross2(p[b] - p[a], p[c] - p[b]) <= 0.f) continue;  // reflex corner
      bool inside = false;
      for (int k : left)
        if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) inside = true;
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      // Cutting b off changes the angles at both its neighbours, so the search starts again from
      // the first corner.
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple; keep what we have
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

eng::Color Rgb(uint32_t hex) {
  // Bits above the low 24 are ignored. 0x336699 gives 0.2, 0.4, 0.6.
  return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, 1.f};
}

eng::MaterialPtr Kit::Mat(uint32_t rgb, float rim, bool atCorners) {
  // Bit 33 marks corner lighting and bit 32 is left for Unlit, so the kinds never share an entry.
  // Rim is compared in hundredths: 0.25 and 0.251 both give 25, and the second caller gets the
  // first one's material.
  auto key = std::make_pair(static_cast<uint64_t>(rgb) | (uint64_t{atCorners} << 33),
                            static_cast<int>(std::lround(rim * 100.f)));
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  std::string name = atCorners ? "corners " : "";
  eng::AppendHex(name, rgb & 0xFFFFFF, 6);
  auto m = eng::MakeMaterial(name, Rgb(rgb), rim, true);
  m->litAtCorners = atCorners;
  // Later callers receive this same object, so changing it afterwards changes everything drawn
  // with it.
  materials_[key] = m;
  return m;
}

eng::MaterialPtr Kit::Unlit(uint32_t rgb) {
  // Bit 32 keeps this apart from a lit material of the same colour with rim 0.
  auto key = std::make_pair(static_cast<uint64_t>(rgb) | (1ull << 32), 0);
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  std::string name = "unlit ";
  eng::AppendHex(name, rgb & 0xFFFFFF, 6);
  auto m = eng::MakeMaterial(name, Rgb(rgb), 0.f, false);
  m->unlit = true;
  materials_[key] = m;
  return m;
}

eng::MeshPtr Kit::Mesh(const std::string& key, const std::function<eng::MeshPtr()>& make) {
  // On a hit `make` is not run at all, so the key must spell out everything that affects the
  // shape, sizes included; otherwise a different shape comes back.
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  eng::MeshPtr m = make();
  meshes_[key] = m;
  return m;
}

int Detail::operator()(int fine, int least) const {
  // With kFar, 16 segments become 6 (6.08 rounded), while 6 would become 2 and is raised to the
  // default least of 3, the fewest that enclose an area.
  return std::max(least, static_cast<int>(std::lround(fine * scale)));
}

// The comparison is strict, so kCoarse itself still gets at least one segment and only scales
// below it, such as kFar, get 0.
int Detail::Rounding(int fine) const { return scale < kCoarse.scale ? 0 : (*this)(fine, 1); }

eng::MeshPtr Kit::Lod(const std::string& key, const std::function<eng::MeshPtr(const Detail&)>& make) {
  // Captures by reference are enough because Mesh runs the lambda before returning or not at all.
  // The far mesh hangs on the coarse one and that pair on the fine one, so a first request calls
  // `make` three times.
  return Mesh(key, [&] {
    eng::MeshPtr coarse = eng::WithCoarse(make(kCoarse), make(kFar), kFarBelowPx);
    return eng::WithCoarse(make(kFine), std::move(coarse), kCoarseBelowPx);
  });
}

Quat FromTo(Vec3 from, Vec3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  const float d = glm::dot(from, to);
  // Opposite directions have a zero cross product and 1 + d near zero, which leaves nothing to
  // normalise; any perpendicular axis serves for the half turn.
  if (d < -0.99999f) return glm::angleAxis(kPi, Perpendicular(from));
  const Vec3 axis = glm::cross(from, to);
  // (1 + cos, axis * sin) points the same way as the half-angle quaternion, so normalising
  // replaces the trigonometry. From X to Y it is (1, 0, 0, 1), which becomes (0.707, 0, 0, 0.707),
  // 90 degrees about Z.
  return glm::normalize(Quat(1.f + d, axis.x, axis.y, axis.z));
}

eng::Mat4 Trs(Vec3 pos, Vec3 eulerDeg, Vec3 scale) {
  // Applied to a point, the scale acts first, then the rotation, then the move, so `pos` is
  // neither scaled nor rotated.
  eng::Mat4 m = glm::translate(eng::Mat4(1.f), pos);
  m = m * glm::mat4_cast(eng::EulerToQuat(eulerDeg));
  return glm::scale(m, scale);
}

MeshBuilder& MeshBuilder::Add(const eng::Mesh& mesh, const eng::Mat4& m) {
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
  // needs an invertible matrix, so no scale axis may be zero.
  const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
  // The incoming indices count from zero, so they are shifted past the vertices already merged.
  const uint16_t base = static_cast<uint16_t>(vertices_.size());
  for (const auto& v : mesh.vertices) {
    eng::Vertex out{Vec3(m * eng::Vec4(v.pos, 1.f)), glm::normalize(normalM * v.normal)};
    // The product is computed as int, so it cannot overflow a byte before the division. 255 leaves
    // a channel as it was; a tint of 128 turns 255 into 128.
    for (int c = 0; c < 4; ++c) out.color[c] = static_cast<uint8_t>(v.color[c] * tint_[c] / 255);
    vertices_.push_back(out);
  }
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint16_t a = static_cast<uint16_t>(base + mesh.indices[i]);
    uint16_t b = static_cast<uint16_t>(base + mesh.indices[i + 1]);
    uint16_t c = static_cast<uint16_t>(base + mesh.indices[i + 2]);
    // A mirror reverses the winding, and exchanging two corners restores it.
    if (mirrored) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }
  return *this;
}

MeshBuilder& MeshBuilder::Add(const eng::MeshPtr& mesh, Vec3 pos, Vec3 eulerDeg, Vec3 scale) {
  return Add(*mesh, Trs(pos, eulerDeg, scale));
}

MeshBuilder& MeshBuilder::Add(const eng::Mesh& mesh, Vec3 pos, Vec3 eulerDeg, Vec3 scale) {
  return Add(mesh, Trs(pos, eulerDeg, scale));
}

MeshBuilder& MeshBuilder::Tint(uint32_t rgb) {
  // The casts keep the low byte of each shift. The tint holds until the next call, with 0xFFFFFF
  // restoring the original colours; alpha stays at 255.
  tint_[0] = static_cast<uint8_t>(rgb >> 16);
  tint_[1] = static_cast<uint8_t>(rgb >> 8);
  tint_[2] = static_cast<uint8_t>(rgb);
  return *this;
}

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  Vec3 n = glm::normalize(outward);
  // The corners get vertices of their own with one common normal, so the triangle is shaded flat
  // and shares nothing with its neighbours.
  uint16_t i = Push(vertices_, a, n), j = Push(vertices_, b, n), k = Push(vertices_, c, n);
  for (uint16_t at : {i, j, k}) std::copy(tint_, tint_ + 4, vertices_[at].color);
  // Qualified because the member of the same name hides the free function here.
  art::Tri(vertices_, indices_, i, j, k);
}

// The arrays are copied, so the builder can be added to and built again.
eng::MeshPtr MeshBuilder::Build() const { return eng::MakeMesh(vertices_, indices_); }

eng::MeshPtr MakeTorus(float R, float r, int segments, int sides) {
  std::vector<eng::Vertex> v;
  std::vector<uint16_t> idx;
  for (int i = 0; i < segments; ++i) {
    float a = 2.f * kPi * i / segments;
    Vec3 dir{std::cos(a), 0.f, std::sin(a)};
    for (int j = 0; j < sides; ++j) {
      float b = 2.f * kPi * j / sides;
      Vec3 n = dir * std::cos(b) + Vec3(0, std::sin(b), 0);
      Push(v, dir * R + n * r, n);
    }
  }
  // Both indices wrap, so the last segment and side join the first without duplicate vertices; 16
  // by 8 makes 128 vertices and 256 triangles.
  auto at = [&](int i, int j) { return static_cast<uint16_t>((i % segments) * sides + (j % sides)); };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      Tri(v, idx, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      Tri(v, idx, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return eng::MakeMesh(std::move(v), std::move(idx));
}

eng::MeshPtr MakeTube(const std::vector<Vec3>& points, float r, int sides) {
  std::vector<eng::Vertex> v;
  std::vector<uint16_t> idx;
  if (points.size() < 2) return eng::MakeMesh(v, idx);
  const int n = static_cast<int>(points.size());
  // Frames carried along the path so the rings do not twist.
  std::vector<Vec3> tangents(n);
  for (int i = 0; i < n; ++i) {
    // Inner points take the direction between their two neighbours, which rounds the bend; the
    // ends have only one neighbour. The points compared must differ, or there is no direction to
    // normalise.
    Vec3 d = points[std::min(i + 1, n - 1)] - points[std::max(i - 1, 0)];
    tangents[i] = glm::normalize(d);
  }
  Vec3 normal = Perpendicular(tangents[0]);
  for (int i = 0; i < n; ++i) {
    // Removing the part of the previous normal that lies along the new tangent keeps it square to
    // the path while turning it as little as possible.
    normal = glm::normalize(normal - tangents[i] * glm::dot(normal, tangents[i]));
    Vec3 bi = glm::cross(tangents[i], normal);
    for (int j = 0; j < sides; ++j) {
      float a = 2.f * kPi * j / sides;
      Vec3 d = normal * std::cos(a) + bi * std::sin(a);
      Push(v, points[i] + d * r, d);
    }
  }
  auto at = [&](int i, int j) { return static_cast<uint16_t>(i * sides + (j % sides)); };
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j < sides; ++j) {
      Tri(v, idx, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      Tri(v, idx, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  // Rounded ends: a cone of one ring to a tip half a radius out.
  for (int end = 0; end < 2; ++end) {
    int i = end == 0 ? 0 : n - 1;
    Vec3 out = end == 0 ? -tangents[0] : tangents[n - 1];
    // The tip stands 0.6 r beyond the end point. The cone reuses the end ring's vertices, whose
    // normals point sideways, so the shading runs smoothly into the tube.
    uint16_t tip = Push(v, points[i] + out * r * 0.6f, out);
    for (int j = 0; j < sides; ++j) Tri(v, idx, tip, at(i, j), at(i, j + 1));
  }
  return eng::MakeMesh(std::move(v), std::move(idx));
}

eng::MeshPtr MakeExtrusion(const std::vector<Vec2>& outline, float depth) {
  std::vector<Vec2> p = outline;
  float area = 0.f;
  // Sums to twice the signed area, negative for a clockwise outline. Both Triangulate and the wall
  // normals below depend on counter-clockwise order, hence the reversal.
  for (size_t i = 0; i < p.size(); ++i) area += Cross2(p[i], p[(i + 1) % p.size()]);
  if (area < 0.f) std::reverse(p.begin(), p.end());
  std::vector<eng::Vertex> v;
  std::vector<uint16_t> idx;
  const float h = depth * 0.5f;
  const int n = static_cast<int>(p.size());
  std::vector<int> tris = Triangulate(p);
  for (float side : {-1.f, 1.f}) {
    uint16_t first = static_cast<uint16_t>(v.size());
    for (auto& q : p) Push(v, {q.x, q.y, side * h}, {0, 0, side});
    // Both faces use the same triples; the normal's sign makes Tri flip the winding for one of
    // them.
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      Tri(v, idx, static_cast<uint16_t>(first + tris[t]), static_cast<uint16_t>(first + tris[t + 1]),
          static_cast<uint16_t>(first + tris[t + 2]));
  }
  for (int i = 0; i < n; ++i) {
    // Each wall has four vertices of its own so that the outline's edges stay sharp. The outline
    // closes itself here, so it must not repeat its first point at the end: a zero-length edge has
    // no normal.
    Vec2 a = p[i], b = p[(i + 1) % n];
    Vec2 e = b - a;
    Vec3 nrm = glm::normalize(Vec3(e.y, -e.x, 0.f));  // outward for counter-clockwise
    uint16_t i0 = Push(v, {a.x, a.y, -h}, nrm), i1 = Push(v, {b.x, b.y, -h}, nrm);
    uint16_t i2 = Push(v, {b.x, b.y, h}, nrm), i3 = Push(v, {a.x, a.y, h}, nrm);
    Tri(v, idx, i0, i1, i2);
    Tri(v, idx, i0, i2, i3);
  }
  return eng::MakeMesh(std::move(v), std::move(idx));
}

eng::MeshPtr MakeLathe(const std::vector<Vec2>& profile, int sectors, bool caps) {
  std::vector<eng::Vertex> v;
  std::vector<uint16_t> idx;
  const int n = static_cast<int>(profile.size());
  if (n < 2) return eng::MakeMesh(v, idx);
  for (int i = 0; i < n; ++i) {
    Vec2 t = profile[std::min(i + 1, n - 1)] - profile[std::max(i - 1, 0)];
    // A vertical wall has t = (0, 1) and gives (1, 0), straight out. A profile running downwards
    // would turn the normals inward, and the triangles with them.
    Vec2 out = glm::normalize(Vec2(t.y, -t.x));  // outward for a profile going up
    for (int s = 0; s < sectors; ++s) {
      float a = 2.f * kPi * s / sectors;
      Vec3 d{std::sin(a), 0.f, std::cos(a)};
      Push(v, d * profile[i].x + Vec3(0, profile[i].y, 0), d * out.x + Vec3(0, out.y, 0));
    }
  }
  auto at = [&](int i, int s) { return static_cast<uint16_t>(i * sectors + (s % sectors)); };
  for (int i = 0; i + 1 < n; ++i)
    for (int s = 0; s < sectors; ++s) {
      Tri(v, idx, at(i, s), at(i + 1, s), at(i + 1, s + 1));
      Tri(v, idx, at(i, s), at(i + 1, s + 1), at(i, s + 1));
    }
  if (caps) {
    for (int end = 0; end < 2; ++end) {
      Vec2 p = profile[end == 0 ? 0 : n - 1];
      // A profile that ends on the axis is already closed.
      if (p.x <= 0.f) continue;
      Vec3 nrm{0.f, end == 0 ? -1.f : 1.f, 0.f};
      uint16_t centre = Push(v, {0.f, p.y, 0.f}, nrm);
      uint16_t first = static_cast<uint16_t>(v.size());
      for (int s = 0; s < sectors; ++s) {
        float a = 2.f * kPi * s / sectors;
        // The rim is pushed again with the cap's vertical normal; sharing the side's vertices
        // would smear the shading across the edge.
        Push(v, {std::sin(a) * p.x, p.y, std::cos(a) * p.x}, nrm);
      }
      for (int s = 0; s < sectors; ++s)
        Tri(v, idx, centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + (s + 1) % sectors));
    }
  }
  return eng::MakeMesh(std::move(v), std::move(idx));
}

eng::MeshPtr MakeWarpedSphere(const std::function<float(Vec3)>& radius, int rings, int sectors, float hiddenWithin) {
  std::vector<eng::Vertex> v;
  std::vector<uint16_t> idx;
  // Positions first, then normals from the neighbouring rows and columns.
  std::vector<Vec3> pos;
  // There are rings + 1 rows, and each pole is a full row of coinciding points, which keeps the
  // indexing regular.
  for (int r = 0; r <= rings; ++r) {
    float polar = kPi * r / rings;
    for (int s = 0; s < sectors; ++s) {
      float az = 2.f * kPi * s / sectors;
      Vec3 d{std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az)};
      pos.push_back(d * radius(d));
    }
  }
  // Adding `sectors` handles s - 1 at column 0, since the remainder of -1 is negative in C++.
  auto P = [&](int r, int s) { return pos[r * sectors + ((s % sectors) + sectors) % sectors]; };
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < sectors; ++s) {
      Vec3 n;
      // A pole has no row beyond it and its columns coincide, so differences give no normal there.
      if (r == 0 || r == rings) {
        n = Vec3(0, r == 0 ? 1.f : -1.f, 0);
      } else {
        Vec3 du = P(r, s + 1) - P(r, s - 1), dv = P(r + 1, s) - P(r - 1, s);
        n = glm::cross(dv, du);
        // With a positive radius the outside always faces away from the centre, so the position
        // settles the sign.
        if (glm::dot(n, P(r, s)) < 0.f) n = -n;
      }
      Push(v, P(r, s), n);
    }
  auto at = [&](int r, int s) { return static_cast<uint16_t>(r * sectors + (s % sectors)); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sectors; ++s) {
      Tri(v, idx, at(r, s), at(r + 1, s), at(r + 1, s + 1));
      Tri(v, idx, at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  if (hiddenWithin <= 0.f) return eng::MakeMesh(std::move(v), std::move(idx));
  // Drop the triangles tucked inside what the sphere wraps, and the vertices
  // only they used.
  std::vector<eng::Vertex> keptV;
  // UINT16_MAX marks a vertex not yet copied; the others hold their new index.
  std::vector<uint16_t> keptI, remap(v.size(), UINT16_MAX);
  auto hidden = [&](uint16_t i) { return glm::length(v[i].pos) <= hiddenWithin; };
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    // One corner outside is enough to keep a triangle, so the surface still reaches below the
    // hiding radius and leaves no gap at the edge. With 0.5, corners at 0.48, 0.49 and 0.52 stay.
    if (hidden(idx[t]) && hidden(idx[t + 1]) && hidden(idx[t + 2])) continue;
    for (size_t k = t; k < t + 3; ++k) {
      if (remap[idx[k]] == UINT16_MAX) {
        remap[idx[k]] = static_cast<uint16_t>(keptV.size());
        keptV.push_back(v[idx[k]]);
      }
      keptI.push_back(remap[idx[k]]);
    }
  }
  return eng::MakeMesh(std::move(keptV), std::move(keptI));
}

eng::Object* AddMesh(eng::Object* parent, const std::string& name, eng::MeshPtr mesh,
                     eng::MaterialPtr material, Vec3 pos, Vec3 eulerDeg, Vec3 scale) {
  eng::Object* o = parent->AddChild(name);
  o->transform.localPosition = pos;
  o->transform.localEulerAngles = eulerDeg;
  o->transform.localScale = scale;
  SetMesh(o, std::move(mesh), std::move(material));
  return o;
}

void SetMesh(eng::Object* obj, eng::MeshPtr mesh, eng::MaterialPtr material) {
  // An existing renderer is reused, so a second call replaces the mesh and material instead of
  // adding another renderer.
  auto* r = obj->GetComponent<eng::MeshRenderer>();
  if (!r) r = obj->AddComponent<eng::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(material);
}

}  // namespace art
