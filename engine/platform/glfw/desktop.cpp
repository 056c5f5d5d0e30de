#include "engine/platform/glfw/desktop.h"

#define GLFW_INCLUDE_ES2
#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/glfw/context_hints.h"
#include "engine/platform/input_map.h"
#include "engine/render/msaa.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"

namespace eng::glfw {

namespace {

struct Window {
  App* app = nullptr;
  GLFWwindow* win = nullptr;
  Vec2 cursor{0.f};  // window coordinates, kept from the cursor callback
  bool pressed = false;
  render::Viewport vp;
  int fbW = -1, fbH = -1;  // framebuffer size the layout was made for

  Vec2 Logical(bool clamp) const {
    int w = 0, h = 0;
    glfwGetWindowSize(win, &w, &h);
    return platform::WindowToLogical(cursor, Vec2(w, h), vp, clamp);
  }
};

Window* From(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

void OnCursor(GLFWwindow* w, double x, double y) {
  Window* s = From(w);
  s->cursor = Vec2(static_cast<float>(x), static_cast<float>(y));
  if (s->pressed) s->app->Queue({InputEvent::PointerMove, s->Logical(true)});
}

void OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  Window* s = From(w);
  if (action == GLFW_PRESS) {
    s->pressed = true;
    s->app->Queue({InputEvent::PointerDown, s->Logical(false)});
  } else if (action == GLFW_RELEASE && s->pressed) {
    s->pressed = false;
    s->app->Queue({InputEvent::PointerUp, s->Logical(true)});
  }
}

void OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action != GLFW_PRESS) return;
  Window* s = From(w);
  if (key == GLFW_KEY_LEFT) s->app->Queue({InputEvent::KeyLeft});
  if (key == GLFW_KEY_RIGHT) s->app->Queue({InputEvent::KeyRight});
  if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(w, GLFW_TRUE);
}

void OnFocus(GLFWwindow* w, int focused) { From(w)->app->Notify(focused ? Note::FocusGained : Note::FocusLost); }
void OnIconify(GLFWwindow* w, int iconified) {
  App* app = From(w)->app;
  app->Notify(iconified ? Note::Paused : Note::Resumed);
  if (Audio* a = app->ctx().services.audio) a->SetPaused(iconified != 0);
}

void OnError(int code, const char* text) { LogL("GLFW error ", code, ": ", text); }

void FitToWindow(Window& s) {
  int fbW = 0, fbH = 0;
  glfwGetFramebufferSize(s.win, &fbW, &fbH);
  if (fbW == s.fbW && fbH == s.fbH) return;  // lay out again only on a resize
  s.fbW = fbW;
  s.fbH = fbH;
  // The game scales with the window (and so with HiDPI framebuffers).
  Vec2 logical = s.app->screenSize();
  s.vp = render::FitPortraitToWidth(fbW, fbH, &logical);
  if (!s.vp.empty()) s.app->SetScreenSize(logical);
}

constexpr const char* kRasterThreadsVar = "LP_NUM_THREADS";

}  // namespace

int Run(App& app, const DesktopOptions& options) {
  glfwSetErrorCallback(OnError);
  if (!glfwInit()) {
    LogLine("Desktop: no display (GLFW could not start)");
    return 2;
  }
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  // The window opens hidden: which GPU it got decides its MSAA, and a window
  // cannot change its samples, so it is made again when they differ.
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  // Mesa's CPU rasteriser takes its thread count when the first window opens
  // the display, before its name can be read, so the count for this window's
  // size is set now unless the player chose one; a GPU never reads it.
  int rasterThreads = -1;
  if (!std::getenv(kRasterThreadsVar)) {
    float scaleX = 1.f, scaleY = 1.f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    const long pixels = std::lround(options.width * scaleX) * std::lround(options.height * scaleY);
    rasterThreads = render::SoftwareRasterThreads(pixels);
    setenv(kRasterThreadsVar, std::to_string(rasterThreads).c_str(), 1);
  }
  Window s;
  s.app = &app;
  auto open = [&](int samples) {
    HintGles2Context(samples);
    s.win = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (s.win) glfwMakeContextCurrent(s.win);
    return s.win != nullptr;
  };
  int samples = options.msaa >= 0 ? options.msaa : 0;
  if (!open(samples)) {
    LogLine("Desktop: could not open an OpenGL ES 2 window");
    glfwTerminate();
    return 2;
  }
  const auto* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string rendererName = glName ? glName : "unknown";
  if (rasterThreads >= 0 && !render::ReadsRasterThreadCount(rendererName)) {
    unsetenv(kRasterThreadsVar);  // a GPU: the count was never read
    rasterThreads = -1;
  }
  if (const int wanted = render::MsaaSamples(options.msaa, rendererName); wanted != samples) {
    glfwDestroyWindow(s.win);
    if (open(wanted)) {
      samples = wanted;
    } else if (!open(samples)) {
      LogLine("Desktop: could not open an OpenGL ES 2 window");
      glfwTerminate();
      return 2;
    }
  }
  glfwShowWindow(s.win);
  LogL("Desktop: ", rendererName, ", ", samples > 0 ? std::to_string(samples) + "x MSAA" : std::string("no MSAA"),
       rasterThreads >= 0 ? ", " + std::to_string(rasterThreads) + " rasteriser threads" : std::string());
  glfwSetWindowUserPointer(s.win, &s);
  glfwSetCursorPosCallback(s.win, OnCursor);
  glfwSetMouseButtonCallback(s.win, OnButton);
  glfwSetKeyCallback(s.win, OnKey);
  glfwSetWindowFocusCallback(s.win, OnFocus);
  glfwSetWindowIconifyCallback(s.win, OnIconify);

  {
    render::Renderer renderer;
    renderer.Init(options.fontPath);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    auto deadline = start;
    int swapInterval = -1;
    bool quitting = false;
    bool firstFrame = true;
    bool hiddenFrameDone = false;  // the frame that told the game it is paused has run
    // Frames drawn, logged every kRateLogSeconds: the rate the pacing really gets.
    constexpr double kRateLogSeconds = 10.0;
    int framesDrawn = 0;
    auto rateFrom = start;
    for (;;) {
      // Minimised: nobody looks, so nothing is drawn and the game is not
      // stepped; sleep until the window comes back or is closed. The step
      // after that is clamped like any stall (App::Frame).
      if (hiddenFrameDone && glfwGetWindowAttrib(s.win, GLFW_ICONIFIED) && !glfwWindowShouldClose(s.win)) {
        glfwWaitEvents();
        deadline = Clock::now();
        continue;
      }
      const int fps = app.ctx().app.targetFrameRate > 0 ? app.ctx().app.targetFrameRate : 60;
      const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      // Sleep to the absolute deadline, waking for input meanwhile.
      for (auto now = Clock::now(); now < deadline; now = Clock::now())
        glfwWaitEventsTimeout(std::chrono::duration<double>(deadline - now).count());
      glfwPollEvents();
      const auto now = Clock::now();
      deadline += period;
      if (now - deadline > period * 4) deadline = now + period;  // after a stall, do not race to catch up

      if (const double since = std::chrono::duration<double>(now - rateFrom).count(); since >= kRateLogSeconds) {
        LogL("Desktop: ", framesDrawn, " frames drawn in ", std::lround(since * 1000.0), " ms");
        framesDrawn = 0;
        rateFrom = now;
      }
      if (options.quitAfterSeconds > 0 && std::chrono::duration<double>(now - start).count() > options.quitAfterSeconds)
        glfwSetWindowShouldClose(s.win, GLFW_TRUE);
      if (glfwWindowShouldClose(s.win) && !quitting) {
        quitting = true;
        app.Notify(Note::Quit);
      }
      if (app.ctx().app.vSyncCount != swapInterval) {
        swapInterval = app.ctx().app.vSyncCount;
        glfwSwapInterval(swapInterval);
      }
      FitToWindow(s);
      app.Frame(std::chrono::duration<double>(now - last).count());
      last = now;
      hiddenFrameDone = glfwGetWindowAttrib(s.win, GLFW_ICONIFIED);
      if (quitting) break;  // the quit notification has had its frame
      if (!s.vp.empty() && !hiddenFrameDone) {
        renderer.Draw(app.ctx(), s.vp);
        glfwSwapBuffers(s.win);
        ++framesDrawn;
        if (firstFrame) {
          firstFrame = false;
          if (options.startedAt != Clock::time_point{})
            LogL("Desktop: first frame drawn ",
                 std::lround(std::chrono::duration<double, std::milli>(Clock::now() - options.startedAt).count()),
                 " ms after start");
          if (options.afterFirstFrame) options.afterFirstFrame();
        }
      }
    }
  }
  glfwDestroyWindow(s.win);
  glfwTerminate();
  return 0;
}

}  // namespace eng::glfw
