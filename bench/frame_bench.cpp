// CPU cost of one frame at the busiest moment of a day: the five suspects
// walking into line while the gallery walks in, the HUD up. The game's update
// (App::Frame) and the renderer's draw submission are reported separately,
// with draw calls, through the surfaceless offscreen path (run with
// LP_NUM_THREADS=0 so llvmpipe rasterises on this thread).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>

#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "game/core.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kWidth = 390 * 2, kHeight = 844 * 2;
constexpr int kBusyFrames = 120;  // two seconds of line-up and walk-in
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct Busy {
  eng::render::Offscreen gl;
  std::unique_ptr<test::TestApp> game;
  eng::render::Renderer renderer;
  eng::render::Viewport vp;
  int frame = 0;

  Busy() {
    gl.Create(kWidth, kHeight);
    renderer.Init(kFont);
    Restart();
  }
  // A fresh game, played up to the moment the line starts walking in while
  // the gallery is still on its way to the seats.
  void Restart() {
    game.reset();
    game = std::make_unique<test::TestApp>();
    BuildCourtroomScene(game->app());
    eng::Vec2 logical;
    vp = eng::render::FitPortrait(kWidth, kHeight, 2.f, &logical);
    game->app().SetScreenSize(logical);
    game->Frame();
    Core* core = game->scene().FindRoot("GameController")->GetComponent<Core>();
    core->ButtonClick("playGame", nullptr);
    game->Step(0.1);
    core->convoProgress();  // the line-up 0.5 s later, gallery still walking
    game->Step(0.6);
    frame = 0;
  }
};

Busy& Shared() {
  static Busy busy;
  return busy;
}

void BM_FrameUpdate(benchmark::State& state) {
  Busy& b = Shared();
  b.Restart();
  for (auto _ : state) {
    b.game->app().Frame(kDt);
    if (++b.frame == kBusyFrames) {
      state.PauseTiming();
      b.Restart();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameRenderSubmit(benchmark::State& state) {
  Busy& b = Shared();
  b.Restart();
  for (auto _ : state) {
    b.gl.Bind();
    b.renderer.Draw(b.game->ctx(), b.vp);
    state.PauseTiming();
    glFinish();  // llvmpipe's rasterising is not the game's submission cost
    b.game->app().Frame(kDt);
    if (++b.frame == kBusyFrames) b.Restart();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = b.renderer.drawCalls();
  state.counters["mesh_parts"] = b.renderer.stats().meshParts;
}
BENCHMARK(BM_FrameRenderSubmit)->Unit(benchmark::kMicrosecond);

// The same frame into a 39x84 pixel area: llvmpipe has next to nothing to
// fill, so this is the renderer's own CPU cost (culling, batching, uploads,
// GL calls) without the software rasteriser's.
void BM_FrameRenderSubmitTinyArea(benchmark::State& state) {
  Busy& b = Shared();
  b.Restart();
  eng::Vec2 logical;
  const eng::render::Viewport tiny = eng::render::FitPortrait(39, 84, 0.1f, &logical);
  for (auto _ : state) {
    b.gl.Bind();
    b.renderer.Draw(b.game->ctx(), tiny);
    state.PauseTiming();
    glFinish();
    b.game->app().Frame(kDt);
    if (++b.frame == kBusyFrames) b.Restart();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = b.renderer.drawCalls();
}
BENCHMARK(BM_FrameRenderSubmitTinyArea)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
