#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

namespace eng::render {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Well-mixed bits of (seed, particle, channel); a stateless hash keeps every
// particle independent of how many frames were drawn.
float Hash01(uint32_t seed, uint32_t i, uint32_t channel) {
  uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ channel * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.f / 16777216.f);
}

}  // namespace

bool EvaluateParticle(const ParticleBurst& b, int i, bool planar, Particle* out) {
  if (!b.playing() || i < 0 || i >= b.count || b.lifetime <= 0.f) return false;
  auto rnd = [&](uint32_t ch) { return Hash01(b.seed, static_cast<uint32_t>(i), ch); };
  float life = b.lifetime * (0.6f + 0.4f * rnd(0));
  float t = b.elapsed();
  if (t < 0.f || t >= life) return false;

  Vec3 dir;
  float angle = kTwoPi * rnd(1);
  if (planar) {
    dir = {std::cos(angle), std::sin(angle), 0.f};
  } else {
    // Mostly upward, like confetti thrown off a desk.
    float y = 0.15f + 0.85f * rnd(2);
    float r = std::sqrt(std::max(0.f, 1.f - y * y));
    dir = {r * std::cos(angle), y, r * std::sin(angle)};
  }
  float speed = b.speed * (0.45f + 0.55f * rnd(3));
  float age = t / life;
  out->offset = dir * (speed * t) + Vec3{0.f, 0.5f * b.gravity * t * t, 0.f};
  out->size = b.size * (0.7f + 0.6f * rnd(4)) * (1.f - 0.4f * age);
  out->color = glm::mix(b.colorA, b.colorB, rnd(5));
  // Hold full strength for the first half of the life, then fade out.
  float fade = 1.f - std::clamp((age - 0.5f) * 2.f, 0.f, 1.f);
  out->color.w *= fade * fade * (3.f - 2.f * fade);
  return out->color.w > 0.f && out->size > 0.f;
}

}  // namespace eng::render
