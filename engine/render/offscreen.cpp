/*
 * Opens an EGL display, makes an ES 2 context current on it and sets up a framebuffer object from
 * a colour texture and a depth renderbuffer. Create builds these in that order, storing each
 * handle as soon as it exists so that Destroy can undo a half-finished start. Resize swaps only
 * the framebuffer and keeps the context. The members hold the image size and the scale; the GL
 * storage is scale times larger each way, and ReadPixels reduces it back to the image size.
 */
#include "engine/render/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/context.h"

#include "engine/render/gl.h"

#ifndef GL_DEPTH_COMPONENT24_OES
// For GL headers without the extension's token; it is used only when the driver lists
// GL_OES_depth24.
#define GL_DEPTH_COMPONENT24_OES 0x81A6
#endif

namespace eng::render {
namespace {

std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", v);
  return buf;
}

// Matches whole words in a space-separated list, since a bare strstr would find EGL_KHR_image
// inside EGL_KHR_image_base. A null list counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

EGLDisplay OpenDisplay(bool* surfaceless) {
  // Without a display this asks for client extensions; an EGL that lacks them returns null, which
  // HasExtension takes as none.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay && HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major, minor;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
      *surfaceless = true;
      return d;
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major, minor;
  if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
    *surfaceless = false;
    return d;
  }
  return EGL_NO_DISPLAY;
}

}  // namespace

bool Offscreen::Create(int width, int height, int scale) {
  // Comes before the size check, so a rejected size leaves nothing open, whereas Resize keeps the
  // old framebuffer when it rejects one.
  Destroy();
  if (width <= 0 || height <= 0 || scale < 1) {
    LogL("render: offscreen size ", width, "x", height, " at scale ", scale, " is not usable");
    return false;
  }
  bool surfaceless = false;
  EGLDisplay dpy = OpenDisplay(&surfaceless);
  if (dpy == EGL_NO_DISPLAY) {
    LogL("render: no EGL display (EGL error ", Hex(eglGetError()), ")");
    return false;
  }
  display_ = dpy;
  eglBindAPI(EGL_OPENGL_ES_API);
  // No depth size is asked for, because depth lives in the framebuffer object's own renderbuffer.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
    LogL("render: no EGL config for OpenGL ES 2 (EGL error ", Hex(eglGetError()), ")");
    Destroy();
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    LogL("render: cannot create an OpenGL ES 2 context (EGL error ", Hex(eglGetError()), ")");
    Destroy();
    return false;
  }
  context_ = ctx;
  EGLSurface surface = EGL_NO_SURFACE;
  // Going without a surface takes both the surfaceless display and the context extension; with
  // either absent a pbuffer is made.
  if (!surfaceless || !HasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    // A tiny pbuffer only to make the context current; drawing goes to the FBO.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
    surface_ = surface;
  }
  if (!eglMakeCurrent(dpy, surface, surface, ctx)) {
    LogL("render: cannot make the offscreen context current (EGL error ", Hex(eglGetError()), ")");
    Destroy();
    return false;
  }

  if (!MakeFramebuffer(width, height, scale)) {
    Destroy();
    return false;
  }
  return true;
}

bool Offscreen::Resize(int width, int height, int scale) {
  if (!context_) return Create(width, height, scale);
  if (width <= 0 || height <= 0 || scale < 1) {
    LogL("render: offscreen size ", width, "x", height, " at scale ", scale, " is not usable");
    return false;
  }
  // Freed before the new one is made, so after a failure ok() is false but the context remains and
  // Resize can be called again.
  FreeFramebuffer();
  return MakeFramebuffer(width, height, scale);
}

bool Offscreen::MakeFramebuffer(int width, int height, int scale) {
  width_ = width;
  height_ = height;
  scale_ = scale;
  // From here the locals are framebuffer pixels while the members keep the image size: 400 x 300
  // at scale 2 allocates 800 x 600.
  width *= scale;
  height *= scale;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Core ES 2 samples textures whose sides are not powers of two only with clamped wrapping and no
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  const char* glExt = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Core ES 2 guarantees only a 16-bit depth format, so 24 bits depend on the extension.
  glRenderbufferStorage(GL_RENDERBUFFER,
                        HasExtension(glExt, "GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16,
                        width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogL("render: offscreen framebuffer ", width, "x", height, " incomplete (", Hex(status), ")");
    FreeFramebuffer();
    return false;
  }
  return true;
}

void Offscreen::FreeFramebuffer() {
  if (context_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
  }
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  scale_ = 1;
}

void Offscreen::Destroy() {
  // GL objects go first, while the context is still there to delete them; then the context is
  // released before it and its surface are destroyed, and the display goes last.
  FreeFramebuffer();
  if (display_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
  display_ = context_ = surface_ = nullptr;
}

void Offscreen::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<uint8_t> Offscreen::ReadPixels() const {
  if (!fbo_) return {};
  const int fbW = framebufferWidth(), fbH = framebufferHeight();
  std::vector<uint8_t> raw(static_cast<size_t>(fbW) * fbH * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows come without padding, which the fbW * 4 stride below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fbW, fbH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // Flip to top row first and average each scale x scale block.
  std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
  const int n = scale_ * scale_;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < scale_; ++sy) {
        const uint8_t* row = raw.data() + (static_cast<size_t>(y) * scale_ + sy) * fbW * 4;
        for (int sx = 0; sx < scale_; ++sx)
          for (int k = 0; k < 4; ++k) sum[k] += row[(x * scale_ + sx) * 4 + k];
      }
      // GL's row 0 is the bottom one: with height 3, y = 0 lands in output row 2.
      uint8_t* out = px.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
      // Adding n / 2 rounds to nearest: at scale 2, a sum of 10 gives 12 / 4 = 3.
      for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
    }
  }
  return px;
}

const char* Offscreen::rendererName() const {
  const GLubyte* s = context_ ? glGetString(GL_RENDERER) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "(none)";
}

}  // namespace eng::render
