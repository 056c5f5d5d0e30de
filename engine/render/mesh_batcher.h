// Draws the frame's MeshRenderers in few calls. Parts are grouped by the
// look of their material (colour, rim, toon, unlit): small meshes of a group
// are transformed on the CPU into merged buffers, big meshes are uploaded
// once (by mesh id) and drawn alone. Parts that have not moved for a while
// go into "resting" groups whose buffers are kept from frame to frame and
// rebuilt only when a member changes; moving parts are re-merged every frame.
// Runs inside Renderer::Draw, GL thread only.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/mesh.h"
#include "engine/render/gl.h"
#include "engine/render/shaders.h"
#include "engine/render_data.h"

namespace eng::render {

struct MeshItem {
  const MeshPtr* mesh;
  const Material* material;
  Mat4 world;
  uint64_t objectId;
};

class MeshBatcher {
 public:
  MeshBatcher() = default;
  MeshBatcher(const MeshBatcher&) = delete;
  ~MeshBatcher() { Release(); }
  void Release();  // frees every buffer (context must be current)

  // Sorts the frame's parts into groups; call once per frame before drawing.
  void Prepare(const std::vector<MeshItem>& items, uint64_t frame);
  // Draws the opaque or the translucent groups with `program` in use and its
  // per-frame uniforms set. Adds its draw calls to *drawCalls.
  void Draw(const MeshProgram& program, bool translucent, int* drawCalls);
  // Frees buffers of groups and meshes that were not drawn for a while.
  void EndFrame();

  int groupsDrawn() const { return groupsDrawn_; }
  int groupsRebuilt() const { return groupsRebuilt_; }

 private:
  struct Key {
    std::array<float, 4> color;
    float rim;
    bool toon, unlit, moving;
    auto Tie() const { return std::tie(color, rim, toon, unlit, moving); }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
    bool operator==(const Key& o) const { return Tie() == o.Tie(); }
    bool translucent() const { return color[3] < 0.999f; }
  };
  struct Entry {
    Key key;
    const MeshItem* item;
  };
  struct Chunk {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct SigEntry {
    uint32_t meshId;
    Mat4 world;
  };
  struct Group {
    std::vector<Chunk> chunks;
    std::vector<SigEntry> signature;
    uint64_t lastFrame = 0;
  };
  struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::weak_ptr<const Mesh> alive;
    uint64_t lastFrame = 0;
  };
  struct Motion {
    Mat4 world;
    uint32_t stillFrames;
    uint64_t lastFrame;
  };

  void DrawGroup(const MeshProgram& p, size_t begin, size_t end, int* drawCalls);
  void Rebuild(Group& g, size_t begin, size_t end);
  const GpuMesh& Upload(const MeshPtr& mesh);

  std::vector<Entry> entries_;
  std::map<Key, Group> groups_;
  std::unordered_map<uint32_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, Motion> motion_;
  std::vector<Vertex> scratchV_;
  std::vector<uint16_t> scratchI_;
  uint64_t frame_ = 0;
  int groupsDrawn_ = 0, groupsRebuilt_ = 0;
};

}  // namespace eng::render
