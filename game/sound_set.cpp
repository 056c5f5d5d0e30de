#include "game/sound_set.h"


using eng::Sound;
using eng::synth::Add;
using eng::synth::Env;
using eng::synth::Hiss;
using eng::synth::Noise;
using eng::synth::Shape;
using eng::synth::Tone;
using eng::synth::Wave;

// Loud enough to hear over the gallery; knock, stamp, jingle and a pop can
// meet in one moment and still sum under full scale.
const std::array<float, eng::kSoundCount> kSoundPeak = {
    0.42f,  // GavelKnock
    0.46f,  // GavelDoubleKnock
    0.05f,  // Murmur: a bed, never in front
    0.28f,  // Cheer
    0.28f,  // Gasp
    0.28f,  // Groan
    0.16f,  // Whoosh
    0.16f,  // Tap
    0.12f,  // Footstep
    0.26f,  // JingleHigh
    0.24f,  // JingleMid
    0.24f,  // JingleLow
    0.16f,  // RowPop
};

namespace {

Wave Blank(float seconds) { return Wave(eng::synth::Samples(seconds), 0.f); }

// Uniform in [lo, hi), from the recipe's own generator.
float Between(Noise& n, float lo, float hi) { return lo + (hi - lo) * 0.5f * (n.Next() + 1.f); }

Env Hit(float decayS, float lengthS) { return {0.0006f, decayS, lengthS}; }

// A hardwood mallet on a block: a falling low thump, a few quickly damped
// body modes and a short bright click. pitch < 1 makes it bigger.
void Knock(Wave& w, float at, float pitch, float weight) {
  Add(w, Tone{at, 120.f * pitch, 60.f * pitch, 0.55f * weight, Shape::Sine, Hit(0.035f, 0.2f)});
  const float modes[][3] = {{310, 0.7f, 0.03f}, {620, 0.55f, 0.022f}, {1130, 0.35f, 0.014f}, {2250, 0.15f, 0.007f}};
  for (const auto& m : modes)
    Add(w, Tone{at, m[0] * pitch, m[0] * pitch * 0.97f, m[1] * weight, Shape::Sine, Hit(m[2], 0.2f)});
  Add(w, Hiss{at, 2600.f, 2600.f, 1.5f, 0.9f * weight, {0.0003f, 0.004f, 0.03f}, 7});
}

// Crowd voices: saw "vowels" gliding from hz0 by `slide`, dulled afterwards
// by the recipe's low-pass.
void Voices(Wave& w, Noise& n, int count, float startS, float hz0, float hz1, float slide, Env env, float amp) {
  for (int i = 0; i < count; ++i) {
    const float hz = Between(n, hz0, hz1);
    Tone t{startS + Between(n, 0.f, 0.12f), hz, hz * slide, amp, Shape::Saw, env, Between(n, 4.f, 6.5f), 0.025f};
    t.env.lengthS *= Between(n, 0.8f, 1.f);
    Add(w, t);
  }
}

Wave GavelKnock() {
  Wave w = Blank(0.28f);
  Knock(w, 0.f, 1.f, 1.f);
  return w;
}

Wave GavelDoubleKnock() {
  Wave w = Blank(0.45f);
  Knock(w, 0.f, 0.85f, 1.f);
  Knock(w, 0.16f, 0.8f, 1.25f);
  return w;
}

// Many people talking low: short band-passed syllables at random pitches
// over a soft broadband bed, folded into a seamless loop.
Wave Murmur() {
  constexpr float kLoopS = 4.f, kCrossfadeS = 0.5f;
  Wave w = Blank(kLoopS + kCrossfadeS);
  Noise n(11);
  Add(w, Hiss{0.f, 550.f, 550.f, 0.7f, 0.35f, {0.01f, 1e6f, kLoopS + kCrossfadeS}, 3});
  for (int voice = 0; voice < 7; ++voice) {
    for (float t = Between(n, 0.f, 0.3f); t < kLoopS + kCrossfadeS - 0.3f; t += Between(n, 0.18f, 0.45f)) {
      const Env syllable{0.04f, Between(n, 0.06f, 0.12f), Between(n, 0.15f, 0.28f)};
      const float formant = Between(n, 420.f, 950.f);
      Add(w, Hiss{t, formant, formant * Between(n, 0.85f, 1.15f), 3.f, 1.f, syllable,
                  static_cast<uint32_t>(voice * 977 + static_cast<int>(t * 1000))});
      const float pitch = Between(n, 100.f, 220.f);
      Add(w, Tone{t, pitch, pitch * Between(n, 0.9f, 1.1f), 0.2f, Shape::Triangle, syllable});
    }
  }
  eng::synth::MakeLoop(w, kCrossfadeS);
  return w;
}

Wave Cheer() {
  Wave w = Blank(1.7f);
  Noise n(21);
  Add(w, Hiss{0.f, 1100.f, 1500.f, 0.8f, 0.7f, {0.15f, 0.55f, 1.6f}, 5});
  Voices(w, n, 7, 0.f, 320.f, 560.f, 1.2f, {0.08f, 0.5f, 1.3f}, 0.16f);
  for (int i = 0; i < 28; ++i)  // hands clapping
    Add(w, Hiss{Between(n, 0.05f, 1.3f), 1800.f, 1800.f, 1.2f, Between(n, 0.3f, 0.6f), Hit(0.008f, 0.04f),
                static_cast<uint32_t>(100 + i)});
  eng::synth::LowPassAll(w, 3000.f);
  return w;
}

// A sharp intake of breath, then a low disapproving "ooh".
Wave Gasp() {
  Wave w = Blank(1.0f);
  Noise n(31);
  Add(w, Hiss{0.f, 900.f, 2000.f, 1.2f, 0.9f, {0.06f, 0.14f, 0.35f}, 9});
  Voices(w, n, 6, 0.2f, 140.f, 200.f, 0.85f, {0.1f, 0.35f, 0.75f}, 0.2f);
  Add(w, Hiss{0.2f, 500.f, 420.f, 2.f, 0.3f, {0.1f, 0.35f, 0.75f}, 13});
  eng::synth::LowPassAll(w, 1100.f);
  return w;
}

// A disappointed "aww", falling.
Wave Groan() {
  Wave w = Blank(1.25f);
  Noise n(41);
  Voices(w, n, 7, 0.f, 230.f, 290.f, 0.65f, {0.1f, 0.6f, 1.1f}, 0.18f);
  Add(w, Hiss{0.f, 700.f, 400.f, 2.f, 0.35f, {0.1f, 0.6f, 1.1f}, 17});
  eng::synth::LowPassAll(w, 900.f);
  return w;
}

Wave Whoosh() {
  Wave w = Blank(0.36f);
  Add(w, Hiss{0.f, 500.f, 1900.f, 1.6f, 1.f, {0.15f, 0.07f, 0.35f}, 19});
  return w;
}

Wave Tap() {
  Wave w = Blank(0.07f);
  Add(w, Tone{0.f, 1500.f, 1300.f, 1.f, Shape::Sine, Hit(0.012f, 0.06f)});
  Add(w, Tone{0.f, 3100.f, 3000.f, 0.3f, Shape::Sine, Hit(0.006f, 0.04f)});
  Add(w, Hiss{0.f, 3400.f, 3400.f, 2.f, 0.3f, Hit(0.003f, 0.02f), 23});
  return w;
}

// A soft shoe on a wooden floor.
Wave Footstep() {
  Wave w = Blank(0.14f);
  Add(w, Hiss{0.f, 300.f, 260.f, 1.f, 1.f, {0.003f, 0.03f, 0.12f}, 29});
  Add(w, Tone{0.f, 90.f, 70.f, 0.6f, Shape::Sine, {0.003f, 0.03f, 0.12f}});
  Add(w, Hiss{0.005f, 1200.f, 1200.f, 1.5f, 0.25f, Hit(0.01f, 0.05f), 31});
  return w;
}

// A small bell: the fundamental, a bright octave and a little twelfth.
void Bell(Wave& w, float at, float hz, float decayS, Shape body) {
  const float length = decayS * 3.f;
  Add(w, Tone{at, hz, hz, 1.f, body, {0.004f, decayS, length}});
  Add(w, Tone{at, hz * 2.f, hz * 2.f, 0.35f, Shape::Sine, {0.004f, decayS * 0.5f, length}});
  Add(w, Tone{at, hz * 3.f, hz * 3.f, 0.12f, Shape::Sine, {0.004f, decayS * 0.3f, length}});
}

struct Note {
  float atS, hz, decayS;
};

template <std::size_t N>
Wave Jingle(const Note (&notes)[N], Shape body) {
  Wave w = Blank(notes[N - 1].atS + notes[N - 1].decayS * 3.f + 0.01f);
  for (const Note& n : notes) Bell(w, n.atS, n.hz, n.decayS, body);
  return w;
}

Wave JingleHigh() {  // C5 E5 G5 C6, up
  const Note notes[] = {{0.f, 523.3f, 0.15f}, {0.11f, 659.3f, 0.15f}, {0.22f, 784.f, 0.15f}, {0.33f, 1046.5f, 0.3f}};
  return Jingle(notes, Shape::Sine);
}

Wave JingleMid() {  // C5 D5 C5, level
  const Note notes[] = {{0.f, 523.3f, 0.14f}, {0.14f, 587.3f, 0.14f}, {0.28f, 523.3f, 0.25f}};
  return Jingle(notes, Shape::Sine);
}

Wave JingleLow() {  // G4 E4 C4 B3, down and dull
  const Note notes[] = {{0.f, 392.f, 0.14f}, {0.16f, 329.6f, 0.14f}, {0.32f, 261.6f, 0.14f}, {0.5f, 246.9f, 0.3f}};
  return Jingle(notes, Shape::Triangle);
}

Wave RowPop() {
  Wave w = Blank(0.08f);
  Add(w, Tone{0.f, 1100.f, 350.f, 1.f, Shape::Sine, {0.001f, 0.02f, 0.07f}});
  return w;
}

}  // namespace

eng::SoundClip MakeSound(Sound sound) {
  Wave (*const recipes[eng::kSoundCount])() = {GavelKnock, GavelDoubleKnock, Murmur, Cheer, Gasp, Groan, Whoosh,
                                               Tap, Footstep, JingleHigh, JingleMid, JingleLow, RowPop};
  const auto i = static_cast<std::size_t>(sound);
  const bool loop = sound == Sound::Murmur;
  eng::SoundClip clip = eng::synth::Finish(recipes[i](), kSoundPeak[i], loop ? 0.f : 0.004f);
  clip.loop = loop;
  return clip;
}

eng::SoundSet MakeSoundSet() {
  eng::SoundSet set;
  for (std::size_t i = 0; i < eng::kSoundCount; ++i) set[i] = MakeSound(static_cast<Sound>(i));
  return set;
}
