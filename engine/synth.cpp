#include "engine/synth.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kReleaseS = 0.005f;  // every envelope ends with this ramp, so a cut never clicks
constexpr float kGuardS = 0.0005f;   // fade-in of a finished clip

float Wrap(float phase) { return phase - std::floor(phase); }

float Osc(Shape s, float phase) {
  switch (s) {
    case Shape::Sine: return std::sin(2.f * kPi * phase);
    case Shape::Triangle: return 1.f - 4.f * std::fabs(phase - 0.5f);
    case Shape::Saw: return 2.f * phase - 1.f;
  }
  return 0.f;
}

// An Env sample by sample, the decay a product rather than an exp per sample.
class EnvSteps {
 public:
  explicit EnvSteps(const Env& e)
      : e_(e), fall_(std::exp(-1.f / (e.decayS * kSynthRate))), release_(std::min(kReleaseS, e.lengthS * 0.5f)) {}
  float Next() {
    const float t = static_cast<float>(i_++) / kSynthRate;
    if (t >= e_.lengthS) return 0.f;
    float v;
    if (t < e_.attackS) {
      v = t / e_.attackS;
    } else {
      v = level_;
      level_ *= fall_;
    }
    return t > e_.lengthS - release_ ? v * (e_.lengthS - t) / release_ : v;
  }

 private:
  Env e_;
  float fall_, release_;
  float level_ = 1.f;
  int i_ = 0;
};

// Sample range [first, end) of a part starting at startS, clipped to w.
void Range(const Wave& w, float startS, float lengthS, int* first, int* end) {
  *first = std::max(0, Samples(startS));
  *end = std::min(static_cast<int>(w.size()), Samples(startS + lengthS));
}
}  // namespace

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
}

void BandPass::Tune(float hz, float q) {
  // The state-variable filter is stable well below a sixth of the rate.
  const float fc = std::min(hz, kSynthRate * 0.16f);
  f_ = 2.f * std::sin(kPi * fc / kSynthRate);
  damp_ = 1.f / std::max(q, 0.5f);
}

float BandPass::Step(float in) {
  low_ += f_ * band_;
  const float high = in - low_ - damp_ * band_;
  band_ += f_ * high;
  return band_ * damp_;  // about unity gain at the centre
}

void LowPass::Tune(float hz) { a_ = 1.f - std::exp(-2.f * kPi * hz / kSynthRate); }

void Add(Wave& w, const Tone& t) {
  int first = 0, end = 0;
  Range(w, t.startS, t.env.lengthS, &first, &end);
  const float glide = t.env.lengthS > 0.f ? std::exp(std::log(t.hz1 / t.hz0) / (t.env.lengthS * kSynthRate)) : 1.f;
  EnvSteps env(t.env);
  float phase = 0.f, hz = t.hz0;
  for (int i = first; i < end; ++i) {
    float now = hz;
    if (t.vibratoDepth > 0.f)
      now *= 1.f + t.vibratoDepth * std::sin(2.f * kPi * t.vibratoHz * static_cast<float>(i - first) / kSynthRate);
    w[i] += t.amp * env.Next() * Osc(t.shape, phase);
    phase = Wrap(phase + now / kSynthRate);
    hz *= glide;
  }
}

void Add(Wave& w, const Hiss& h) {
  int first = 0, end = 0;
  Range(w, h.startS, h.env.lengthS, &first, &end);
  constexpr int kRetuneSamples = 32;
  const float glide = h.env.lengthS > 0.f ? std::log(h.hz1 / h.hz0) / h.env.lengthS : 0.f;
  EnvSteps env(h.env);
  Noise noise(h.seed);
  BandPass bp(h.hz0, h.q);
  for (int i = first; i < end; ++i) {
    if (glide != 0.f && (i - first) % kRetuneSamples == 0)
      bp.Tune(h.hz0 * std::exp(glide * static_cast<float>(i - first) / kSynthRate), h.q);
    w[i] += h.amp * env.Next() * bp.Step(noise.Next());
  }
}

void LowPassAll(Wave& w, float hz) {
  LowPass lp(hz);
  for (float& v : w) v = lp.Step(v);
}

float Peak(const Wave& w) {
  float p = 0.f;
  for (float v : w) p = std::max(p, std::fabs(v));
  return p;
}

SoundClip Finish(Wave w, float peak, float fadeS) {
  const float p = Peak(w);
  const float gain = p > 0.f ? peak / p : 0.f;
  const int n = static_cast<int>(w.size());
  // The start only guards against a stray first sample (the envelopes
  // shape the attack, and a knock must keep its snap); the end is a fade.
  const int fadeIn = std::min(Samples(std::min(fadeS, kGuardS)), n / 2);
  const int fadeOut = std::min(Samples(fadeS), n / 2);
  SoundClip c;
  c.pcm.resize(w.size());
  for (int i = 0; i < n; ++i) {
    float v = w[i] * gain;
    if (i < fadeIn) v *= static_cast<float>(i) / fadeIn;
    if (n - 1 - i < fadeOut) v *= static_cast<float>(n - 1 - i) / fadeOut;
    c.pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  }
  return c;
}

void MakeLoop(Wave& w, float crossfadeS) {
  const int c = std::min(Samples(crossfadeS), static_cast<int>(w.size()) / 2);
  const int n = static_cast<int>(w.size());
  // Equal-power: the bed is noise, so the two halves add in power, not in level.
  for (int i = 0; i < c; ++i) {
    const float x = 0.5f * kPi * static_cast<float>(i) / c;
    w[i] = w[i] * std::sin(x) + w[n - c + i] * std::cos(x);
  }
  w.resize(n - c);
}

}  // namespace eng::synth
