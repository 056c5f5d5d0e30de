#include "engine/render/mesh_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/mesh_split.h"
#include "engine/render/renderer.h"

namespace eng::render {
namespace {

// 20 bytes a vertex: every mesh is held with a copy per part that may show
// it at once, so this is most of what the game keeps on the GPU. A normal in
// signed bytes turns by half a degree at most, which the vertex stage's
// normalising and the bands' width hide.
struct GpuVertex {
  Vec3 pos;
  int8_t normal[3];
  uint8_t slot;
  uint8_t color[4];
};
static_assert(sizeof(GpuVertex) == 20);
static_assert(kMaxInstances <= 255, "a copy's slot is one byte");

int8_t NormalByte(float v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f)); }

void BindVertexLayout() {
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glVertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), at(offsetof(GpuVertex, pos)));
  // The normal and the slot are read as one four-byte word each way (signed
  // for the normal, unsigned for the slot in its w): formats every GPU reads
  // straight, where one of three bytes or of one may be converted first.
  static_assert(offsetof(GpuVertex, slot) == offsetof(GpuVertex, normal) + 3);
  glVertexAttribPointer(kAttrNormal, 4, GL_BYTE, GL_TRUE, sizeof(GpuVertex), at(offsetof(GpuVertex, normal)));
  glVertexAttribPointer(kAttrSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), at(offsetof(GpuVertex, normal)));
  glVertexAttribPointer(kAttrMeshColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                        at(offsetof(GpuVertex, color)));
}

// Copies wanted for `parts` parts at once: the next power of two, so a
// crowd that grows by one does not re-upload every frame.
int CopiesFor(int parts, int cap) {
  int n = 1;
  while (n < parts && n < cap) n *= 2;
  return std::min(n, cap);
}

}  // namespace

void MeshBatcher::Release() {
  for (auto& [id, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
}

void MeshBatcher::Prepare(const std::vector<MeshItem>& items, FrameStats* stats) {
  entries_.clear();
  for (const MeshItem& it : items) {
    const Mesh& mesh = **it.mesh;
    const float det = glm::determinant(glm::mat3(it.world));
    if (mesh.indices.empty() || std::fabs(det) < 1e-12f) continue;  // nothing to see
    const Material& mat = *it.material;
    // Unlit is a colour alone: the program lit at the corners passes it on.
    entries_.push_back({{mesh.id, mat.unlit ? 0.f : mat.rim, !mat.unlit && mat.toon, mat.unlit,
                         mat.unlit || mat.litAtCorners, mat.color.w < 0.999f, det < 0.f},
                        &it});
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (const Entry& e : entries_) Preload(*e.item->part, stats);
  // Parts per mesh this frame: the buffers hold that many copies (up to a
  // draw's worth) from now on.
  for (size_t begin = 0; begin < entries_.size();) {
    size_t end = begin + 1;
    while (end < entries_.size() && entries_[end].key.meshId == entries_[begin].key.meshId) ++end;
    Upload(*entries_[begin].item->mesh, static_cast<int>(end - begin), stats);
    begin = end;
  }
  // Opaque runs go by the far side of their nearest part, so the room's big
  // surfaces, which reach behind everything, come after what stands in front
  // of them and the depth test spares their hidden pixels.
  auto sortDepth = [&](size_t i) {
    const MeshItem& it = *entries_[i].item;
    return entries_[i].key.translucent ? it.depth : it.depth + it.radius;
  };
  runs_.clear();
  for (size_t begin = 0; begin < entries_.size();) {
    Run run{begin, begin + 1, sortDepth(begin)};
    while (run.end < entries_.size() && entries_[run.end].key == entries_[begin].key)
      run.depth = std::min(run.depth, sortDepth(run.end++));
    runs_.push_back(run);
    begin = run.end;
  }
  std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) {
    return entries_[a.begin].key.translucent == entries_[b.begin].key.translucent ? a.depth < b.depth
                                                                                  : !entries_[a.begin].key.translucent;
  });
}

void MeshBatcher::Preload(const MeshPtr& part, FrameStats* stats) {
  if (meshes_.count(part->id)) return;
  // Every holder of a shared mesh is a part that may show it at once.
  const int holders = static_cast<int>(part.use_count());
  for (const MeshPtr* level = &part; *level; level = &(*level)->coarse)
    if (!(*level)->indices.empty()) Upload(*level, holders, stats);
}

MeshBatcher::GpuMesh& MeshBatcher::Upload(const MeshPtr& mesh, int partsWanted, FrameStats* stats) {
  GpuMesh& m = meshes_[mesh->id];
  auto copiesFor = [&](size_t nv) {
    return CopiesFor(partsWanted, static_cast<int>(std::clamp<size_t>(kMaxMeshVertices / std::max<size_t>(nv, 1), 1,
                                                                       kMaxInstances)));
  };
  if (m.vbo && m.copies >= copiesFor(static_cast<size_t>(m.vertices))) return m;
  const std::vector<Vertex>* verts = &mesh->vertices;
  const std::vector<uint16_t>* tris = &mesh->indices;
  if (SplitLongEdges(*mesh, kMaxEdgeM, &splitVertices_, &splitIndices_)) {
    verts = &splitVertices_;
    tris = &splitIndices_;
  }
  const size_t nv = verts->size(), ni = tris->size();
  const int copies = copiesFor(nv);
  if (!m.vbo) {
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  scratch_.resize(std::max(nv * sizeof(GpuVertex), ni * sizeof(uint16_t)) * copies);
  auto* v = reinterpret_cast<GpuVertex*>(scratch_.data());
  for (int c = 0; c < copies; ++c)
    for (const Vertex& src : *verts) {
      *v = {src.pos,
            {NormalByte(src.normal.x), NormalByte(src.normal.y), NormalByte(src.normal.z)},
            static_cast<uint8_t>(c),
            {src.color[0], src.color[1], src.color[2], src.color[3]}};
      ++v;
    }
  const size_t vbytes = nv * copies * sizeof(GpuVertex);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), scratch_.data(), GL_STATIC_DRAW);
  auto* idx = reinterpret_cast<uint16_t*>(scratch_.data());
  for (int c = 0; c < copies; ++c)
    for (uint16_t i : *tris) *idx++ = static_cast<uint16_t>(i + c * nv);
  const size_t ibytes = ni * copies * sizeof(uint16_t);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), scratch_.data(), GL_STATIC_DRAW);
  stats->uploadBytes += vbytes + ibytes;
  m.copies = copies;
  m.vertices = static_cast<GLsizei>(nv);
  m.indices = static_cast<GLsizei>(ni);
  m.alive = mesh;
  return m;
}

void MeshBatcher::Draw(const MeshProgram& lit, const MeshProgram& atCorners, Vec3 lightColor, bool translucent,
                       FrameStats* stats) {
  GLuint inUse = lit.id;
  for (const Run& run : runs_) {
    const Key& key = entries_[run.begin].key;
    if (key.translucent != translucent) continue;
    const MeshProgram& p = key.atCorners ? atCorners : lit;
    if (p.id != inUse) glUseProgram(inUse = p.id);
    DrawRun(p, run, lightColor, stats);
  }
  if (inUse != lit.id) glUseProgram(lit.id);
}

void MeshBatcher::DrawRun(const MeshProgram& p, const Run& run, Vec3 lightColor, FrameStats* stats) {
  const size_t begin = run.begin, end = run.end;
  const Key& key = entries_[begin].key;
  const GpuMesh& gpu = meshes_[key.meshId];
  glUniform2f(p.style, key.toon ? 1.f : 0.f, key.unlit ? 1.f : 0.f);
  const Vec3 rim = lightColor * key.rim;
  glUniform3f(p.rim, rim.x, rim.y, rim.z);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  BindVertexLayout();
  if (key.mirrored) glFrontFace(GL_CCW);  // a mirrored part turns its winding inside out
  const size_t perDraw = static_cast<size_t>(std::min(gpu.copies, p.maxInstances));
  for (size_t first = begin; first < end; first += perDraw) {
    const size_t n = std::min(end - first, perDraw);
    palette_.resize(n * kInstanceVectors);
    for (size_t k = 0; k < n; ++k) {
      const MeshItem& it = *entries_[first + k].item;
      const Mat4& m = it.world;
      for (int r = 0; r < 3; ++r) palette_[k * kInstanceVectors + r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
      palette_[k * kInstanceVectors + 3] = it.material->color;
    }
    glUniform4fv(p.inst, static_cast<GLsizei>(palette_.size()), &palette_[0].x);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n) * gpu.indices, GL_UNSIGNED_SHORT, nullptr);
    ++stats->drawCalls;
    stats->triangles += static_cast<int>(n) * gpu.indices / 3;
    stats->vertices += static_cast<int>(n) * gpu.vertices;
  }
  if (key.mirrored) glFrontFace(GL_CW);
}

void MeshBatcher::EndFrame() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.alive.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::render
