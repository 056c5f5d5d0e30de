// The OpenAL audio service, heard through OpenAL Soft's loopback mix: shots
// end, loops go on until stopped, StopAll silences at once, and the pool of
// sources is never used up by a burst of shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/openal_audio.h"
#include "engine/platform/openal_loopback.h"
#include "engine/testing/doubles.h"
#include "game/sound_set.h"

namespace {

using eng::Sound;
// Samples rendered per second of mixed time, so half a second is 22050 floats.
constexpr int kRate = 44100;

enum class Do { Play, StartLoop, StopLoop, StopAll, Pause, Unpause, Wait };
// Field order matters because scripts fill steps by position: {Do::Wait, {}, 0.2} passes an unused
// sound to reach seconds, and {Do::Play, Sound::Cheer, 0, 40} passes an unused 0 to reach times.
struct Step {
  Do what;
  Sound sound = Sound::Tap;
  double seconds = 0;  // Wait: mix this long
  int times = 1;
};

// Each test gets a fresh loopback and service, but the rows of a table inside one test share them.
class OpenALAudioTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can take an attached service
  // for granted. The loopback opens first because Attach needs its device and attributes.
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(loopback_.Open(kRate, &why)) << why;
    ASSERT_TRUE(audio_.Attach(loopback_.device(), loopback_.attrs(), Set(), log_));
  }
  static const eng::SoundSet& Set() {
    static const eng::SoundSet set = MakeSoundSet();
    return set;
  }
  // Runs the script; returns the RMS of the last Wait.
  double Run(const std::vector<Step>& script) {
    // A script without a Wait returns 0, which would pass as silence, so a script has to end in a
    // Wait to show anything.
    double rms = 0;
    for (const Step& s : script) {
      // Repeated calls follow each other with no mixing between them, so 40 plays all fall on the
      // same moment of mixed time.
      for (int i = 0; i < s.times; ++i) {
        switch (s.what) {
          case Do::Play: audio_.Play(s.sound); break;
          case Do::StartLoop: audio_.StartLoop(s.sound); break;
          case Do::StopLoop: audio_.StopLoop(s.sound); break;
          case Do::StopAll: audio_.StopAll(); break;
          case Do::Pause: audio_.SetPaused(true); break;
          case Do::Unpause: audio_.SetPaused(false); break;
          // Each Wait overwrites the level, so earlier ones only move the mix forward.
          case Do::Wait: rms = Mix(s.seconds); break;
        }
      }
    }
    return rms;
  }
  // Sound time advances only by what is rendered here, not by the clock, so a nine-second wait
  // needs no sleeping. The length must come to at least one sample: an empty buffer would divide
  // zero by zero.
  double Mix(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    loopback_.Render(out.data(), static_cast<int>(out.size()));
    double sum = 0;
    for (float v : out) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / out.size());
  }

  // Members are destroyed in reverse order, so the log handed to Attach goes last.
  eng::MemoryLog log_;
  eng::OpenALLoopback loopback_;  // outlives audio_
  eng::OpenALAudio audio_;
};

TEST_F(OpenALAudioTest, ScriptsOfCallsAreHeardOrSilentAsThePlayerExpects) {
  constexpr double kHeard = 1e-3;
  const struct {
    const char* name;
    std::vector<Step> script;
    bool heard;  // in the last Wait
  } cases[] = {
      {"a shot is heard at once", {{Do::Play, Sound::Tap}, {Do::Wait, {}, 0.03}}, true},
      {"and is over after its length", {{Do::Play, Sound::Tap}, {Do::Wait, {}, 0.2}, {Do::Wait, {}, 0.2}}, false},
      {"a loop goes on past its length",
       {{Do::StartLoop, Sound::Murmur}, {Do::Wait, {}, 9.0}, {Do::Wait, {}, 1.0}}, true},
      {"a stopped loop is silent",
       {{Do::StartLoop, Sound::Murmur}, {Do::Wait, {}, 0.5}, {Do::StopLoop, Sound::Murmur}, {Do::Wait, {}, 0.5}},
       false},
      {"starting a loop twice makes one loop: one stop silences it",
       {{Do::StartLoop, Sound::Murmur, 0, 2}, {Do::Wait, {}, 0.5}, {Do::StopLoop, Sound::Murmur}, {Do::Wait, {}, 0.5}},
       false},
      {"stop all silences shots and loops at once",
       {{Do::StartLoop, Sound::Murmur}, {Do::Play, Sound::Cheer}, {Do::Wait, {}, 0.2}, {Do::StopAll},
        {Do::Wait, {}, 0.2}},
       false},
      {"a loop stopped and started again is heard",
       {{Do::StartLoop, Sound::Murmur}, {Do::Wait, {}, 0.1}, {Do::StopLoop, Sound::Murmur}, {Do::Wait, {}, 0.1},
        {Do::StartLoop, Sound::Murmur}, {Do::Wait, {}, 0.3}},
       true},
      {"a minimised window is silent", {{Do::StartLoop, Sound::Murmur}, {Do::Play, Sound::Cheer}, {Do::Pause},
                                         {Do::Wait, {}, 0.2}}, false},
      {"and the loop goes on when it is back",
       {{Do::StartLoop, Sound::Murmur}, {Do::Pause}, {Do::Wait, {}, 0.2}, {Do::Unpause}, {Do::Wait, {}, 0.2}}, true},
      {"a sound stopped while minimised stays stopped",
       {{Do::StartLoop, Sound::Murmur}, {Do::Pause}, {Do::StopAll}, {Do::Unpause}, {Do::Wait, {}, 0.2}}, false},
      {"a burst of shots beyond the pool still plays the newest",
       {{Do::Play, Sound::Cheer, 0, 40}, {Do::Wait, {}, 0.01}, {Do::StopAll}, {Do::Play, Sound::Tap, 0, 3},
        {Do::Wait, {}, 0.03}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left playing, and the short mix lets any remainder run out
    // unmeasured. The pause state is not reset here: the minimised row ends paused and the row
    // after it unpauses, so keep those two together.
    audio_.StopAll();
    Mix(0.05);
    const double rms = Run(c.script);
    if (c.heard) {
      EXPECT_GT(rms, kHeard);
    } else {
      // Exact zero means every sample in the last Wait was zero; even a faint tail fails.
      EXPECT_EQ(rms, 0.0);
    }
  }
  // The log has been filling since SetUp, so neither attaching nor the burst of 40 shots may write
  // a line.
  EXPECT_TRUE(log_.lines.empty());
}

// One stop could silence two stacked copies, so loudness is checked too. Two copies in step would
// roughly double the RMS, say 0.1 to 0.2, far outside the 1% allowed.
TEST_F(OpenALAudioTest, ALoopStartedTwiceIsAsLoudAsOnce) {
  const double once = Run({{Do::StartLoop, Sound::Murmur}, {Do::Wait, {}, 1.0}});
  audio_.StopAll();
  Mix(0.05);
  const double twice = Run({{Do::StartLoop, Sound::Murmur, 0, 2}, {Do::Wait, {}, 1.0}});
  EXPECT_NEAR(twice, once, once * 0.01);
}

// The device opens after the first frame: a loop the game started before
// then is heard once it opens, unless it was stopped meanwhile.
TEST(OpenALAudioOpenedLate, ALoopAskedForBeforeTheDeviceOpensStartsWithIt) {
  // This uses no fixture because the calls must come before Attach, which the fixture's SetUp has
  // already made.
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped before the device opened" : "still wanted");
    eng::MemoryLog log;
    eng::OpenALLoopback loopback;
    std::string why;
    ASSERT_TRUE(loopback.Open(kRate, &why)) << why;
    eng::OpenALAudio audio;
    audio.StartLoop(Sound::Murmur);
    audio.Play(Sound::Cheer);  // its moment is gone by the time the device opens
    if (stopped) audio.StopLoop(Sound::Murmur);
    ASSERT_TRUE(audio.Attach(loopback.device(), loopback.attrs(), MakeSoundSet(), log));
    std::vector<float> out(kRate / 2);
    loopback.Render(out.data(), static_cast<int>(out.size()));
    double sum = 0;
    for (float v : out) sum += static_cast<double>(v) * v;
    // Exact silence here also shows that the early cheer was dropped, so the sound heard in the
    // other pass must be the loop.
    if (stopped) {
      EXPECT_EQ(sum, 0.0);
    } else {
      EXPECT_GT(std::sqrt(sum / out.size()), 1e-3);
    }
  }
}

TEST(OpenALAudioNoDevice, WithoutADeviceEveryCallIsNothing) {
  eng::MemoryLog log;
  eng::OpenALAudio audio;
  EXPECT_FALSE(audio.Attach(nullptr, nullptr, MakeSoundSet(), log));
  EXPECT_EQ(log.lines.size(), 1u) << "one line says why there is no sound";
  EXPECT_FALSE(audio.running());
  // These calls have no result to check; the test passes if they return without crashing.
  audio.Play(Sound::GavelKnock);
  audio.StartLoop(Sound::Murmur);
  audio.StopLoop(Sound::Murmur);
  audio.StopAll();
}

}  // namespace
