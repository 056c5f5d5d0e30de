/*
 * Builds shared materials and runs a burst's clock, which stops once it has passed the lifetime.
 */
#include "engine/render_data.h"

namespace eng {

MaterialPtr MakeMaterial(const std::string& name, Color color, float rim, bool toon) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  m->rim = rim;
  m->toon = toon;
  return m;
}

void ParticleBurst::Play() {
  playing_ = true;
  elapsed_ = 0.f;
  // Counts a restart in mid-burst too, when playing() stays true and shows no change.
  ++plays_;
}

void ParticleBurst::Advance(float dt) {
  if (!playing_) return;
  elapsed_ += dt;
  if (elapsed_ > lifetime) playing_ = false;
}

}  // namespace eng
