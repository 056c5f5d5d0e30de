// The synthesised sound set: every sound is there, clean at both ends and
// under its level; the murmur loops without a seam; and each sounds like its
// part (checked by length, brightness and pitch, since no one listens here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/synth.h"
#include "game/sound_set.h"

namespace {

using eng::Sound;
using eng::SoundClip;

const char* const kNames[eng::kSoundCount] = {"GavelKnock", "GavelDoubleKnock", "Murmur", "Cheer",     "Gasp",
                                              "Groan",      "Whoosh",           "Tap",    "Footstep",  "JingleHigh",
                                              "JingleMid",  "JingleLow",        "RowPop"};

const eng::SoundSet& Set() {
  static const eng::SoundSet set = MakeSoundSet();
  return set;
}
const SoundClip& Of(Sound s) { return Set()[static_cast<std::size_t>(s)]; }

float Full(int16_t v) { return static_cast<float>(v) / 32767.f; }

float Peak(const std::vector<int16_t>& pcm, int first = 0, int end = -1) {
  if (end < 0) end = static_cast<int>(pcm.size());
  float p = 0.f;
  for (int i = first; i < end; ++i) p = std::max(p, std::fabs(Full(pcm[i])));
  return p;
}

double Rms(const std::vector<int16_t>& pcm, int first = 0, int end = -1) {
  if (end < 0) end = static_cast<int>(pcm.size());
  double sum = 0.0;
  for (int i = first; i < end; ++i) sum += Full(pcm[i]) * Full(pcm[i]);
  return end > first ? std::sqrt(sum / (end - first)) : 0.0;
}

// Seconds by which 90% of the clip's energy has sounded.
double Energy90S(const std::vector<int16_t>& pcm) {
  double total = 0.0;
  for (int16_t v : pcm) total += Full(v) * Full(v);
  double sum = 0.0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    sum += Full(pcm[i]) * Full(pcm[i]);
    if (sum >= 0.9 * total) return static_cast<double>(i) / eng::kSynthRate;
  }
  return static_cast<double>(pcm.size()) / eng::kSynthRate;
}

// Share of the level below ~250 Hz (one-pole low-pass over the clip).
double LowShare(const std::vector<int16_t>& pcm) {
  eng::synth::LowPass lp(250.f);
  double low = 0.0, all = 0.0;
  for (int16_t v : pcm) {
    const double l = lp.Step(Full(v));
    low += l * l;
    all += Full(v) * Full(v);
  }
  return all > 0.0 ? std::sqrt(low / all) : 0.0;
}

// Brightness: zero crossings per second over [fromS, fromS + 0.06 s).
double CrossingsHz(const std::vector<int16_t>& pcm, double fromS) {
  const int first = static_cast<int>(fromS * eng::kSynthRate);
  const int end = std::min(static_cast<int>(pcm.size()), first + eng::synth::Samples(0.06f));
  int crossings = 0;
  for (int i = first + 1; i < end; ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
  return crossings / 2.0 / ((end - first) / static_cast<double>(eng::kSynthRate));
}

TEST(SoundSet, EverySoundIsAudibleUnderItsLevelAndSilentAtBothEnds) {
  constexpr float kEndLevel = 0.003f;  // about -50 dBFS: no click at start or stop
  for (std::size_t i = 0; i < eng::kSoundCount; ++i) {
    const SoundClip& c = Set()[i];
    SCOPED_TRACE(kNames[i]);
    ASSERT_GT(c.pcm.size(), 100u);
    const float peak = Peak(c.pcm);
    EXPECT_GT(Rms(c.pcm), 0.1 * kSoundPeak[i] * 0.1) << "near silent";
    EXPECT_LE(peak, kSoundPeak[i] + 1e-4f);
    EXPECT_LT(peak, 0.5f);
    EXPECT_EQ(c.loop, static_cast<Sound>(i) == Sound::Murmur);
    if (c.loop) continue;
    EXPECT_LT(std::fabs(Full(c.pcm.front())), kEndLevel) << "starts with a click";
    EXPECT_LT(std::fabs(Full(c.pcm.back())), kEndLevel) << "ends with a click";
  }
}

// A tone cut at an odd length jumps at the seam; folded into a loop it runs on.
TEST(Synth, ALoopRunsFromItsEndIntoItsStartWithoutAJump) {
  eng::synth::Wave w(eng::synth::Samples(0.3137f), 0.f);
  eng::synth::Add(w, eng::synth::Tone{0.f, 97.f, 97.f, 1.f, eng::synth::Shape::Sine, {0.f, 1e6f, 1.f}});
  eng::synth::MakeLoop(w, 0.05f);
  float steepest = 0.f;
  for (std::size_t i = 1; i < w.size(); ++i) steepest = std::max(steepest, std::fabs(w[i] - w[i - 1]));
  EXPECT_LE(std::fabs(w.front() - w.back()), steepest);
}

TEST(SoundSet, TheMurmurLoopsWithoutAJumpAndStaysUnderTheEffects) {
  const std::vector<int16_t>& m = Of(Sound::Murmur).pcm;
  std::vector<int> steps;
  for (std::size_t i = 1; i < m.size(); ++i) steps.push_back(std::abs(m[i] - m[i - 1]));
  std::sort(steps.begin(), steps.end());
  const int seam = std::abs(m.front() - m.back());
  EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << "the seam jumps further than 99% of the bed's own steps";
  // No dip or swell either side of the seam.
  const int w = eng::synth::Samples(0.25f);
  const double before = Rms(m, static_cast<int>(m.size()) - w), after = Rms(m, 0, w);
  EXPECT_GT(after / before, 0.6);
  EXPECT_LT(after / before, 1.0 / 0.6);
  for (std::size_t i = 0; i < eng::kSoundCount; ++i) {
    if (static_cast<Sound>(i) == Sound::Murmur) continue;
    EXPECT_LT(Peak(m) * 2.f, Peak(Set()[i].pcm)) << kNames[i] << " does not stand out of the murmur";
  }
}

// What each sound is meant to be, as numbers: how soon it is over, how much
// of it is low thump, how bright its start is.
TEST(SoundSet, EachSoundHasTheCharacterOfItsPart) {
  const struct {
    Sound sound;
    double maxEnergyS;       // 90% of the energy sounded by then
    double minLow, maxLow;   // share of the level below ~250 Hz
    double minHz, maxHz;     // crossings per second at the start
  } cases[] = {
      {Sound::GavelKnock, 0.08, 0.3, 0.75, 150, 900},  // short and woody, a little low thump
      {Sound::GavelDoubleKnock, 0.3, 0.3, 0.8, 100, 900},
      {Sound::Tap, 0.03, 0.0, 0.25, 900, 3000},       // light
      {Sound::RowPop, 0.05, 0.0, 0.5, 500, 1500},
      {Sound::Footstep, 0.08, 0.3, 1.0, 50, 800},     // soft and dull
      {Sound::Whoosh, 0.35, 0.0, 0.4, 300, 2500},
      {Sound::Cheer, 1.5, 0.0, 0.5, 300, 2500},
      {Sound::Groan, 1.2, 0.2, 1.0, 100, 600},        // low voices
  };
  for (const auto& c : cases) {
    const std::vector<int16_t>& pcm = Of(c.sound).pcm;
    SCOPED_TRACE(kNames[static_cast<int>(c.sound)]);
    EXPECT_LE(Energy90S(pcm), c.maxEnergyS);
    EXPECT_GE(LowShare(pcm), c.minLow);
    EXPECT_LE(LowShare(pcm), c.maxLow);
    const double hz = CrossingsHz(pcm, 0.0);
    EXPECT_GE(hz, c.minHz);
    EXPECT_LE(hz, c.maxHz);
  }
}

TEST(SoundSet, GradeJinglesRiseForGoodGradesAndFallForBadOnes) {
  const struct {
    Sound sound;
    double lastNoteS;            // where the last note starts
    double minRatio, maxRatio;   // its pitch over the first note's
  } cases[] = {
      {Sound::JingleHigh, 0.33, 1.5, 2.5},
      {Sound::JingleMid, 0.28, 0.9, 1.12},
      {Sound::JingleLow, 0.5, 0.5, 0.8},
  };
  for (const auto& c : cases) {
    const std::vector<int16_t>& pcm = Of(c.sound).pcm;
    SCOPED_TRACE(kNames[static_cast<int>(c.sound)]);
    const double ratio = CrossingsHz(pcm, c.lastNoteS + 0.01) / CrossingsHz(pcm, 0.01);
    EXPECT_GE(ratio, c.minRatio);
    EXPECT_LE(ratio, c.maxRatio);
  }
}

TEST(SoundSet, IsTheSameEveryTime) {
  const eng::SoundSet again = MakeSoundSet();
  for (std::size_t i = 0; i < eng::kSoundCount; ++i) EXPECT_EQ(again[i].pcm, Set()[i].pcm) << kNames[i];
}

}  // namespace
