// TouchLayer: the full-screen swipe surface. It is a drag target (an
// eng::Draggable that also takes the arrow keys as swipes, and presses in the
// bars beside a game area narrower than the window) and turns every
// finished drag, however short, into "left", "right" or "" for
// gv::core->PassDragDirection. While a drag moves, cursorDragger follows the
// finger. The courtroom shows the layer during a hearing and hides it at the
// verdict; the layer itself keeps no state between gestures.
#pragma once
#include "engine/math.h"
#include "engine/ui.h"

class TouchLayer : public eng::Draggable {
 public:
  enum class DraggedDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

  eng::Object* cursorDragger = nullptr;

  TouchLayer();
  void Toggle(bool _on);

  void OnDrag(const eng::PointerData& data);
  void OnEndDrag(const eng::PointerData& data);

  ENG_INVOKABLE(TouchLayer)

 private:
  DraggedDirection GetDragDirection(eng::Vec3 dragVector);
};
