// Headless rendering: an OpenGL ES 2 context without any window (EGL's
// surfaceless platform, with a pbuffer display as the fallback) and a
// framebuffer object of a fixed size to draw into and read back. Used by the
// demo, screenshot tools and GL checks; works on llvmpipe with
// LP_NUM_THREADS=0. One thread; the context stays current until Destroy.
// Keep one at a time: Destroy terminates the EGL display they share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

class Offscreen {
 public:
  Offscreen() = default;
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
  ~Offscreen() { Destroy(); }

  // Creates the context, makes it current and binds an RGBA framebuffer
  // with depth for width x height images. With scale > 1 the framebuffer is
  // scale times larger and ReadPixels averages it down (anti-aliasing for
  // screenshots; draw with framebufferWidth/Height and pixelRatio * scale).
  // False (logged) when EGL or the framebuffer fails.
  bool Create(int width, int height, int scale = 1);
  // Replaces the framebuffer with one of a new size; the context (and so a
  // Renderer made in it) stays. False (logged) if the new one is incomplete.
  bool Resize(int width, int height, int scale = 1);
  void Destroy();
  bool ok() const { return fbo_ != 0; }
  int width() const { return width_; }    // of the images ReadPixels returns
  int height() const { return height_; }
  int scale() const { return scale_; }
  int framebufferWidth() const { return width_ * scale_; }
  int framebufferHeight() const { return height_ * scale_; }
  // Re-binds the offscreen framebuffer (the renderer draws into whatever is bound).
  void Bind() const;
  // The image as width x height RGBA bytes, top row first (GL reads bottom
  // row first).
  std::vector<uint8_t> ReadPixels() const;
  const char* rendererName() const;  // GL_RENDERER, for logs

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  bool MakeFramebuffer(int width, int height, int scale);
  void FreeFramebuffer();

  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, scale_ = 1;
};

}  // namespace eng::render
