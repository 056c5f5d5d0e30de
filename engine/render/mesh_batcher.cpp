#include "engine/render/mesh_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng::render {
namespace {

constexpr uint32_t kRestFrames = 30;     // unchanged frames before a part counts as resting
constexpr size_t kSoloVertices = 2048;   // meshes bigger than this are drawn from their own buffers
constexpr size_t kChunkVertices = 65536; // 16-bit indices
constexpr uint64_t kKeepFrames = 120;    // buffers unused this long are freed

bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

void BindVertexLayout() {
  glVertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, pos)));
  glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
}

}  // namespace

void MeshBatcher::Release() {
  for (auto& [key, g] : groups_)
    for (auto& c : g.chunks) {
      glDeleteBuffers(1, &c.vbo);
      glDeleteBuffers(1, &c.ibo);
    }
  for (auto& [id, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  groups_.clear();
  meshes_.clear();
  motion_.clear();
}

void MeshBatcher::Prepare(const std::vector<MeshItem>& items, uint64_t frame) {
  frame_ = frame;
  groupsDrawn_ = groupsRebuilt_ = 0;
  entries_.clear();
  for (const MeshItem& it : items) {
    // A part seen for the first time counts as resting: a room that appears
    // at once is merged once and kept.
    auto [pos, fresh] = motion_.try_emplace(it.objectId, Motion{it.world, kRestFrames, frame});
    Motion& m = pos->second;
    if (!fresh) {
      if (!SameMatrix(m.world, it.world)) {
        m.world = it.world;
        m.stillFrames = 0;
      } else if (m.stillFrames < kRestFrames) {
        ++m.stillFrames;
      }
    }
    m.lastFrame = frame;
    const Material& mat = *it.material;
    Key k{{mat.color.x, mat.color.y, mat.color.z, mat.color.w},
          mat.unlit ? 0.f : mat.rim,
          !mat.unlit && mat.toon,
          mat.unlit,
          m.stillFrames < kRestFrames};
    entries_.push_back({k, &it});
  }
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

void MeshBatcher::Draw(const MeshProgram& p, bool translucent, int* drawCalls) {
  for (size_t begin = 0; begin < entries_.size();) {
    size_t end = begin + 1;
    while (end < entries_.size() && entries_[end].key == entries_[begin].key) ++end;
    if (entries_[begin].key.translucent() == translucent) DrawGroup(p, begin, end, drawCalls);
    begin = end;
  }
}

void MeshBatcher::DrawGroup(const MeshProgram& p, size_t begin, size_t end, int* drawCalls) {
  const Key& key = entries_[begin].key;
  glUniform4f(p.color, key.color[0], key.color[1], key.color[2], key.color[3]);
  glUniform3f(p.style, key.rim, key.toon ? 1.f : 0.f, key.unlit ? 1.f : 0.f);
  ++groupsDrawn_;

  const Mat4 identity(1.f);
  const glm::mat3 identity3(1.f);
  bool anyMerged = false;
  for (size_t i = begin; i < end; ++i) {
    const MeshItem& it = *entries_[i].item;
    const Mesh& mesh = **it.mesh;
    if (mesh.vertices.size() <= kSoloVertices) {
      anyMerged = true;
      continue;
    }
    glm::mat3 m3(it.world);
    float det = glm::determinant(m3);
    if (std::fabs(det) < 1e-12f || mesh.indices.empty()) continue;
    const GpuMesh& gpu = Upload(*it.mesh);
    glm::mat3 n3 = glm::inverseTranspose(m3);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(it.world));
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(n3));
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    BindVertexLayout();
    if (det < 0.f) glFrontFace(GL_CCW);  // a mirrored part turns its winding inside out
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
    if (det < 0.f) glFrontFace(GL_CW);
    ++*drawCalls;
  }
  if (!anyMerged) return;

  Group& g = groups_[key];
  g.lastFrame = frame_;
  // Same parts with the same matrices as last time: the merged buffers stand.
  bool same = true;
  size_t n = 0;
  for (size_t i = begin; i < end && same; ++i) {
    const MeshItem& it = *entries_[i].item;
    if ((*it.mesh)->vertices.size() > kSoloVertices) continue;
    same = n < g.signature.size() && g.signature[n].meshId == (*it.mesh)->id &&
           SameMatrix(g.signature[n].world, it.world);
    ++n;
  }
  if (!same || n != g.signature.size()) Rebuild(g, begin, end);

  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(identity3));
  for (const Chunk& c : g.chunks) {
    if (c.indexCount == 0) continue;
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
    BindVertexLayout();
    glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++*drawCalls;
  }
}

void MeshBatcher::Rebuild(Group& g, size_t begin, size_t end) {
  ++groupsRebuilt_;
  const GLenum usage = entries_[begin].key.moving ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  g.signature.clear();
  size_t chunk = 0;
  scratchV_.clear();
  scratchI_.clear();
  auto flush = [&] {
    if (scratchI_.empty()) return;
    if (chunk == g.chunks.size()) {
      Chunk c;
      glGenBuffers(1, &c.vbo);
      glGenBuffers(1, &c.ibo);
      g.chunks.push_back(c);
    }
    Chunk& c = g.chunks[chunk++];
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchV_.size() * sizeof(Vertex)), scratchV_.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchI_.size() * sizeof(uint16_t)),
                 scratchI_.data(), usage);
    c.indexCount = static_cast<GLsizei>(scratchI_.size());
    scratchV_.clear();
    scratchI_.clear();
  };

  for (size_t i = begin; i < end; ++i) {
    const MeshItem& it = *entries_[i].item;
    const Mesh& mesh = **it.mesh;
    if (mesh.vertices.size() > kSoloVertices) continue;
    g.signature.push_back({mesh.id, it.world});
    glm::mat3 m3(it.world);
    float det = glm::determinant(m3);
    if (mesh.vertices.empty() || mesh.indices.empty() || std::fabs(det) < 1e-12f) continue;
    if (scratchV_.size() + mesh.vertices.size() > kChunkVertices) flush();
    glm::mat3 n3 = glm::inverseTranspose(m3);
    auto base = static_cast<uint16_t>(scratchV_.size());
    for (const Vertex& v : mesh.vertices) {
      Vec3 nrm = n3 * v.normal;
      float len = glm::length(nrm);
      scratchV_.push_back({Vec3(it.world * Vec4(v.pos, 1.f)), len > 0.f ? nrm / len : nrm});
    }
    bool flip = det < 0.f;  // mirrored: keep front faces clockwise on screen
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      scratchI_.push_back(static_cast<uint16_t>(base + mesh.indices[t]));
      scratchI_.push_back(static_cast<uint16_t>(base + mesh.indices[t + (flip ? 2 : 1)]));
      scratchI_.push_back(static_cast<uint16_t>(base + mesh.indices[t + (flip ? 1 : 2)]));
    }
  }
  flush();
  while (g.chunks.size() > chunk) {
    glDeleteBuffers(1, &g.chunks.back().vbo);
    glDeleteBuffers(1, &g.chunks.back().ibo);
    g.chunks.pop_back();
  }
}

const MeshBatcher::GpuMesh& MeshBatcher::Upload(const MeshPtr& mesh) {
  GpuMesh& m = meshes_[mesh->id];
  m.lastFrame = frame_;
  if (m.vbo) return m;
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint16_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(mesh->indices.size());
  m.alive = mesh;
  return m;
}

void MeshBatcher::EndFrame() {
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.lastFrame + kKeepFrames < frame_) {
      for (auto& c : it->second.chunks) {
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
      }
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.alive.expired() || it->second.lastFrame + kKeepFrames < frame_) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = motion_.begin(); it != motion_.end();)
    it = it->second.lastFrame != frame_ ? motion_.erase(it) : std::next(it);
}

}  // namespace eng::render
