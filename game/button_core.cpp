/*
 * Hands each button's click to the current Core, if one exists.
 */
#include "game/button_core.h"

#include "game/core.h"
#include "game/globals.h"

ButtonCore::ButtonCore() {
  onClick = [this] { OnClick(); };
}

void ButtonCore::OnClick() {
  if (gv::core) gv::core->ButtonClick(buttonID.c_str(), this);
}
