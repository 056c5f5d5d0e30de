// Soak: 1000 days played headless the way gavel-sim plays them (AutoPlay's
// taps and swipes on the real scene, 60 frames a second). Every 100 days it
// prints the objects in the scene, the running tweens, the pending delayed
// calls and the process's resident memory; a long session must keep all four
// flat. Resident memory moves in whole pages and with the allocator's own
// caching, so the bytes the heap hands out are printed beside it. The
// counters are the last sample and the growth from day 100 on.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/context.h"
#include "engine/object.h"
#include "driver/autoplay.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"

namespace {

constexpr int kDays = 1000;
constexpr int kSampleEveryDays = 100;
constexpr double kSecondsPerDayLimit = 90.0;  // a scripted day takes about 40 s

struct Sample {
  int day;
  double objects, tweens, calls, rssKb, heapKb;
};

double CountObjects(const eng::Object* o) {
  double n = 1;
  for (auto& c : o->children()) n += CountObjects(c.get());
  return n;
}

double ResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string key; in >> key;) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb;
    }
    in.ignore(1 << 16, '\n');
  }
  return -1;
}

Sample Take(test::TestApp& t, int day) {
  Sample s{day, 0, static_cast<double>(t.ctx().tweens.active()), static_cast<double>(t.ctx().scheduler.size()),
           ResidentKb(), static_cast<double>(mallinfo2().uordblks) / 1024.0};
  for (auto& r : t.scene().roots()) s.objects += CountObjects(r.get());
  return s;
}

void BM_Soak1000Days(benchmark::State& state) {
  for (auto _ : state) {
    test::TestApp t;
    BuildCourtroomScene(t.app());
    AutoPlay play(t.app(), "RLRRLLLRRL", kDays);
    std::vector<Sample> series;
    t.Frame();
    while (!play.finished()) {
      const int graded = play.daysGraded();
      play.Tick();
      t.Frame();
      if (play.daysGraded() == graded) continue;
      // The test doubles keep every log line and haptic; that memory is theirs.
      t.log().lines.clear();
      t.haptics().played.clear();
      if (play.daysGraded() % kSampleEveryDays == 0) series.push_back(Take(t, play.daysGraded()));
      if (t.time() > kSecondsPerDayLimit * kDays) break;
    }
    if (series.size() != kDays / kSampleEveryDays) {
      state.SkipWithError("the days stopped being graded");
      return;
    }
    std::printf("%6s %8s %7s %6s %9s %9s\n", "day", "objects", "tweens", "calls", "rss_kB", "heap_kB");
    for (const Sample& s : series)
      std::printf("%6d %8.0f %7.0f %6.0f %9.0f %9.1f\n", s.day, s.objects, s.tweens, s.calls, s.rssKb, s.heapKb);
    const Sample& first = series.front();
    const Sample& last = series.back();
    state.counters["objects"] = last.objects;
    state.counters["objects_growth"] = last.objects - first.objects;
    state.counters["tweens"] = last.tweens;
    state.counters["tweens_growth"] = last.tweens - first.tweens;
    state.counters["calls"] = last.calls;
    state.counters["calls_growth"] = last.calls - first.calls;
    state.counters["rss_kB"] = last.rssKb;
    state.counters["rss_growth_kB"] = last.rssKb - first.rssKb;
    state.counters["heap_kB"] = last.heapKb;
    state.counters["heap_growth_kB"] = last.heapKb - first.heapKb;
  }
}
BENCHMARK(BM_Soak1000Days)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
