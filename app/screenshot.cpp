#include "app/screenshot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/render/offscreen.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "scene/courtroom_scene.h"

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

int TakeScreenshot(const ShotOptions& o) {
  std::string dir = o.dataDir;
  bool tempDir = false;
  if (dir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gavel-shot-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("gavel: temporary directory");
      return 1;
    }
    dir = tmpl;
    tempDir = true;
  }

  eng::OfflineServices offline(dir, o.seed);
  eng::ManualClock& clock = offline.clock;
  const eng::TimePoint clockStart = clock.now;
  const eng::Services services = eng::ServicesOf(offline);

  int rc = 0;
  {
    eng::render::Offscreen gl;
    if (!gl.Create(o.width, o.height)) {
      std::fprintf(stderr, "gavel: no offscreen OpenGL ES context\n");
      return 1;
    }
    eng::App app(services);
    BuildCourtroomScene(app);
    eng::Vec2 logical;
    const eng::render::Viewport vp = eng::render::FitPortraitToWidth(o.width, o.height, &logical);
    app.SetScreenSize(logical);
    eng::render::Renderer renderer;
    renderer.Init(o.fontPath);

    AutoPlay play(app, o.verdicts, 1 << 20);
    app.Frame(kFrameSeconds);
    while (app.time() + 1e-9 < o.at) {
      play.Tick();
      app.Frame(kFrameSeconds);
      clock.now = clockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(app.time()));
    }
    gl.Bind();
    renderer.Draw(app.ctx(), vp);
    if (!eng::render::WritePng(o.out, o.width, o.height, gl.ReadPixels())) rc = 1;
    std::fprintf(stderr, "gavel: %s at %.2f s (%d draw calls)\n", o.out.c_str(), app.time(), renderer.drawCalls());
  }
  if (tempDir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return rc;
}
