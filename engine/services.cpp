/*
 * Draws random numbers and keeps, per layer, a bit mask of the layers it ignores.
 */
#include "engine/services.h"

namespace eng {

Random::Random() : gen_(std::random_device{}()) {}

int Random::Range(int n) {
  // An empty range gives 0; the distribution needs its upper bound no lower than 0.
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(gen_);
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  // 24 random bits over [0, 2^24] inclusive, so both ends can occur.
  const uint32_t k = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(gen_);
  // Both integers convert to float exactly: Range(2, 4) with k = 2^23 gives 3.
  return a + (b - a) * (static_cast<float>(k) / static_cast<float>(1u << 24));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    // Both rows are written, so order does not matter: ignoring 2 and 5 sets bit 5 in row 2 and
    // bit 2 in row 5.
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignore_[a] >> b) & 1u;
}

}  // namespace eng
