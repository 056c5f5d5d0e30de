// The monkey: seeded random play through the front ends' entry points, with
// what must always hold checked after every frame (support/monkey.h). A few
// seeds play a few dozen days each here; MONKEY_SEED and MONKEY_DAYS run one
// seed for as long as asked (scripts/monkey).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/monkey.h"

namespace {

constexpr int kDaysPerSeed = 60;

void Play(uint32_t seed, int days) {
  Monkey m(seed);
  m.echo = std::getenv("MONKEY_ECHO") != nullptr;
  const std::string failure = m.Run(days);
  EXPECT_TRUE(failure.empty()) << failure;
  std::printf("monkey seed %u: %d days graded, %d restarts, %llu frames\n", seed, m.daysGraded(), m.restarts(),
              static_cast<unsigned long long>(m.frames()));
}

class MonkeySeed : public testing::TestWithParam<uint32_t> {};

TEST_P(MonkeySeed, EveryFrameKeepsTheGamesPromises) { Play(GetParam(), kDaysPerSeed); }

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeySeed, testing::Values(1u, 2u, 3u, 4u, 5u));

// scripts/monkey runs this one with the seed and the number of days.
TEST(Monkey, SeedFromTheEnvironment) {
  const char* seed = std::getenv("MONKEY_SEED");
  if (!seed) GTEST_SKIP() << "set MONKEY_SEED (and MONKEY_DAYS) to play one seed";
  const char* days = std::getenv("MONKEY_DAYS");
  Play(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)), days ? std::atoi(days) : kDaysPerSeed);
}

}  // namespace
