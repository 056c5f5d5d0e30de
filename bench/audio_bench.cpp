// Start-up cost of the sound: synthesising the whole set (every clip the
// game plays, from oscillators, noise and filters). Goal: under 30 ms.
#include <benchmark/benchmark.h>

#include "game/sound_set.h"

static void BM_MakeSoundSet(benchmark::State& state) {
  std::size_t samples = 0;
  for (auto _ : state) {
    eng::SoundSet set = MakeSoundSet();
    benchmark::DoNotOptimize(set);
    samples = 0;
    for (const eng::SoundClip& c : set) samples += c.pcm.size();
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.counters["seconds_of_sound"] = static_cast<double>(samples) / eng::kSynthRate;
}
BENCHMARK(BM_MakeSoundSet)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
