// TipAnimator: one swipe hint under the HUD's hint holder. From its first
// start it loops forever: swell while drifting outward, then shrink away
// sliding further out, a new cycle every 0.81 s. isLeft picks the Guilty
// (left) or Not Guilty (right) hint. Main thread only.
#pragma once
#include "engine/component.h"

class TipAnimator : public eng::Component {
 public:
  bool isLeft = false;

  void Start() override;
  void PulseLeft();
  void PulseRight();

  ENG_INVOKABLE(TipAnimator, ENG_METHOD(TipAnimator, PulseLeft), ENG_METHOD(TipAnimator, PulseRight))

 private:
  void Cycle(float side);  // -1 left, +1 right
};
