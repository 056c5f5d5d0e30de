#include "engine/platform/web/web_run.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

#include "engine/context.h"
#include "engine/platform/web/frame_pacer.h"
#include "engine/platform/web/game_area.h"
#include "engine/platform/web/web_input.h"
#include "engine/platform/web/web_lifecycle.h"
#include "engine/platform/web/web_page.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"

namespace eng::web {

namespace {

// At 2x and more the phone's own pixels hide jagged edges and MSAA would
// cost fill rate.
constexpr double kMsaaBelowPixelRatio = 2.0;

struct WebLoop {
  explicit WebLoop(App& a, WebOptions o) : app(&a), options(std::move(o)), page(options.canvas) {}
  App* app;
  WebOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  render::Renderer renderer;
  render::Viewport viewport;
  WebPage page;
  WebInput input;
  WebLifecycle lifecycle;
  FramePacer pacer;
  bool shown = false;
};

WebLoop* loop = nullptr;  // lives as long as the page

void Relayout(WebLoop& g) {
  const CanvasLayout& l = g.page.layout();
  Vec2 logical = g.app->screenSize();
  g.viewport = render::FitPortraitToWidth(l.fbW, l.fbH, &logical);
  if (g.viewport.empty()) return;
  g.app->SetScreenSize(logical);
  g.input.canvasOffset = l.offset;
  g.input.SetArea(AreaFromViewport(g.viewport.x, g.viewport.y, g.viewport.w, g.viewport.h, l.fbW, l.fbH, l.css,
                                   logical));
  const GameArea& a = g.input.area();
  LogL("Web: canvas ", l.fbW, "x", l.fbH, " px at ", l.pixelRatio, "x; game area css ", ToString(a.cssMin), " ",
       ToString(a.cssSize), " = ", ToString(logical), " logical");
}

// One game step. The build has no exceptions: a fault aborts the program,
// which stops the loop, and the page's onAbort shows it.
void Step(WebLoop& g, double dt) {
  g.app->Frame(dt);
  if (g.options.afterStep) g.options.afterStep(*g.app);
}

void Frame() {
  WebLoop& g = *loop;
  const int wanted = g.app->ctx().app.targetFrameRate;
  g.pacer.SetMaxFps(wanted > 0 && wanted < FramePacer::kMaxFps ? wanted : FramePacer::kMaxFps);
  double dt = 0.0;
  if (!g.pacer.Tick(emscripten_get_now() / 1000.0, &dt)) return;
  if (g.page.UpdateCanvas()) Relayout(g);
  Step(g, dt);
  if (g.viewport.empty()) return;
  g.renderer.Draw(g.app->ctx(), g.viewport);
  if (!g.shown) {
    g.shown = true;
    g.page.FirstFrame();
    // performance.now() counts from the start of the page's navigation.
    LogL("Web: first frame drawn ", static_cast<long>(emscripten_get_now()), " ms after the page started loading");
  }
  if (g.options.afterFrame) g.options.afterFrame();
}

// WebGL 1 with a depth buffer and no extensions, straight from the page's canvas.
bool OpenWindow(WebLoop& g) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 1;
  attrs.alpha = false;  // an opaque canvas: the page never shows through
  attrs.depth = true;
  attrs.stencil = false;
  // WebGL 1 alone is all the game draws with; turning on every extension the
  // browser has costs a round trip to its GPU process each, about 40 ms of
  // the first frame in Chromium.
  attrs.enableExtensionsByDefault = false;
  attrs.antialias = emscripten_get_device_pixel_ratio() < kMsaaBelowPixelRatio;
  g.context = emscripten_webgl_create_context(g.options.canvas.c_str(), &attrs);
  return g.context > 0 && emscripten_webgl_make_context_current(g.context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

int Run(App& app, WebOptions options) {
  loop = new WebLoop(app, std::move(options));
  WebLoop& g = *loop;
  if (!OpenWindow(g)) {
    LogLine("Web: no WebGL 1 context");
    g.page.Fatal("This browser could not start WebGL, which Gavel needs to draw.");
    return 1;
  }
  if (!g.renderer.Init(g.options.fontPath)) {
    LogLine("Web: the renderer did not start");
    g.page.Fatal("The game could not set up its graphics.");
    return 1;
  }
  g.page.UpdateCanvas();
  Relayout(g);

  g.input.SetLogging(g.options.logInput);
  g.lifecycle.SetLogging(g.options.logInput);
  g.input.Install(&app, g.options.canvas.c_str());
  g.lifecycle.Install(&app, [] { Step(*loop, 0.0); });
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}

}  // namespace eng::web
