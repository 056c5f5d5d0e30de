// The same seed and the same input give the same game: two monkeys on one
// seed (support/monkey.h: taps, swipes, stalls, app switches, restarts) see
// the same delayed calls, clicks and swipes at the same moments and the same
// scene after every frame, and leave the same save file. The second run also
// starts in a process the first has already played in, as a relaunch would
// not: state that outlives a game shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/monkey.h"

namespace {

struct Played {
  std::vector<std::string> trace;
  std::string save;
};

Played Play(uint32_t seed, int days) {
  Played p;
  Monkey m(seed);
  m.trace = [&p](const std::string& line) { p.trace.push_back(line); };
  // A broken promise is the monkey test's business; here it only ends the run
  // early, at the same frame both times.
  p.trace.push_back(m.Run(days));
  p.save = m.SaveBytes();
  return p;
}

TEST(Determinism, OneSeedAndItsInputGiveOneTrace) {
  constexpr uint32_t kSeed = 7;
  const Played a = Play(kSeed, 3);
  const Played b = Play(kSeed, 3);
  ASSERT_GT(a.trace.size(), 1000u);
  size_t same = 0;
  while (same < a.trace.size() && same < b.trace.size() && a.trace[same] == b.trace[same]) ++same;
  EXPECT_EQ(same, a.trace.size()) << "the runs part at line " << same << ":\n  "
                                  << (same < a.trace.size() ? a.trace[same] : "(end)") << "\n  "
                                  << (same < b.trace.size() ? b.trace[same] : "(end)");
  EXPECT_EQ(a.trace.size(), b.trace.size());
  EXPECT_FALSE(a.save.empty());
  EXPECT_EQ(a.save, b.save);
  // The trace carries what the seed changes, so equal traces mean something.
  const Played other = Play(kSeed + 1, 1);
  const size_t n = std::min(other.trace.size(), a.trace.size());
  EXPECT_FALSE(std::equal(other.trace.begin(), other.trace.begin() + n, a.trace.begin()));
}

}  // namespace
