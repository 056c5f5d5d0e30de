// Draws the frame's MeshRenderers in few calls with nothing re-uploaded per
// frame. Each mesh is uploaded once into a static buffer holding several
// copies of it, each copy tagged with a slot; one draw places up to
// kMaxInstances parts that share a mesh and a look (rim, toon, unlit, lit at
// corners, translucency, mirroring) from a uniform palette of world matrices and
// colours. Per frame the CPU only sorts the parts and writes uniforms; a mesh
// is uploaded with all its coarser levels the first time a part shows it,
// with a copy for every holder of the mesh (its MeshRenderers), and again
// only when more parts than that show at once (counted in uploadBytes); its
// long triangles are cut first (mesh_split.h). Opaque runs go front to
// back, so hidden pixels fail the depth test before they are shaded.
// Runs inside Renderer::Draw, GL thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/mesh.h"
#include "engine/render/gl.h"
#include "engine/render/shaders.h"
#include "engine/render_data.h"

namespace eng::render {

struct FrameStats;

struct MeshItem {
  const MeshPtr* part;  // the MeshRenderer's own mesh
  const MeshPtr* mesh;  // its level of detail chosen for this frame
  const Material* material;
  Mat4 world;
  float depth;   // of its centre along the camera's view
  float radius;  // of its bounding sphere in the world
};

class MeshBatcher {
 public:
  MeshBatcher() = default;
  MeshBatcher(const MeshBatcher&) = delete;
  ~MeshBatcher() { Release(); }
  void Release();  // frees every buffer (context must be current)

  // Makes the buffers of a MeshRenderer's mesh and its coarser levels unless
  // they exist (the renderer does this for hidden parts too, so showing them
  // later uploads nothing).
  void Preload(const MeshPtr& part, FrameStats* stats);
  // Sorts the frame's parts into runs and makes the buffers of meshes seen
  // for the first time; call once per frame before drawing.
  void Prepare(const std::vector<MeshItem>& items, FrameStats* stats);
  // Draws the opaque or the translucent runs, each with `lit` or (for
  // materials lit at their corners, and unlit ones) `atCorners`, both with
  // their per-frame uniforms set and `lit` in use; the rim takes the
  // light's colour. Adds to the frame's counters.
  void Draw(const MeshProgram& lit, const MeshProgram& atCorners, Vec3 lightColor, bool translucent,
            FrameStats* stats);
  // Frees the buffers of meshes nobody holds any more.
  void EndFrame();

 private:
  struct Key {
    uint32_t meshId;
    float rim;
    bool toon, unlit, atCorners, translucent, mirrored;  // atCorners: drawn by that program (unlit too)
    auto Tie() const { return std::tie(translucent, meshId, rim, toon, unlit, atCorners, mirrored); }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
    bool operator==(const Key& o) const { return Tie() == o.Tie(); }
  };
  struct Entry {
    Key key;
    const MeshItem* item;
  };
  struct Run {
    size_t begin, end;  // entries sharing a key
    float depth;        // of the nearest
  };
  struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    int copies = 0;  // of the mesh in the buffers
    GLsizei vertices = 0, indices = 0;  // of one copy
    std::weak_ptr<const Mesh> alive;
  };

  GpuMesh& Upload(const MeshPtr& mesh, int copiesWanted, FrameStats* stats);
  void DrawRun(const MeshProgram& p, const Run& run, Vec3 lightColor, FrameStats* stats);

  std::vector<Entry> entries_;
  std::vector<Run> runs_;
  std::unordered_map<uint32_t, GpuMesh> meshes_;
  std::vector<Vec4> palette_;
  std::vector<uint8_t> scratch_;
  std::vector<Vertex> splitVertices_;  // the mesh being uploaded, long edges cut
  std::vector<uint16_t> splitIndices_;
};

}  // namespace eng::render
