// Where the particles of a burst are: particle i of a ParticleBurst is a pure
// function of the burst's seed, i and elapsed(), so replays and screenshots
// match. The renderer calls this while drawing; it never changes the burst.
#pragma once
#include "engine/math.h"
#include "engine/render_data.h"

namespace eng::render {

struct Particle {
  Vec3 offset;  // from the burst's origin, in the burst's units
  float size;   // full width, same units
  Color color;  // alpha already faded by age
};

// Particle i at the burst's current time; false when it is not visible (the
// burst is not playing, i is out of range, or the particle's life is over).
// planar bursts (under a canvas) fly in the XY plane only.
bool EvaluateParticle(const ParticleBurst& burst, int i, bool planar, Particle* out);

}  // namespace eng::render
