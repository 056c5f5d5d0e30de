// The renderer's GLSL ES 1.00 programs and their uniform locations: toon-lit
// meshes, sprites (blob shadows and 3D particles) and the SDF UI. Built once
// by Renderer::Init on the GL thread.
#pragma once
#include "engine/render/gl.h"

namespace eng::render {

// Vertex attribute slots, bound before linking; slot 0 is used by every
// program (some drivers insist on attribute 0 being an enabled array).
enum Attrib : GLuint {
  kAttrPos = 0,        // sprites: the corner's u, v in -1..1 and its slot
  kAttrNormal = 1,     // meshes
  kAttrMeshColor = 2,
  kAttrSlot = 3,
  kAttrLocal = 1,      // UI
  kAttrShape = 2,
  kAttrParams = 3,
  kAttrOutline = 4,
};

// Copies of a mesh (or sprite quads) one draw places from its uniform
// palette of four vectors each: with the view-projection matrix, the
// camera's position, the light's direction and the look that is 127 of the
// 128 vertex uniform vectors every GLES 2 device has.
constexpr int kMaxInstances = 30;
constexpr int kInstanceVectors = 4;
// Lit at the corners, the vertex stage also reads the ambient term and the
// light's two scaled colours: one copy fewer keeps it at 126.
constexpr int kMaxInstancesAtCorners = kMaxInstances - 1;

// UI elements one draw places from its palette of three vectors each (two
// rows of the 2D placement on the canvas, with pixels per unit and the fill's
// edge, and the colour): with the canvas's projection 124 of the 128 vertex
// uniform vectors.
constexpr int kUiSlots = 40;
constexpr int kUiSlotVectors = 3;

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, inst = -1, toLight = -1, ambient = -1, diffuse = -1, rim = -1, camPos = -1, style = -1;
  int maxInstances = kMaxInstances;  // copies one draw may place
};
struct SpriteProgram {
  GLuint id = 0;
  GLint viewProj = -1, inst = -1;
};
struct UiProgram {
  GLuint id = 0;
  GLint proj = -1, inst = -1, atlas = -1, field = -1;
  // The same program without glyphs (no atlas read), for draws of shapes alone.
  GLuint shapesId = 0;
  GLint shapesProj = -1, shapesInst = -1;
};

// Compiles and links them all (meshes lit per pixel and lit at their
// corners); false (with the compiler's log on stderr) if any fails.
bool BuildPrograms(MeshProgram& mesh, MeshProgram& meshAtCorners, SpriteProgram& sprite, UiProgram& ui);
void DeletePrograms(MeshProgram& mesh, MeshProgram& meshAtCorners, SpriteProgram& sprite, UiProgram& ui);

}  // namespace eng::render
