/*
 * Poses an object's named children from two clips on separate clocks. Play and SetLayer look the
 * children up once, and Advance then poses the state's clip first and the layer second, so the
 * layer wins where both set the same part.
 */
#include "engine/animator.h"

#include "engine/object.h"

namespace eng {

void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  // clip_ points into the controller just released, which may be gone now, so it must not outlive
  // it.
  clip_ = nullptr;
  state_.clear();
  parts_.clear();
}

void Animator::Play(const std::string& state) {
  if (!controller_) return;
  const Clip* clip = controller_->Find(state);
  if (!clip) return;  // unknown state: the pose and the current state stay
  clip_ = clip;
  state_ = state;
  time_ = 0.f;
  parts_.clear();
  for (auto& name : clip->parts) parts_.push_back(object()->Find(name));
  if (clip_->pose) clip_->pose(0.f, parts_.data());
}

void Animator::Advance(float dt) {
  if (clip_) {
    time_ += dt * speed;
    if (clip_->pose) clip_->pose(time_, parts_.data());
  }
  if (layer_.pose) {
    layerTime_ += dt;
    layer_.pose(layerTime_, layerParts_.data());
  }
}

void Animator::SetLayer(Clip layer) {
  layer_ = std::move(layer);
  layerTime_ = 0.f;
  layerParts_.clear();
  for (auto& name : layer_.parts) layerParts_.push_back(object()->Find(name));
}

}  // namespace eng
