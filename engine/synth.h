// Synth: the building blocks the game's sounds are made of at start-up
// (oscillators, noise, envelopes, filters), and the clip format the audio
// service plays: mono PCM16 at kSynthRate. Pure code, no sound API, so the
// set can be checked in tests and rendered the same on every machine.
//
// Work in a float Wave (full scale = 1), then Finish() it into a SoundClip.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio.h"

namespace eng {

constexpr int kSynthRate = 22050;  // samples per second

struct SoundClip {
  std::vector<int16_t> pcm;  // mono
  bool loop = false;         // the end runs into the start without a jump
};
using SoundSet = std::array<SoundClip, kSoundCount>;  // indexed by Sound

namespace synth {

using Wave = std::vector<float>;

inline int Samples(float seconds) { return static_cast<int>(seconds * kSynthRate + 0.5f); }

enum class Shape { Sine, Triangle, Saw };

// Attack-decay envelope: linear rise over attackS, then exponential fall
// with time constant decayS, ramped to zero over the last 5 ms of lengthS.
struct Env {
  float attackS = 0.002f;
  float decayS = 0.1f;
  float lengthS = 0.5f;
};

// Deterministic white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();

 private:
  uint32_t state_;
};

// Resonant band-pass (state-variable filter), one sample at a time.
class BandPass {
 public:
  BandPass(float hz, float q) { Tune(hz, q); }
  void Tune(float hz, float q);
  float Step(float in);

 private:
  float f_ = 0, damp_ = 0, low_ = 0, band_ = 0;
};

// One-pole low-pass, one sample at a time.
class LowPass {
 public:
  explicit LowPass(float hz) { Tune(hz); }
  void Tune(float hz);
  float Step(float in) { return y_ += a_ * (in - y_); }

 private:
  float a_ = 0, y_ = 0;
};

// A tone gliding exponentially from hz0 to hz1, added at startS.
struct Tone {
  float startS = 0;
  float hz0 = 440, hz1 = 440;
  float amp = 1;
  Shape shape = Shape::Sine;
  Env env;
  float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};
void Add(Wave& w, const Tone& t);

// Band-passed noise whose centre glides from hz0 to hz1, added at startS.
struct Hiss {
  float startS = 0;
  float hz0 = 1000, hz1 = 1000;
  float q = 1;
  float amp = 1;
  Env env;
  uint32_t seed = 1;
};
void Add(Wave& w, const Hiss& h);

// Runs the whole wave through a one-pole low-pass (dulls buzzy voices).
void LowPassAll(Wave& w, float hz);

// The largest absolute sample.
float Peak(const Wave& w);

// Scales to peak (fraction of full scale), fades in over at most 0.5 ms and
// out over fadeS (no click at either end) and converts to PCM16.
SoundClip Finish(Wave w, float peak, float fadeS = 0.004f);

// Folds the last crossfadeS of w over its start, so played in a loop the
// seam has no jump; w gets shorter by crossfadeS. Finish with fadeS = 0.
void MakeLoop(Wave& w, float crossfadeS);

}  // namespace synth
}  // namespace eng
