#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_batcher.h"
#include "engine/render/particles.h"
#include "engine/render/shaders.h"
#include "engine/render/ui_batch.h"
#include "engine/render_data.h"
#include "engine/ui.h"

namespace eng::render {
namespace {

constexpr float kShadowLiftM = 0.01f;  // above the floor, so the floor never wins the depth test
constexpr Color kShadowColor{0.04f, 0.03f, 0.08f, 0.34f};
constexpr float kShadowCore = 0.25f;   // fraction of the radius at full darkness
constexpr Color kNoCameraBackground{0.1f, 0.1f, 0.12f, 1.f};
constexpr size_t kUiMinCapacity = 4096;  // vertices of a canvas's buffer (192 KB)
constexpr Color kBarShade{0.08f, 0.05f, 0.04f, 0.45f};  // at the window's edge
constexpr uint64_t kBarShadeLayer = ~uint64_t{0};      // no canvas has this id
constexpr int kDrawBudget = 99;  // draw calls a frame may take: fewer than 100
// A run of shapes is drawn apart from the glyphs around it (one more draw
// call, without the atlas read) when it covers at least this many pixels.
constexpr float kSplitMinPixels = 8000.f;

// Frustum planes (inward, normalised) of a GL clip-space matrix.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& clip) {
    auto row = [&](int r) { return Vec4(clip[0][r], clip[1][r], clip[2][r], clip[3][r]); };
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        Vec4 p = row(3) + (side ? -1.f : 1.f) * row(axis);
        planes[axis * 2 + side] = p / glm::length(Vec3(p));
      }
  }
  bool Outside(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
    return false;
  }
};

// The one place our left-handed world (camera looking along its +Z, Y up)
// meets GL's clip space: the LH projection maps +Z into the screen, so
// clockwise stays clockwise and GL_CW front faces match the meshes.
Mat4 ClipFromWorld(const Mat4& cameraWorld, float fovDeg, float aspect, float nearM, float farM) {
  Mat4 rigid(1.f);
  for (int c = 0; c < 3; ++c) rigid[c] = Vec4(glm::normalize(Vec3(cameraWorld[c])), 0.f);
  rigid[3] = cameraWorld[3];
  return glm::perspectiveLH_NO(glm::radians(fovDeg), aspect, nearM, farM) * glm::affineInverse(rigid);
}

Vec3 Column(const Mat4& m, int c) { return Vec3(m[c]); }

}  // namespace

struct Renderer::Impl {
  bool programsOk = false;
  MeshProgram meshProg, cornerProg;  // lit per pixel, lit at the corners
  SpriteProgram spriteProg;
  UiProgram uiProg;
  FontAtlas font;
  GLuint atlasTex = 0;
  GLuint quadIbo = 0;    // 0,1,2, 0,2,3 per quad, for every quad list
  GLuint spriteVbo = 0;  // kMaxInstances unit quads, each corner's u, v and slot
  // Each canvas's UI quads in a static buffer of its own, sent again only
  // where an element's look changed; UI particles are placed on uiDotVbo's
  // unit dots.
  struct UiLayer {
    uint64_t canvasId = 0;
    GLuint vbo = 0;
    size_t capacity = 0;  // vertices the buffer has room for
    bool used = false;    // drawn this frame
    UiBatch batch;
  };
  std::vector<UiLayer> uiLayers;
  GLuint uiDotVbo = 0;
  MeshBatcher meshes;
  FrameStats stats;
  int drawBudget = kDrawBudget;
  uint32_t enabledAttribs = 0;

  // Collected per frame.
  struct Shadow {
    Vec3 pos;
    float radius;
  };
  struct Burst {
    const ParticleBurst* burst;
    Vec3 origin;
  };
  struct CanvasRef {
    const Object* obj;
    const Canvas* canvas;
    Mat4 world;
  };
  struct Part {
    const MeshPtr* mesh;
    const Material* material;
    Mat4 world;
  };
  std::vector<Part> parts;
  std::vector<MeshItem> items;
  std::vector<Shadow> shadows;
  std::vector<Burst> bursts;
  std::vector<CanvasRef> canvases;
  std::vector<Vec4> sprites;  // kInstanceVectors per sprite, as the sprite program reads them
  bool haveLight = false;
  Vec3 toLight{0.f, 1.f, 0.f};
  Color lightColor{1.f}, ambient{0.45f, 0.45f, 0.5f, 1.f};
  std::unordered_set<uint64_t> warned;

  // Only objects that were made are deleted: a Renderer that never ran Init
  // makes no GL call, so it may die without a context.
  ~Impl() {
    meshes.Release();
    DeletePrograms(meshProg, cornerProg, spriteProg, uiProg);
    if (quadIbo) glDeleteBuffers(1, &quadIbo);
    if (spriteVbo) glDeleteBuffers(1, &spriteVbo);
    for (UiLayer& l : uiLayers)
      if (l.vbo) glDeleteBuffers(1, &l.vbo);
    if (uiDotVbo) glDeleteBuffers(1, &uiDotVbo);
    if (atlasTex) glDeleteTextures(1, &atlasTex);
  }

  void Attribs(uint32_t mask) {
    for (GLuint i = 0; i < 8; ++i) {
      bool want = mask & (1u << i), have = enabledAttribs & (1u << i);
      if (want && !have) glEnableVertexAttribArray(i);
      if (!want && have) glDisableVertexAttribArray(i);
    }
    enabledAttribs = mask;
  }

  void WarnOnce(const Object* o, const char* what) {
    if (warned.insert(o->id()).second) LogL("render: '", o->name, "' ", what);
  }

  // Objects made since the last preload: their hidden parts (face variants,
  // hairstyles, someone waiting off stage) get their buffers now.
  uint64_t preloadedUpTo = 0;
  bool newObjects = false;
  void Preload(const Object* o) {
    preloadedUpTo = std::max(preloadedUpTo, o->id());
    for (auto& c : o->components())
      if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get()); mr && mr->mesh) meshes.Preload(mr->mesh, &stats);
    for (auto& child : o->children()) Preload(child.get());
  }

  void Gather(const Object* o, const Mat4& parentWorld) {
    if (!o->activeSelf()) return;
    if (o->id() > preloadedUpTo) newObjects = true;
    Mat4 world = parentWorld * o->transform.localMatrix();
    if (auto* canvas = o->GetComponent<Canvas>()) {
      canvases.push_back({o, canvas, world});
      return;
    }
    for (auto& c : o->components()) {
      if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
        if (!mr->mesh)
          WarnOnce(o, "has a MeshRenderer without a mesh; not drawn");
        else if (!mr->material)
          WarnOnce(o, "has a MeshRenderer without a material; not drawn");
        else
          parts.push_back({&mr->mesh, mr->material.get(), world});
      } else if (auto* bs = dynamic_cast<const BlobShadow*>(c.get())) {
        float scale = 0.5f * (glm::length(Column(world, 0)) + glm::length(Column(world, 2)));
        shadows.push_back({Column(world, 3), bs->radius * scale});
        shadows.back().pos.y = bs->floorY;
      } else if (auto* pb = dynamic_cast<const ParticleBurst*>(c.get())) {
        if (pb->playing()) bursts.push_back({pb, Column(world, 3)});
      } else if (auto* light = dynamic_cast<const Light*>(c.get())) {
        if (!haveLight) {
          haveLight = true;
          Vec3 travel = Column(world, 2);
          toLight = glm::length(travel) > 0.f ? -glm::normalize(travel) : Vec3{0.f, 1.f, 0.f};
          lightColor = light->color;
          ambient = light->ambient;
        }
      }
    }
    for (auto& child : o->children()) Gather(child.get(), world);
  }

  void DrawQuads(size_t quads, int* drawCalls) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++*drawCalls;
  }

  void FlushSprites(const Mat4& viewProj) {
    if (sprites.empty()) return;
    glUseProgram(spriteProg.id);
    glUniformMatrix4fv(spriteProg.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    Attribs(1u << kAttrPos);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glVertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    const size_t perDraw = size_t{kMaxInstances} * kInstanceVectors;
    for (size_t first = 0; first < sprites.size(); first += perDraw) {
      size_t n = std::min(sprites.size() - first, perDraw);
      glUniform4fv(spriteProg.inst, static_cast<GLsizei>(n), &sprites[first].x);
      DrawQuads(n / kInstanceVectors, &stats.drawCalls);
    }
    stats.sprites += static_cast<int>(sprites.size() / kInstanceVectors);
    sprites.clear();
  }

  void Sprite(Vec3 centre, Vec3 right, Vec3 up, float fadeFrom, Color c) {
    sprites.insert(sprites.end(), {Vec4(centre, fadeFrom), Vec4(right, 0.f), Vec4(up, 0.f), c});
  }

  // The frame's parts inside the camera's view, each at the level of detail
  // its size on screen (in logical pixels, so every device draws the same)
  // asks for.
  void Cull(const Mat4& viewProj, Vec3 camPos, Vec3 camFwd, float focalPx, float nearM) {
    items.clear();
    const Frustum frustum(viewProj);
    for (const Part& p : parts) {
      const Mesh& mesh = **p.mesh;
      const float scale = std::max({glm::length(Column(p.world, 0)), glm::length(Column(p.world, 1)),
                                    glm::length(Column(p.world, 2))});
      const Vec3 centre = Vec3(p.world * Vec4(mesh.boundsCentre(), 1.f));
      const float radius = mesh.boundsRadius() * scale;
      if (frustum.Outside(centre, radius)) {
        ++stats.culled;
        continue;
      }
      const float depth = std::max(glm::dot(centre - camPos, camFwd), nearM);
      const float radiusPx = radius * focalPx / depth;
      const MeshPtr* chosen = p.mesh;
      while ((*chosen)->coarse && radiusPx < (*chosen)->coarseBelowPx) chosen = &(*chosen)->coarse;
      if (chosen != p.mesh) ++stats.coarse;
      items.push_back({p.mesh, chosen, p.material, p.world, depth, radius});
    }
  }

  void DrawScene(const Object* camObj, const Camera& cam, const Viewport& vp) {
    Mat4 camWorld = camObj->transform.worldMatrix();
    float fov = std::clamp(cam.fieldOfView, 1.f, 179.f);
    float nearM = std::max(cam.nearPlane, 1e-3f);
    float farM = std::max(cam.farPlane, nearM * 2.f);
    if (fov != cam.fieldOfView || nearM != cam.nearPlane || farM != cam.farPlane)
      WarnOnce(camObj, "camera has an unusable field of view or clip range (clamped)");
    // The game area's lens, drawn over the whole framebuffer: the area keeps
    // its pixels and the bars beside it show more of the room.
    Mat4 viewProj =
        AreaToFramebufferClip(vp) * ClipFromWorld(camWorld, fov, static_cast<float>(vp.w) / vp.h, nearM, farM);
    Vec3 camPos = Column(camWorld, 3);
    Vec3 camRight = glm::normalize(Column(camWorld, 0)), camUp = glm::normalize(Column(camWorld, 1)),
         camFwd = glm::normalize(Column(camWorld, 2));
    if (!haveLight) toLight = glm::normalize(Vec3{-0.35f, 0.8f, -0.5f});

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    for (const MeshProgram* p : {&cornerProg, &meshProg}) {
      glUseProgram(p->id);
      glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv(p->toLight, 1, glm::value_ptr(toLight));
      glUniform3f(p->ambient, ambient.x, ambient.y, ambient.z);
      glUniform3f(p->diffuse, 0.31f * lightColor.x, 0.31f * lightColor.y, 0.31f * lightColor.z);
      glUniform3fv(p->camPos, 1, glm::value_ptr(camPos));
    }
    const uint32_t meshAttribs = (1u << kAttrPos) | (1u << kAttrNormal) | (1u << kAttrMeshColor) | (1u << kAttrSlot);
    Attribs(meshAttribs);
    Cull(viewProj, camPos, camFwd, 0.5f * (vp.h / vp.pixelRatio) / std::tan(glm::radians(fov) * 0.5f), nearM);
    meshes.Prepare(items, &stats);
    meshes.Draw(meshProg, cornerProg, Vec3(lightColor), false, &stats);

    // Everything after the opaque pass blends and leaves depth alone.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    glDisable(GL_CULL_FACE);
    for (const Shadow& s : shadows) {
      if (s.radius <= 0.f) continue;
      Sprite(s.pos + Vec3{0.f, kShadowLiftM, 0.f}, {s.radius, 0.f, 0.f}, {0.f, 0.f, s.radius}, kShadowCore,
             kShadowColor);
    }
    FlushSprites(viewProj);

    glEnable(GL_CULL_FACE);
    glUseProgram(meshProg.id);
    Attribs(meshAttribs);
    meshes.Draw(meshProg, cornerProg, Vec3(lightColor), true, &stats);
    glDisable(GL_CULL_FACE);

    // Billboards: a hard-edged disc with about a pixel and a half of fade.
    float focalPx = 0.5f * vp.h / std::tan(glm::radians(fov) * 0.5f);
    for (const Burst& b : bursts) {
      Particle p;
      for (int i = 0; i < b.burst->count; ++i) {
        if (!EvaluateParticle(*b.burst, i, false, &p)) continue;
        Vec3 centre = b.origin + p.offset;
        float depth = glm::dot(centre - camPos, camFwd);
        if (depth <= nearM) continue;
        float radiusPx = 0.5f * p.size * focalPx / depth;
        float fadeFrom = std::clamp(1.f - 1.5f / std::max(radiusPx, 1e-3f), 0.f, 0.95f);
        Sprite(centre, camRight * (0.5f * p.size), camUp * (0.5f * p.size), fadeFrom, p.color);
      }
    }
    FlushSprites(viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    stats.meshParts = static_cast<int>(items.size());
  }

  void BindUiVertices(GLuint vbo, size_t firstVertex) {
    auto at = [&](size_t off) { return reinterpret_cast<const void*>(firstVertex * sizeof(UiVertex) + off); };
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glVertexAttribPointer(kAttrPos, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, pos)));
    glVertexAttribPointer(kAttrLocal, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, local)));
    glVertexAttribPointer(kAttrShape, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, shape)));
    glVertexAttribPointer(kAttrParams, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, params)));
    glVertexAttribPointer(kAttrOutline, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          at(offsetof(UiVertex, outline)));
  }

  void CountUiUpload(size_t vertices) {
    stats.uploadBytes += vertices * sizeof(UiVertex);
    stats.uiUploadBytes += vertices * sizeof(UiVertex);
  }

  // Sends what changed of a layer's quads, then draws them in order (a draw
  // per palette, and per 16-bit index range), so later still lands on top.
  // Runs of shapes split off from the glyphs of their palette while
  // `headroom` draw calls are left and the split pays; the rest draw merged.
  void FlushUi(UiLayer& l, int* headroom) {
    const UiBatch& b = l.batch;
    const std::vector<UiVertex>& v = b.vertices();
    if (v.size() > l.capacity) {
      if (!l.vbo) glGenBuffers(1, &l.vbo);
      l.capacity = std::max(v.size() * 2, kUiMinCapacity);  // room for panels yet to open
      glBindBuffer(GL_ARRAY_BUFFER, l.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.capacity * sizeof(UiVertex)), nullptr, GL_STATIC_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data());
      CountUiUpload(v.size());
    } else {
      for (const UiRange& r : b.dirty()) {
        glBindBuffer(GL_ARRAY_BUFFER, l.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(r.begin * sizeof(UiVertex)),
                        static_cast<GLsizeiptr>((r.end - r.begin) * sizeof(UiVertex)), &v[r.begin]);
        CountUiUpload(r.end - r.begin);
      }
    }
    const std::vector<UiDraw>& draws = b.draws();
    SplitUiDraws(draws, headroom);
    GLuint program = 0;
    for (size_t i = 0; i < draws.size();) {
      // Up to the next cut: one draw of the pieces between.
      UiDraw d = draws[i];
      while (++i < draws.size() && !uiCut[i]) {
        d.glyphs = d.glyphs || draws[i].glyphs;
        d.quads = (draws[i].firstVertex - d.firstVertex) / 4 + draws[i].quads;
        d.slots = draws[i].slots;
      }
      const GLuint want = d.glyphs ? uiProg.id : uiProg.shapesId;
      if (want != program) glUseProgram(program = want);
      glUniform4fv(d.glyphs ? uiProg.inst : uiProg.shapesInst, static_cast<GLsizei>(d.slots * kUiSlotVectors),
                   &b.palette()[d.firstSlot * kUiSlotVectors].x);
      for (size_t q = 0; q < d.quads; q += kMaxQuadsPerDraw) {
        BindUiVertices(d.dots ? uiDotVbo : l.vbo, d.firstVertex + q * 4);
        DrawQuads(std::min(d.quads - q, size_t{kMaxQuadsPerDraw}), &stats.drawCalls);
        ++stats.uiDrawCalls;
      }
    }
    stats.uiQuads += static_cast<int>(b.quadsShown());
  }

  // Where a layer's draws are cut (uiCut[i]: draw i starts a draw call of
  // its own, not drawn with the one before): at every palette's start, and
  // round the runs of shapes worth it, the biggest first, while `headroom`
  // lasts.
  std::vector<char> uiCut;
  std::vector<size_t> uiRuns;
  void SplitUiDraws(const std::vector<UiDraw>& draws, int* headroom) {
    uiCut.assign(draws.size(), 0);
    uiRuns.clear();
    for (size_t i = 0; i < draws.size(); ++i) {
      uiCut[i] = !draws[i].joined;
      const bool inPalette = draws[i].joined || (i + 1 < draws.size() && draws[i + 1].joined);
      if (inPalette && !draws[i].glyphs && draws[i].shapePixels >= kSplitMinPixels) uiRuns.push_back(i);
    }
    if (!headroom) return;
    std::sort(uiRuns.begin(), uiRuns.end(),
              [&](size_t a, size_t b) { return draws[a].shapePixels > draws[b].shapePixels; });
    for (size_t i : uiRuns) {
      const bool after = i + 1 < draws.size() && !uiCut[i + 1];
      const int cost = int{!uiCut[i]} + int{after};
      if (cost > *headroom) continue;
      uiCut[i] = 1;
      if (after) uiCut[i + 1] = 1;
      *headroom -= cost;
    }
  }

  // Draw calls a layer takes with no run split off.
  static int MergedUiDraws(const UiBatch& b) {
    int n = 0;
    for (const UiDraw& d : b.draws()) n += !d.joined;
    return n;
  }

  // Inactive subtrees too, hidden: their quads are made once, before they
  // first show, and showing or hiding them sends nothing.
  void VisitUi(UiBatch& ui, const Object* o, const Mat4& world, bool shown) {
    for (auto& c : o->components()) {
      if (auto* img = dynamic_cast<const Image*>(c.get()))
        ui.AddImage(world, *img, shown);
      else if (auto* text = dynamic_cast<const Text*>(c.get()))
        ui.AddText(world, *text, font, shown);
      else if (auto* pb = dynamic_cast<const ParticleBurst*>(c.get()))
        ui.AddParticles(world, *pb, shown);
    }
    for (auto& child : o->children())
      VisitUi(ui, child.get(), world * child->transform.localMatrix(), shown && child->activeSelf());
  }

  UiLayer& Layer(uint64_t canvasId) {
    auto it = std::find_if(uiLayers.begin(), uiLayers.end(), [&](const UiLayer& l) { return l.canvasId == canvasId; });
    UiLayer& l = it != uiLayers.end() ? *it : uiLayers.emplace_back();
    l.canvasId = canvasId;
    l.used = true;
    return l;
  }

  // The program and state every screen-space layer draws with.
  void UseUiProgram() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProg.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glUniform1i(uiProg.atlas, 0);
    glUniform2f(uiProg.field, FontAtlas::kOnEdge / 255.f, 255.f / FontAtlas::kPerPx);
    Attribs((1u << kAttrPos) | (1u << kAttrLocal) | (1u << kAttrShape) | (1u << kAttrParams) | (1u << kAttrOutline));
  }

  // Both UI programs draw in canvas units of `size`.
  void UiProjection(Vec2 size) {
    const Mat4 proj = glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f);
    glUseProgram(uiProg.shapesId);
    glUniformMatrix4fv(uiProg.shapesProj, 1, GL_FALSE, glm::value_ptr(proj));
    glUseProgram(uiProg.id);
    glUniformMatrix4fv(uiProg.proj, 1, GL_FALSE, glm::value_ptr(proj));
  }

  // Every canvas is collected first, so the draw calls left in the budget
  // (the bars' layer kept aside) can go to the runs of shapes worth a draw
  // of their own.
  std::vector<size_t> uiDrawn;  // of uiLayers
  void DrawUi(const Viewport& vp) {
    if (canvases.empty()) return;
    uiDrawn.clear();
    int headroom = drawBudget - stats.drawCalls - (vp.fillsFramebuffer() ? 0 : 2);
    for (const CanvasRef& c : canvases) {
      Vec2 size = c.canvas->size;
      if (size.x <= 0.f || size.y <= 0.f) {
        WarnOnce(c.obj, "is a Canvas of zero size; not drawn");
        continue;
      }
      UiLayer& l = Layer(c.obj->id());
      l.batch.Begin(size, static_cast<float>(vp.w) / size.x);
      VisitUi(l.batch, c.obj, c.world, true);
      l.batch.End();
      uiDrawn.push_back(static_cast<size_t>(&l - uiLayers.data()));
      headroom -= MergedUiDraws(l.batch);
    }
    UseUiProgram();
    for (size_t i : uiDrawn) {
      UiProjection(uiLayers[i].batch.canvas());
      FlushUi(uiLayers[i], &headroom);
    }
  }

  // The game area's edges: left, right, bottom, top.
  enum Edge { kLeftEdge, kRightEdge, kBottomEdge, kTopEdge, kEdges };
  using EdgeTints = std::vector<Color>[kEdges];

  // A HUD tint that spans a whole edge of the game area and reaches past it
  // (a wrong-verdict fade, the dim behind a panel) is meant for the whole
  // screen: it carries on across the bar beside that edge in the colour it
  // has on the edge, so it reads as the window's, not a column's.
  static void CollectEdgeTints(const Object* o, const Mat4& world, Vec2 canvas, EdgeTints& tints) {
    for (auto& c : o->components()) {
      auto* img = dynamic_cast<const Image*>(c.get());
      if (!img || img->shape != Shape::Rect || img->color.a <= 0.f) continue;
      const Vec2 half = 0.5f * img->size * Vec2(glm::length(Column(world, 0)), glm::length(Column(world, 1)));
      const Vec2 lo = Vec2(world[3]) - half, hi = Vec2(world[3]) + half;
      const bool spansX = lo.x <= 0.f && hi.x >= canvas.x, spansY = lo.y <= 0.f && hi.y >= canvas.y;
      // How far inside the shape each edge lies; the feather ramps across
      // its outline, so that depth gives the tint's cover on the edge.
      const float depth[kEdges] = {std::min(-lo.x, hi.x), std::min(canvas.x - lo.x, hi.x - canvas.x),
                                   std::min(-lo.y, hi.y), std::min(canvas.y - lo.y, hi.y - canvas.y)};
      for (int e = 0; e < kEdges; ++e) {
        if (depth[e] < 0.f || !(e < kBottomEdge ? spansY : spansX)) continue;
        const float cover = img->feather > 0.f ? std::clamp(0.5f + depth[e] / img->feather, 0.f, 1.f) : 1.f;
        if (cover > 0.f) tints[e].push_back(Color(Vec3(img->color), img->color.a * cover));
      }
    }
    for (auto& child : o->children())
      if (child->activeSelf()) CollectEdgeTints(child.get(), world * child->transform.localMatrix(), canvas, tints);
  }

  // The room beside the game area darkens toward the window's edges, so the
  // bars frame the play area rather than compete with it; the HUD's
  // screen-wide tints lie over it. A layer of its own in framebuffer pixels,
  // after the HUD (the two never overlap).
  void ShadeBars(const Viewport& vp) {
    if (vp.fillsFramebuffer()) return;
    const Vec2 fb(static_cast<float>(vp.fbWidth), static_cast<float>(vp.fbHeight));
    const float left = static_cast<float>(vp.x), right = fb.x - static_cast<float>(vp.x + vp.w);
    const float bottom = static_cast<float>(vp.y), top = fb.y - static_cast<float>(vp.y + vp.h);
    UiLayer& l = Layer(kBarShadeLayer);
    l.batch.Begin(fb, 1.f);
    Image shade;
    shade.shape = Shape::Rect;
    shade.color = kBarShade;
    // A band whose inner edge ramps from clear at the game area to full at
    // the window's edge, across the bar's width e; its other edges lie far
    // enough off screen that their ramps never show.
    auto band = [&](float e, Vec2 lo, Vec2 hi) {
      if (e < 1.f) return;
      shade.size = hi - lo;
      shade.feather = e;
      l.batch.AddImage(glm::translate(Mat4(1.f), Vec3((lo + hi) * 0.5f, 0.f)), shade);
    };
    band(left, {-2.f * left, -left}, {0.5f * left, fb.y + left});
    band(right, {fb.x - 0.5f * right, -right}, {fb.x + 2.f * right, fb.y + right});
    band(bottom, {-bottom, -2.f * bottom}, {fb.x + bottom, 0.5f * bottom});
    band(top, {-top, fb.y - 0.5f * top}, {fb.x + top, fb.y + 2.f * top});
    EdgeTints tints;
    for (const CanvasRef& c : canvases) CollectEdgeTints(c.obj, c.world, c.canvas->size, tints);
    // Each bar whole, in the order the HUD draws its tints; the corners of a
    // window bigger both ways belong to the side bars.
    const float areaTop = static_cast<float>(vp.y + vp.h);
    const Vec2 bars[kEdges][2] = {{{0.f, 0.f}, {left, fb.y}},
                                  {{fb.x - right, 0.f}, {fb.x, fb.y}},
                                  {{left, 0.f}, {fb.x - right, bottom}},
                                  {{left, areaTop}, {fb.x - right, fb.y}}};
    for (int e = 0; e < kEdges; ++e) {
      const Vec2 lo = bars[e][0], hi = bars[e][1];
      if (hi.x - lo.x < 1.f || hi.y - lo.y < 1.f) continue;
      for (const Color& tint : tints[e]) {
        shade.color = tint;
        shade.feather = 0.f;
        shade.size = hi - lo;
        l.batch.AddImage(glm::translate(Mat4(1.f), Vec3((lo + hi) * 0.5f, 0.f)), shade);
      }
    }
    l.batch.End();
    UseUiProgram();
    UiProjection(fb);
    FlushUi(l, nullptr);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

int Renderer::drawCalls() const { return impl_->stats.drawCalls; }
void Renderer::SetDrawBudget(int calls) { impl_->drawBudget = calls; }
const FrameStats& Renderer::stats() const { return impl_->stats; }

bool Renderer::Init(const std::string& fontPath) {
  impl_ = std::make_unique<Impl>();  // a second Init starts over cleanly
  Impl& r = *impl_;
  r.programsOk = BuildPrograms(r.meshProg, r.cornerProg, r.spriteProg, r.uiProg);

  std::vector<uint16_t> idx;
  idx.reserve(kMaxQuadsPerDraw * 6);
  for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
    auto b = static_cast<uint16_t>(q * 4);
    idx.insert(idx.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                           static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
  }
  glGenBuffers(1, &r.quadIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
               GL_STATIC_DRAW);
  std::vector<Vec3> corners;
  const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
  for (int q = 0; q < kMaxInstances; ++q)
    for (int k = 0; k < 4; ++k) corners.push_back({su[k], sv[k], static_cast<float>(q)});
  glGenBuffers(1, &r.spriteVbo);
  glBindBuffer(GL_ARRAY_BUFFER, r.spriteVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec3)), corners.data(),
               GL_STATIC_DRAW);
  const std::vector<UiVertex> dots = DotVertices();
  glGenBuffers(1, &r.uiDotVbo);
  glBindBuffer(GL_ARRAY_BUFFER, r.uiDotVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dots.size() * sizeof(UiVertex)), dots.data(), GL_STATIC_DRAW);

  bool fontOk = r.font.Open(fontPath);
  // Without a font the atlas is one empty texel: glyphs never get made, and
  // the shapes' texture reads stay defined.
  static const uint8_t kEmpty = 0;
  glGenTextures(1, &r.atlasTex);
  glBindTexture(GL_TEXTURE_2D, r.atlasTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, fontOk ? r.font.width : 1, fontOk ? r.font.height : 1, 0,
               GL_LUMINANCE, GL_UNSIGNED_BYTE, fontOk ? r.font.pixels.data() : &kEmpty);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  std::vector<uint8_t>().swap(r.font.pixels);  // the GPU has them now

  return r.programsOk && fontOk;
}

void Renderer::Draw(const eng::Context& ctx, const Viewport& vp) {
  Impl& r = *impl_;
  r.stats = {};
  if (vp.fbWidth <= 0 || vp.fbHeight <= 0) return;

  // Black everywhere if nothing can draw; otherwise the scene fills the
  // whole framebuffer, bars beside the game area included.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, vp.fbWidth, vp.fbHeight);
  glDepthMask(GL_TRUE);
  if (!r.programsOk || vp.empty()) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  r.parts.clear();
  r.items.clear();
  for (Impl::UiLayer& l : r.uiLayers) l.used = false;
  r.shadows.clear();
  r.bursts.clear();
  r.canvases.clear();
  r.haveLight = false;
  r.lightColor = Color{1.f};
  r.ambient = Color{0.45f, 0.45f, 0.5f, 1.f};
  r.newObjects = false;
  for (auto& root : ctx.scene.roots()) r.Gather(root.get(), Mat4(1.f));
  if (r.newObjects)
    for (auto& root : ctx.scene.roots()) r.Preload(root.get());

  const Object* camObj = ctx.mainCamera;
  const Camera* cam = camObj && camObj->activeInHierarchy() ? camObj->GetComponent<Camera>() : nullptr;
  Color bg = cam ? cam->background : kNoCameraBackground;

  // Someone else (a screenshot tool, the page) may have touched GL since the
  // last frame: start from known vertex arrays.
  for (GLuint i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
  r.enabledAttribs = 0;

  glClearColor(bg.x, bg.y, bg.z, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cam) r.DrawScene(camObj, *cam, vp);

  // The HUD lives in the game area only.
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glScissor(vp.x, vp.y, vp.w, vp.h);
  glEnable(GL_SCISSOR_TEST);
  r.DrawUi(vp);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, vp.fbWidth, vp.fbHeight);
  r.ShadeBars(vp);
  r.meshes.EndFrame();
  // The quads of canvases not drawn this frame are let go.
  for (auto it = r.uiLayers.begin(); it != r.uiLayers.end();) {
    if (it->used) {
      ++it;
      continue;
    }
    if (it->vbo) glDeleteBuffers(1, &it->vbo);
    it = r.uiLayers.erase(it);
  }

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace eng::render
