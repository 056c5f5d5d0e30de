// The GLES2 renderer: draws one frame of a context's scene into the bound
// framebuffer. It reads objects, transforms, meshes, materials, lights,
// shadows, particles and UI elements and never changes any of them.
//
// Per frame: clear (black outside the game area), the 3D scene from
// ctx.mainCamera (toon-lit meshes, blob shadows, particles), then every
// Canvas in hierarchy order with its Images, Texts and particles in
// hierarchy order (later on top).
//
// GL thread only. Init and Draw need a current OpenGL ES 2 (or WebGL 1)
// context; destroy the Renderer while that context is still current. After
// a lost context, destroy the Renderer and make a new one.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/context.h"
#include "engine/render/viewport.h"

namespace eng::render {

struct FrameStats {
  int drawCalls = 0;      // glDrawElements/glDrawArrays calls
  int meshParts = 0;      // MeshRenderers drawn (after culling)
  int culled = 0;         // MeshRenderers outside the camera's view
  int coarse = 0;         // of the drawn ones, at a coarser level of detail
  int triangles = 0;      // of the meshes drawn
  int vertices = 0;
  size_t uploadBytes = 0; // vertex and index data sent to the GPU this frame
  size_t uiUploadBytes = 0;  // of which UI quads (sent again only when an element's look changes)
  int uiDrawCalls = 0;    // of drawCalls, the UI's
  int uiQuads = 0;        // image, glyph and UI particle quads shown
  int sprites = 0;        // blob shadows and 3D particles
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and loads the glyph atlas (baked by tools/bake_font)
  // or builds it from a TrueType file.
  // False (logged) if anything failed; without a font everything but text
  // still draws, without shaders nothing does.
  bool Init(const std::string& fontPath);
  void Draw(const eng::Context& ctx, const Viewport& vp);
  int drawCalls() const;  // of the last Draw
  // Draw calls a frame may take (99 unless set, after Init): the HUD spends
  // what the scene leaves on drawing its big shapes apart from its glyphs.
  // Frames that need more still draw whole.
  void SetDrawBudget(int calls);
  const FrameStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
