/*
 * Plays the game without a window and writes one frame as a PNG. TakeScreenshot checks the output
 * path, picks or makes the data directory and sets up the offline services; PlayAndWrite then
 * steps the game at 60 frames a second up to the wanted time, performs the taps, and draws once at
 * the end. Failures come back as 1 after a message, and a temporary directory is removed either
 * way.
 */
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
#include "engine/testing/doubles.h"
#include "scene/courtroom_scene.h"

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kTapSettleSeconds = 0.4;  // a panel's pop-in is over by then

// The renderer says what went wrong in the game's log, which a screenshot
// keeps in memory.
void PrintRenderLog(const eng::MemoryLog& log) {
  for (const std::string& line : log.lines)
    if (line.rfind("render:", 0) == 0) std::fprintf(stderr, "gavel: %s\n", line.c_str());
}

// Plays up to o.at and writes that frame; 0 when the file is written.
int PlayAndWrite(const ShotOptions& o, eng::OfflineServices& offline) {
  eng::render::Offscreen gl;  // outlives the renderer, which frees its GL objects
  if (!gl.Create(o.width, o.height)) {
    std::fprintf(stderr, "gavel: no offscreen OpenGL ES context\n");
    return 1;
  }
  eng::App app(eng::ServicesOf(offline));
  BuildCourtroomScene(app);
  eng::Vec2 logical;
  const eng::render::Viewport vp = eng::render::FitPortraitToWidth(o.width, o.height, &logical);
  app.SetScreenSize(logical);
  eng::render::Renderer renderer;
  if (!renderer.Init(o.fontPath)) {
    PrintRenderLog(offline.log);
    std::fprintf(stderr, "gavel: %s not written: the renderer did not start\n", o.out.c_str());
    return 1;
  }

  eng::ManualClock& clock = offline.clock;
  const eng::TimePoint clockStart = clock.now;
  // The day count is far beyond what a run needs, so o.at ends the play and not the script.
  AutoPlay play(app, o.verdicts, 1 << 20);
  app.Frame(kFrameSeconds);
  // Sixty steps of 1/60 may sum to just under 1.0; the tolerance stops that from costing an extra
  // frame.
  while (app.time() + 1e-9 < o.at) {
    play.Tick();
    app.Frame(kFrameSeconds);
    // Derived from the start time each frame, so rounding to clock ticks doesn't build up.
    clock.now = clockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(app.time()));
  }
  for (const std::string& id : o.taps) {
    eng::Vec2 at;
    // Looked up only when its turn comes, so a tap can hit a button that an earlier tap brought
    // up.
    if (!FindButtonCentre(app.scene(), id, &at)) {
      std::fprintf(stderr, "gavel: %s not written: no button '%s' to tap at %.2f s\n", o.out.c_str(), id.c_str(),
                   app.time());
      return 1;
    }
    app.Queue({eng::InputEvent::PointerDown, at});
    // This frame between press and release lets the game see them in separate frames.
    app.Frame(kFrameSeconds);
    app.Queue({eng::InputEvent::PointerUp, at});
    for (double t = 0; t < kTapSettleSeconds; t += kFrameSeconds) app.Frame(kFrameSeconds);
  }
  gl.Bind();
  renderer.Draw(app.ctx(), vp);
  if (!eng::render::WritePng(o.out, o.width, o.height, gl.ReadPixels())) {
    PrintRenderLog(offline.log);
    std::fprintf(stderr, "gavel: %s not written\n", o.out.c_str());
    return 1;
  }
  std::fprintf(stderr, "gavel: %s at %.2f s (%d draw calls)\n", o.out.c_str(), app.time(), renderer.drawCalls());
  return 0;
}

}  // namespace

int TakeScreenshot(const ShotOptions& o) {
  // What plainly cannot be written is refused before playing up to --at.
  std::error_code ec;
  // Making the path absolute first gives a bare "out.png" the current directory as its parent.
  const std::filesystem::path folder = std::filesystem::absolute(o.out, ec).parent_path();
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "gavel: cannot write %s: there is no folder %s\n", o.out.c_str(), folder.c_str());
    return 1;
  }
  if (std::filesystem::is_directory(o.out, ec)) {
    std::fprintf(stderr, "gavel: cannot write %s: it is a folder\n", o.out.c_str());
    return 1;
  }
  std::string dir = o.dataDir;
  bool tempDir = false;
  if (dir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gavel-shot-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so tmpl holds the real name afterwards.
    if (!mkdtemp(tmpl.data())) {
      std::perror("gavel: temporary directory");
      return 1;
    }
    dir = tmpl;
    tempDir = true;
  }
  int rc = 0;
  {
    // The inner scope destroys the services before their directory is removed.
    eng::OfflineServices offline(dir, o.seed);
    rc = PlayAndWrite(o, offline);
  }
  // A directory given by the caller is kept. The ec overload doesn't throw on a failed removal,
  // and rc stays as it was.
  if (tempDir) std::filesystem::remove_all(dir, ec);
  return rc;
}
