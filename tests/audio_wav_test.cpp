// What a day sounds like: gavel-sim --audio-wav renders the real OpenAL mix
// (loopback device, once per simulated frame). The knocks are heard at the
// strikes of the trace, the mix never clips, a seed gives the same file, and
// a player who turned sound off hears nothing at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "game/data_manager.h"
#include "game/save_data.h"

namespace {

namespace fs = std::filesystem;

// The strike test requires this rate of the file, because Onsets divides sample positions by it to
// get seconds.
constexpr int kRate = 44100;
constexpr double kFrameS = 1.0 / 60;

// Left at its defaults, with no channels and no samples, this is also ReadWav's answer for a file
// it rejects.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> pcm;
};

// Reads a little-endian number by walking from its highest byte down: 44 AC 00 00 gives 0xAC44,
// 44100. Without the unsigned cast, a byte of 80 or more would sign-extend and spoil the higher
// bits. The caller ensures that at + bytes stays inside b.
uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav w;
  // The size test comes first, so the reads after it stay inside the header. Both stored lengths
  // must match the real one: a file of 1044 bytes has to say 1000 at offset 40 and 1036 at offset
  // 4.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
      b.compare(36, 4, "data") != 0 || Le(b, 40, 4) != b.size() - 44 || Le(b, 4, 4) != b.size() - 8)
    return w;
  w.channels = static_cast<int>(Le(b, 22, 2));
  w.rate = static_cast<int>(Le(b, 24, 4));
  w.bits = static_cast<int>(Le(b, 34, 2));
  w.pcm.resize((b.size() - 44) / 2);
  // The narrowing cast restores the sign: 0xFFFF is read as 65535 and becomes -1.
  for (std::size_t i = 0; i < w.pcm.size(); ++i) w.pcm[i] = static_cast<int16_t>(Le(b, 44 + 2 * i, 2));
  return w;
}

struct SimRun {
  // Stays -1 when the simulator did not exit by itself, for example when a signal ended it.
  int exitCode = -1;
  std::string out, err;
  Wav wav;
};

class AudioWav : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("gavel-audio-wav-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One scripted day with a seed, traced, in data folder `name`.
  SimRun Day(const std::string& name, uint32_t seed) {
    const fs::path data = dir_ / name, wav = dir_ / (name + ".wav");
    fs::create_directories(data);
    if (!saveFirst_.empty()) {
      // The temporary stream closes at the end of this statement, so the save is complete before
      // the simulator starts.
      std::ofstream(data / (DataManager::savePath + ".gd"), std::ios::binary) << saveFirst_;
    }
    const std::string cmd = std::string(GAVEL_SIM_BIN) + " --data-dir " + data.string() +
                            " --days 1 --verdicts LRRLR --trace --seed " + std::to_string(seed) + " --audio-wav " +
                            wav.string() + " > " + (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    SimRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Every run writes the same out.txt and err.txt, so they are read here before another Day
    // overwrites them.
    r.out = Slurp(dir_ / "out.txt");
    r.err = Slurp(dir_ / "err.txt");
    r.wav = ReadWav(wav);
    return r;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string saveFirst_;  // bytes of a save to start from
};

// Times of "<seconds> World.SlamParticle" lines: the gavel meets the bench.
std::vector<double> Strikes(const std::string& trace) {
  std::vector<double> t;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (line.find(" World.SlamParticle") != std::string::npos) t.push_back(std::stod(line));
  return t;
}

// Onsets: 1 ms blocks whose level jumps well above the 20 ms before them.
std::vector<double> Onsets(const std::vector<int16_t>& pcm) {
  // Integer division makes this 44 samples, slightly under 1 ms. Onset times are computed from b *
  // kBlock, so the difference does not build up: block 1000 is placed at 0.9977 s.
  constexpr int kBlock = kRate / 1000;
  constexpr int kHistory = 20;
  constexpr double kMinLevel = 0.03, kRise = 6.0, kHoldS = 0.1;
  std::vector<double> level;
  for (std::size_t i = 0; i + kBlock <= pcm.size(); i += kBlock) {
    double sum = 0.0;
    for (int j = 0; j < kBlock; ++j) sum += std::pow(pcm[i + j] / 32767.0, 2);
    level.push_back(std::sqrt(sum / kBlock));
  }
  std::vector<double> onsets;
  // The first 20 blocks serve only as history, so a sound within them is not reported.
  for (std::size_t b = kHistory; b < level.size(); ++b) {
    double before = 0.0;
    for (std::size_t k = b - kHistory; k < b; ++k) before = std::max(before, level[k]);
    // After silence the fixed floor decides; over a louder background the ratio does. With 0.01
    // before it, a block must reach 0.06.
    if (level[b] < kMinLevel || level[b] < kRise * before) continue;
    const double at = static_cast<double>(b * kBlock) / kRate;
    // The hold counts from the last onset kept, so further jumps within 0.1 s of it add no second
    // entry.
    if (onsets.empty() || at - onsets.back() > kHoldS) onsets.push_back(at);
  }
  return onsets;
}

double Rms(const std::vector<int16_t>& pcm) {
  double sum = 0.0;
  for (int16_t v : pcm) sum += static_cast<double>(v) * v;
  // No samples also gives 0, so a caller that expects silence must check the length separately.
  return pcm.empty() ? 0.0 : std::sqrt(sum / pcm.size()) / 32767.0;
}

TEST_F(AudioWav, TheGavelIsHeardWithinAFrameOfEachStrikeAndTheMixNeverClips) {
  const SimRun r = Day("day", 7);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.wav.channels, 1);
  ASSERT_EQ(r.wav.rate, kRate);
  ASSERT_EQ(r.wav.bits, 16);
  std::printf("%s", r.err.c_str());

  const std::vector<double> strikes = Strikes(r.out);
  ASSERT_EQ(strikes.size(), 4u) << "four strikes call the suspects after the first";
  const std::vector<double> onsets = Onsets(r.wav.pcm);
  for (double s : strikes) {
    // Keeps the signed distance, positive when the knock comes late. With no onsets it stays at
    // 1e9 and the check below fails.
    double nearest = 1e9;
    for (double o : onsets)
      if (std::fabs(o - s) < std::fabs(nearest)) nearest = o - s;
    std::printf("strike %.3f s: knock onset %+.4f s\n", s, nearest);
    // Within a frame, and by half of one so a mix a whole frame early or late shows.
    EXPECT_LE(std::fabs(nearest), kFrameS / 2) << "no knock within a frame of the strike at " << s << " s";
  }

  int16_t peak = 0;
  for (int16_t v : r.wav.pcm) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
  std::printf("mix peak %.4f, RMS %.5f\n", peak / 32767.0, Rms(r.wav.pcm));
  EXPECT_LT(peak, 32767 * 0.9) << "the mix comes close to clipping";
  EXPECT_GT(Rms(r.wav.pcm), 1e-3) << "a day with sound on is nearly silent";
}

TEST_F(AudioWav, TheSameSeedGivesTheSameFile) {
  // Separate names give each run its own data folder, so the second does not start from what the
  // first saved.
  const SimRun a = Day("a", 3), b = Day("b", 3);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  // Two rejected files would compare equal, so the samples must first exist.
  EXPECT_FALSE(a.wav.pcm.empty());
  EXPECT_TRUE(a.wav.pcm == b.wav.pcm);
}

TEST_F(AudioWav, APlayerWhoTurnedSoundOffHearsNothing) {
  SaveData muted;
  muted.audioEnabled = false;
  // Must be set before Day, which writes these bytes into the data folder ahead of the run.
  saveFirst_ = EncodeSaveData(muted);
  const SimRun r = Day("muted", 7);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Strikes(r.out).empty()) << "the day was played";
  // More than ten seconds, 441000 samples, must be there; otherwise an unreadable file would pass
  // as silence below.
  EXPECT_GT(r.wav.pcm.size(), static_cast<std::size_t>(kRate * 10)) << "the file covers the day";
  EXPECT_EQ(Rms(r.wav.pcm), 0.0);
}

// The extension matches in either case but needs a name before it, and a leading dash is refused
// even when the text ends in .wav.
TEST(AudioWavOption, NamesAWavFileAndNeverSwallowsTheNextFlag) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"day.wav", true}, {"out/DAY.WAV", true}, {"day.wave", false}, {".wav", false},
               {"", false},       {"--trace", false},    {"-x.wav", false},   {"day.mp3", false}};
  for (const auto& c : cases) EXPECT_EQ(cli::ParseOutFile(c.text, ".wav"), c.ok) << c.text;
}

}  // namespace
