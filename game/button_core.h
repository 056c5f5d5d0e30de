// ButtonCore: a tappable UI element. It is the element's click target (an
// eng::Clickable, hit-tested with the Image on the same object unless given a
// size) and reports each click the event system delivers as
// gv::core->ButtonClick(buttonID, this). Presses and releases do nothing.
// Whether a button counts is decided by showing or hiding its object.
#pragma once
#include <string>

#include "engine/ui.h"

class ButtonCore : public eng::Clickable {
 public:
  std::string buttonID;

  ButtonCore();
  void OnClick();

  ENG_INVOKABLE(ButtonCore, ENG_METHOD(ButtonCore, OnClick))
};
