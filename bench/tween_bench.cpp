// Tween pool costs: advancing 5000 running tweens one frame, starting 5000,
// and cancelling them object by object, against a flat-array reference loop
// doing the same easing work on plain 48-byte records.
//
// Goals: advancing within 1.5x of the reference; starting <= 10 ns and
// cancelling <= 15 ns per tween; no heap allocation per started tween after
// Init (counted with a replaced operator new); <= 64 bytes per pool slot.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "support/count_allocations.h"
#include "support/test_app.h"

namespace {

constexpr int kTweens = 5000;
constexpr float kDt = 1.f / 60.f;

struct Setup {
  test::TestApp app;
  std::vector<eng::Object*> objects;
  std::vector<eng::Vec3> targets;
  std::vector<float> durations;
  Setup() {
    // The fixed seed gives every benchmark here the same positions, targets and durations, so
    // their figures compare like with like.
    std::mt19937 gen(42);
    std::uniform_real_distribution<float> pos(-10.f, 10.f), dur(1.f, 2.f);
    for (int i = 0; i < kTweens; ++i) {
      eng::Object* o = app.scene().CreateObject("t");
      o->transform.localPosition = {pos(gen), pos(gen), pos(gen)};
      objects.push_back(o);
      targets.push_back({pos(gen), pos(gen), pos(gen)});
      durations.push_back(dur(gen));
    }
    eng::Tween::Init(kTweens);
  }
  void StartAll() {
    for (int i = 0; i < kTweens; ++i)
      eng::Tween::MoveLocal(objects[i], targets[i], durations[i]).SetEase(eng::Ease::InOutQuad);
  }
};

void BM_TweenAdvance(benchmark::State& state) {
  Setup s;
  eng::TweenPool& pool = s.app.ctx().tweens;
  s.StartAll();
  pool.Advance(kDt);
  long frames = 0;
  for (auto _ : state) {
    pool.Advance(kDt);
    // With the untimed frame before the loop that makes 51 frames, 51/60 = 0.85 s, so no tween
    // reaches even the shortest duration of 1 s and every pass advances all 5000.
    if (++frames == 50) {  // stay inside the 1 to 2 s durations
      state.PauseTiming();
      pool.Init(kTweens);
      s.StartAll();
      pool.Advance(kDt);
      frames = 0;
      state.ResumeTiming();
    }
  }
  // Rate plus invert gives time divided by tweens: a 20 microsecond frame over 5000 tweens is 4e-9
  // s, which the console shows as 4n.
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["slot_bytes"] = sizeof(eng::TweenPool::Slot);
}
BENCHMARK(BM_TweenAdvance)->Unit(benchmark::kMicrosecond);

// The reference: what a hand-written loop over plain records costs.
struct Record {  // 48 bytes
  float from[3], to[3];
  float* target;
  float elapsed, duration;
  uint32_t ease, pad;
};
// 24 bytes of from and to, an 8-byte pointer, 8 bytes of times and 8 of ease and pad make 48;
// 4-byte pointers would stop the build here.
static_assert(sizeof(Record) == 48);

void BM_ReferenceAdvance(benchmark::State& state) {
  Setup s;
  std::vector<Record> recs(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    eng::Vec3& p = s.objects[i]->transform.localPosition;
    // target points at x inside the object's live position and is indexed 0 to 2, so Vec3 must
    // keep x, y and z adjacent, and the objects in s must outlive the use of recs.
    recs[i] = {{p.x, p.y, p.z}, {s.targets[i].x, s.targets[i].y, s.targets[i].z}, &p.x, 0.f, s.durations[i], 3, 0};
  }
  long frames = 0;
  for (auto _ : state) {
    for (Record& r : recs) {
      r.elapsed += kDt;
      float t = r.elapsed / r.duration;
      // The clamp belongs to the easing work but never takes effect here: 50 frames are 0.83 s and
      // the shortest duration is 1 s.
      t = t > 1.f ? 1.f : t;
      const float e = eng::Evaluate(static_cast<eng::Ease>(r.ease), t);
      for (int k = 0; k < 3; ++k) r.target[k] = r.from[k] + (r.to[k] - r.from[k]) * e;
    }
    // Makes the compiler treat the written positions as read, so it can't drop the stores.
    benchmark::ClobberMemory();
    if (++frames == 50) {
      for (Record& r : recs) r.elapsed = 0.f;
      frames = 0;
    }
  }
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceAdvance)->Unit(benchmark::kMicrosecond);

void BM_TweenStart(benchmark::State& state) {
  Setup s;
  long allocs = 0;
  for (auto _ : state) {
    // Sampled around StartAll alone, so allocations made while cancelling are not counted.
    const long before = g_allocations.load();
    s.StartAll();
    allocs += g_allocations.load() - before;
    state.PauseTiming();
    // Untimed cleanup: without it each pass would pile another 5000 tweens on the running ones.
    for (eng::Object* o : s.objects) eng::Tween::Cancel(o);
    state.ResumeTiming();
  }
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_tween"] = double(allocs) / (double(state.iterations()) * kTweens);
}
BENCHMARK(BM_TweenStart)->Unit(benchmark::kMicrosecond);

void BM_TweenCancel(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    // Each pass needs a fresh tween on every object, as the timed loop uses them up.
    state.PauseTiming();
    s.StartAll();
    state.ResumeTiming();
    for (eng::Object* o : s.objects) eng::Tween::Cancel(o);
  }
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenCancel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
