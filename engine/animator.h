// Animator: plays procedural clips (functions of time that pose named child
// parts) from a replaceable controller. Play switches at once and restarts
// the clip; a state the controller lacks (including "") leaves the pose and
// the current state as they are. Clips pose children only, never the root,
// so tweens on the root and clips never fight.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

class Object;

struct Clip {
  std::vector<std::string> parts;  // child names, resolved once per object
  // Poses the resolved parts (same order as `parts`, nullptr when missing) at
  // time t in seconds (already scaled by speed).
  std::function<void(float t, Object* const* parts)> pose;
};

struct AnimatorController {
  std::string name;
  std::vector<std::pair<std::string, Clip>> states;
  const Clip* Find(const std::string& state) const {
    for (auto& [n, c] : states)
      if (n == state) return &c;
    return nullptr;
  }
};
using ControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
 public:
  float speed = 1.f;

  // At once: nothing plays (the pose stays) until the next Play.
  void SetController(ControllerPtr controller);
  const AnimatorController* controller() const { return controller_.get(); }
  // Poses the clip's start at once, then advances with the frame; safe from
  // any callback.
  void Play(const std::string& state);
  const std::string& state() const { return state_; }
  float time() const { return time_; }
  // Frame step: advances time by dt * speed and poses the parts, then the
  // layer's.
  void Advance(float dt);

  // A second clip posed over the state's every frame, on its own clock (dt,
  // not scaled by speed). Play, speed and SetController never see it, so a
  // layer may come and go without changing what the state does; an empty
  // clip removes it.
  void SetLayer(Clip layer);
  float layerTime() const { return layerTime_; }

 private:
  ControllerPtr controller_;
  const Clip* clip_ = nullptr;
  std::string state_;
  float time_ = 0.f;
  std::vector<Object*> parts_;
  Clip layer_;
  float layerTime_ = 0.f;
  std::vector<Object*> layerParts_;
};

}  // namespace eng
