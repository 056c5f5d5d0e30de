// Cost of one frame at the busiest moment of a day (the five suspects walking
// into line while the gallery walks in, the HUD up) and on the title screen,
// through the surfaceless offscreen path. Run with LP_NUM_THREADS=0 so
// llvmpipe rasterises on this thread.
//
// BM_FrameUpdate is the game's update (App::Frame), BM_FrameRenderSubmit the
// renderer's draw submission alone, BM_WholeFrame and BM_TitleFrame the whole
// frame up to glFinish at 390x844 (what a software rasteriser really spends).
// Frame benchmarks carry the renderer's counters at the busiest frame of
// their stretch of play (the most of each over its frames): triangles,
// vertices, upload_bytes (vertex and index data sent in a frame, after the
// first one of a fresh game, which uploads the meshes; ui_upload_bytes is the
// HUD's share of it) and draw_calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/render/gl.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "game/core.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kWidth = 390, kHeight = 844;
constexpr int kBusyFrames = 180;  // three seconds of line-up and walk-in
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct Busy {
  eng::render::Offscreen gl;
  std::unique_ptr<test::TestApp> game;
  std::unique_ptr<eng::render::Renderer> renderer;  // one per game, as in the app
  eng::render::Viewport vp;
  int frame = 0;
  bool title = false;

  Busy() {
    gl.Create(kWidth, kHeight);
    Restart(false);
  }
  // A fresh game, on the title screen or played up to the moment the line
  // starts walking in while the gallery is still on its way to the seats.
  void Restart(bool onTitle) {
    title = onTitle;
    renderer.reset();
    game.reset();
    game = std::make_unique<test::TestApp>();
    renderer = std::make_unique<eng::render::Renderer>();
    renderer->Init(kFont);
    BuildCourtroomScene(game->app());
    eng::Vec2 logical;
    vp = eng::render::FitPortrait(kWidth, kHeight, 1.f, &logical);
    game->app().SetScreenSize(logical);
    game->Frame();
    frame = 0;
    if (onTitle) return;
    Core* core = game->scene().FindRoot("GameController")->GetComponent<Core>();
    core->ButtonClick("playGame", nullptr);
    game->Step(0.1);
    core->convoProgress();  // the line-up 0.5 s later, gallery still walking
    game->Step(0.6);
  }
  void Next() {
    game->app().Frame(kDt);
    if (++frame == kBusyFrames) Restart(title);
  }
  // Plays the whole stretch once, untimed, and reports the peaks.
  void Counters(benchmark::State& state, const eng::render::Viewport& view) {
    Restart(title);
    eng::render::FrameStats peak;
    for (int i = 0; i < kBusyFrames; ++i) {
      gl.Bind();
      renderer->Draw(game->ctx(), view);
      const eng::render::FrameStats& s = renderer->stats();
      peak.triangles = std::max(peak.triangles, s.triangles);
      peak.vertices = std::max(peak.vertices, s.vertices);
      peak.drawCalls = std::max(peak.drawCalls, s.drawCalls);
      if (i > 0) peak.uploadBytes = std::max(peak.uploadBytes, s.uploadBytes);
      if (i > 0) peak.uiUploadBytes = std::max(peak.uiUploadBytes, s.uiUploadBytes);
      Next();
    }
    glFinish();
    state.counters["triangles"] = peak.triangles;
    state.counters["vertices"] = peak.vertices;
    state.counters["upload_bytes"] = static_cast<double>(peak.uploadBytes);
    state.counters["draw_calls"] = peak.drawCalls;
    state.counters["ui_upload_bytes"] = static_cast<double>(peak.uiUploadBytes);
    Restart(title);
  }
};

Busy& Shared(bool title) {
  static Busy busy;
  if (busy.title != title || busy.frame != 0) busy.Restart(title);
  return busy;
}

void BM_FrameUpdate(benchmark::State& state) {
  Busy& b = Shared(false);
  for (auto _ : state) {
    b.game->app().Frame(kDt);
    if (++b.frame == kBusyFrames) {
      state.PauseTiming();
      b.Restart(false);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameRenderSubmit(benchmark::State& state) {
  Busy& b = Shared(false);
  for (auto _ : state) {
    b.gl.Bind();
    b.renderer->Draw(b.game->ctx(), b.vp);
    state.PauseTiming();
    glFinish();  // llvmpipe's rasterising is not the game's submission cost
    b.Next();
    state.ResumeTiming();
  }
  b.Counters(state, b.vp);
}
BENCHMARK(BM_FrameRenderSubmit)->Unit(benchmark::kMicrosecond);

// The same frame into a 39x84 pixel area: llvmpipe has next to nothing to
// fill, so this is the renderer's own CPU cost without the rasteriser's.
void BM_FrameRenderSubmitTinyArea(benchmark::State& state) {
  Busy& b = Shared(false);
  eng::Vec2 logical;
  const eng::render::Viewport tiny = eng::render::FitPortrait(39, 84, 0.1f, &logical);
  for (auto _ : state) {
    b.gl.Bind();
    b.renderer->Draw(b.game->ctx(), tiny);
    state.PauseTiming();
    glFinish();
    b.Next();
    state.ResumeTiming();
  }
  b.Counters(state, tiny);
}
BENCHMARK(BM_FrameRenderSubmitTinyArea)->Unit(benchmark::kMicrosecond);

void WholeFrame(benchmark::State& state, bool title) {
  Busy& b = Shared(title);
  for (auto _ : state) {
    b.gl.Bind();
    b.renderer->Draw(b.game->ctx(), b.vp);
    glFinish();
    state.PauseTiming();
    b.Next();
    state.ResumeTiming();
  }
  b.Counters(state, b.vp);
}
void BM_WholeFrame(benchmark::State& state) { WholeFrame(state, false); }
void BM_TitleFrame(benchmark::State& state) { WholeFrame(state, true); }
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
