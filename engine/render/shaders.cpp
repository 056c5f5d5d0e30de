#include "engine/render/shaders.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/context.h"

namespace eng::render {
namespace {

const char* kFragHeader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// Both stages of both mesh programs start with this: the look, and the
// light's last step, turning the three ramps into a colour. Three bands
// (shadow, half, full) with narrow steps so band edges do not shimmer; the
// rim is a hard band too. The diffuse weight keeps a fully lit face near its
// material colour on top of the ambient term. The light's colour comes
// already scaled: by the diffuse weight per ramp for the frame, by the rim's
// strength for the draw, so a pixel does no more than it must.
const char* kMeshLight = R"(
uniform mediump vec2 u_style;  // toon (1) or smooth (0), unlit (1)
uniform vec3 u_ambient;
uniform vec3 u_diffuse;  // the light's colour times 0.31
uniform vec3 u_rim;      // the light's colour times the rim's strength
vec3 Lit(vec3 rgb, vec3 ramps) {
  vec3 t = clamp(ramps, 0.0, 1.0);
  float d = t.x + t.y;
  return rgb * (u_ambient + u_diffuse * d) + u_rim * (t.z * (0.25 + 0.125 * d));
}
)";

// Each vertex belongs to one of kMaxInstances copies of its mesh in the
// static buffer (a_slot); the copy's placement and tint come from the draw's
// uniform palette: three rows of the affine world matrix and a colour. The
// normal goes through the same matrix: placements are rotations with uniform
// scale.
//
// Lighting is worked out here up to the last step. A toon band is a narrow
// ramp of the light's (or the view's) angle; the ramp before its clamp is a
// straight function of the angle, so it is made per vertex and interpolated
// into v_light, and a pixel only clamps it. That leaves a software
// rasteriser three interpolated values instead of six and no normalising
// per pixel, and a band edge sits where the unnormalised normal puts it: on
// a coarse curve a touch toward the lit side. Smooth shading (not toon)
// interpolates its light and rim per vertex. The pixel stage has no
// branches: llvmpipe runs both sides of one for every pixel, even when the
// condition is a uniform; the vertex stage works out both looks and picks
// one, which costs less than its branch did. Lit at the corners
// (AT_CORNERS), the vertex stage finishes the light as well and a pixel only
// takes its colour; unlit parts are drawn that way too.
const char* kMeshVs = R"(
attribute vec3 a_pos;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec4 a_slot;  // w: the copy, a byte (a_normal's w)
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
uniform vec3 u_toLight;
uniform vec4 u_inst[KMAX * 4];
varying vec4 v_color;
#ifdef AT_CORNERS
vec3 v_light;
#else
varying vec3 v_light;  // the two diffuse ramps and the rim ramp, unclamped
#endif
void main() {
  int i = int(a_slot.w * 255.0 + 0.5) * 4;
  vec4 r0 = u_inst[i], r1 = u_inst[i + 1], r2 = u_inst[i + 2];
  vec4 p = vec4(a_pos, 1.0);
  vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vec3 n = normalize(vec3(dot(r0.xyz, a_normal), dot(r1.xyz, a_normal), dot(r2.xyz, a_normal)));
  float ndl = dot(n, u_toLight), ndv = dot(n, normalize(u_camPos - world));
  // Toon: shadow to half at ndl 0, half to full at 0.44, each over 0.08;
  // the rim where the view meets the surface at under 0.37, over 0.06.
  float edge = 1.0 - max(ndv, 0.0);
  v_light = mix(vec3(ndl, ndl, edge * edge * edge),
                vec3(ndl * 12.5 + 0.5, (ndl - 0.44) * 12.5 + 0.5, (0.37 - ndv) * 16.6667 + 0.5), u_style.x);
  v_color = a_color * u_inst[i + 3];
#ifdef AT_CORNERS
  v_color.rgb = mix(Lit(v_color.rgb, v_light), v_color.rgb, u_style.y);
#endif
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

const char* kMeshFs = R"(
varying vec4 v_color;
#ifdef AT_CORNERS
void main() {
  gl_FragColor = v_color;
}
#else
varying vec3 v_light;
void main() {
  gl_FragColor = vec4(Lit(v_color.rgb, v_light), v_color.a);
}
#endif
)";

// Sprites are instanced the same way: a static buffer of kMaxInstances unit
// quads, each corner's (u, v) and slot; per slot the centre with the radius
// where the fade starts, the right and up half-axes, and the colour.
const char* kSpriteVs = R"(
attribute vec3 a_pos;
uniform mat4 u_viewProj;
uniform vec4 u_inst[KMAX * 4];
varying vec3 v_uv;
varying vec4 v_color;
void main() {
  int i = int(a_pos.z) * 4;
  vec4 c = u_inst[i];
  v_uv = vec3(a_pos.xy, c.w);
  v_color = u_inst[i + 3];
  gl_Position = u_viewProj * vec4(c.xyz + u_inst[i + 1].xyz * a_pos.x + u_inst[i + 2].xyz * a_pos.y, 1.0);
}
)";

const char* kSpriteFs = R"(
varying vec3 v_uv;
varying vec4 v_color;
void main() {
  float a = 1.0 - smoothstep(v_uv.z, 1.0, length(v_uv.xy));
  gl_FragColor = vec4(v_color.rgb, v_color.a * a);
}
)";

// Every UI quad sits in its element's own units; the element's palette entry
// (a_params.z) places it: two rows of the 2D affine map to the canvas, their
// w the element's framebuffer pixels per unit (0: not drawn this frame) and
// the right edge of its fill, then its colour. The edge padding, one unit of
// 1/w wide for the anti-aliasing ramp (or the feather's), follows the
// element's size on screen. A shadow is a ring of quads round the middle
// its shape covers while the shape is opaque there, so those pixels are not
// shaded twice.
const char* kUiVs = R"(
attribute vec2 a_pos;
attribute vec2 a_local;
attribute vec4 a_shape;
attribute vec3 a_params;
attribute vec4 a_outline;
uniform vec4 u_inst[KUI * 3];
uniform mat4 u_proj;
varying vec2 v_local;
varying vec4 v_shape;
varying vec3 v_params;
varying vec4 v_color;
varying vec4 v_outline;
void main() {
  int i = int(a_params.z) * 3;
  vec4 r0 = u_inst[i], r1 = u_inst[i + 1];
  float px = r0.w;
  float kind = a_params.y;
  float outline = a_params.x;
  vec4 color = u_inst[i + 2];
  vec2 local = a_local, p = a_pos;
  float k = px;
  if (kind > 0.5 && kind < 1.5) {
    k = px / a_shape.w;
  } else {
    float aa = 1.0 / px;
    float pad = 2.0 * aa;
    if (a_shape.w > aa) {
      k = 1.0 / a_shape.w;
      pad = a_shape.w * 0.5 + aa;
    }
    vec2 h = a_shape.xy;
    if (kind < 0.5) {
      local = a_local + sign(a_local) * pad;
    } else {
      vec2 outer = h + pad;
      vec2 lo = vec2(0.0), hi = vec2(0.0);
      if (kind > 2.5 && color.a >= 1.0) {
        // Where the shape's distance is below -e its cover is whole.
        float e = 1.0 / k + outline;
        vec2 m = a_shape.z < 0.0 ? h * ((1.0 - e / min(h.x, h.y)) * 0.7071) : h - (a_shape.z + e);
        vec2 l = max(-m - a_pos, -outer);
        vec2 u = min(vec2(min(m.x, r1.w - e), m.y) - a_pos, outer);
        if (l.x < u.x && l.y < u.y) {
          lo = l;
          hi = u;
        }
      }
      local = kind > 2.5 ? mix(lo, hi, step(0.0, a_local)) : a_local * outer;
      color = a_outline;
      outline = 0.0;
    }
    p = local + a_pos;
  }
  v_local = local;
  v_shape = vec4(a_shape.xyz, k);
  v_params = vec3(outline, r1.w, kind > 0.5 && kind < 1.5 ? 1.0 : 0.0);
  v_color = color;
  v_outline = a_outline;
  vec2 canvas = vec2(r0.x * p.x + r0.y * p.y + r0.z, r1.x * p.x + r1.y * p.y + r1.z);
  gl_Position = px > 0.0 ? u_proj * vec4(canvas, 0.0, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// One signed distance d (negative inside, 0 on the outer edge) for shapes
// and glyphs alike; the outline is the band -outline < d < 0. Shapes carry
// the outline inside their rectangle, glyphs grow it outward. Only glyphs
// read the atlas; a software rasteriser pays for that read on every pixel of
// a draw that may have glyphs, so draws of shapes alone use a copy built
// without them.
const char* kUiFs = R"(
uniform sampler2D u_atlas;
uniform vec2 u_field;  // field value on the glyph edge, atlas pixels per unit of field
varying vec2 v_local;
varying vec4 v_shape;  // half size, corner radius (< 0: ellipse), framebuffer px per unit
varying vec3 v_params; // outline width, right edge of the fill, glyph (1) or shape (0)
varying vec4 v_color;
varying vec4 v_outline;
void main() {
  float outline = v_params.x;
  float d;
#ifdef UI_GLYPHS
  if (v_params.z > 0.5) {
    d = (u_field.x - texture2D(u_atlas, v_local).r) * u_field.y - outline;
  } else
#endif
  {
    vec2 h = v_shape.xy;
    float r = v_shape.z;
    if (r < 0.0) {
      d = (length(v_local / h) - 1.0) * min(h.x, h.y);
    } else {
      vec2 q = abs(v_local) - h + r;
      d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    d = max(d, v_local.x - v_params.y);
  }
  float k = v_shape.w;
  float outer = clamp(0.5 - d * k, 0.0, 1.0);
  float inner = clamp(0.5 - (d + outline) * k, 0.0, 1.0);
  float fillA = v_color.a * inner;
  float lineA = v_outline.a * (outer - inner);
  float a = fillA + lineA;
  vec3 rgb = a > 0.0 ? (v_color.rgb * fillA + v_outline.rgb * lineA) / a : v_color.rgb;
  gl_FragColor = vec4(rgb, a);
}
)";

GLuint Compile(GLenum type, const char* body, const char* name, const char* defines, int kmax) {
  std::string src = "#version 100\n#define KMAX " + std::to_string(kmax) + "\n#define KUI " +
                    std::to_string(kUiSlots) + "\n" + defines;
  if (type == GL_FRAGMENT_SHADER) src += kFragHeader;
  src += body;
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogL("render: ", name, type == GL_VERTEX_SHADER ? " vertex" : " fragment", " shader does not compile:\n", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::initializer_list<std::pair<GLuint, const char*>> attribs,
            const char* name, const char* defines = "", int kmax = kMaxInstances) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, defines, kmax), f = Compile(GL_FRAGMENT_SHADER, fs, name, defines, kmax);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  for (auto& [slot, attr] : attribs) glBindAttribLocation(p, slot, attr);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogL("render: ", name, " program does not link:\n", log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

bool BuildPrograms(MeshProgram& mesh, MeshProgram& meshAtCorners, SpriteProgram& sprite, UiProgram& ui) {
  const std::initializer_list<std::pair<GLuint, const char*>> meshAttribs = {
      {kAttrPos, "a_pos"}, {kAttrNormal, "a_normal"}, {kAttrMeshColor, "a_color"}, {kAttrSlot, "a_slot"}};
  const std::string meshVs = std::string(kMeshLight) + kMeshVs, meshFs = std::string(kMeshLight) + kMeshFs;
  mesh.id = Link(meshVs.c_str(), meshFs.c_str(), meshAttribs, "mesh");
  meshAtCorners.id = Link(meshVs.c_str(), meshFs.c_str(), meshAttribs, "mesh lit at corners", "#define AT_CORNERS\n",
                          kMaxInstancesAtCorners);
  meshAtCorners.maxInstances = kMaxInstancesAtCorners;
  sprite.id = Link(kSpriteVs, kSpriteFs, {{kAttrPos, "a_pos"}}, "sprite");
  const std::initializer_list<std::pair<GLuint, const char*>> uiAttribs = {{kAttrPos, "a_pos"},
                                                                         {kAttrLocal, "a_local"},
                                                                         {kAttrShape, "a_shape"},
                                                                         {kAttrParams, "a_params"},
                                                                         {kAttrOutline, "a_outline"}};
  ui.id = Link(kUiVs, kUiFs, uiAttribs, "ui", "#define UI_GLYPHS\n");
  ui.shapesId = Link(kUiVs, kUiFs, uiAttribs, "ui shapes");
  if (!mesh.id || !meshAtCorners.id || !sprite.id || !ui.id || !ui.shapesId) return false;

  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  for (MeshProgram* m : {&mesh, &meshAtCorners}) {
    m->viewProj = u(m->id, "u_viewProj");
    m->inst = u(m->id, "u_inst");
    m->toLight = u(m->id, "u_toLight");
    m->ambient = u(m->id, "u_ambient");
    m->diffuse = u(m->id, "u_diffuse");
    m->rim = u(m->id, "u_rim");
    m->camPos = u(m->id, "u_camPos");
    m->style = u(m->id, "u_style");
  }
  sprite.viewProj = u(sprite.id, "u_viewProj");
  sprite.inst = u(sprite.id, "u_inst");
  ui.inst = u(ui.id, "u_inst");
  ui.proj = u(ui.id, "u_proj");
  ui.atlas = u(ui.id, "u_atlas");
  ui.field = u(ui.id, "u_field");
  ui.shapesInst = u(ui.shapesId, "u_inst");
  ui.shapesProj = u(ui.shapesId, "u_proj");
  return true;
}

void DeletePrograms(MeshProgram& mesh, MeshProgram& meshAtCorners, SpriteProgram& sprite, UiProgram& ui) {
  for (GLuint* p : {&mesh.id, &meshAtCorners.id, &sprite.id, &ui.id, &ui.shapesId}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
}

}  // namespace eng::render
