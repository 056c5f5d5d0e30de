/*
 * Turns pointer drags into swipe words for the core and keeps a marker object under the finger
 * meanwhile. The constructor binds both handlers; on release OnEndDrag normalises the
 * press-to-release vector and GetDragDirection picks its dominant axis.
 */
#include "game/touch_layer.h"

#include <cmath>

#include "engine/context.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/globals.h"

namespace {
// Below this length a vector has no direction (it normalises to zero).
constexpr float kMinDirectionLength = 1e-5f;
}  // namespace

TouchLayer::TouchLayer() {
  acceptsKeySwipes = true;
  reachesWindow = true;  // a thumb on the bars beside a landscape game still swipes
  // Both callbacks capture this, so the layer must stay at one address for as long as they can
  // fire.
  onDrag = [this](const eng::PointerData& d) { OnDrag(d); };
  onEndDrag = [this](const eng::PointerData& d) { OnEndDrag(d); };
}

void TouchLayer::Toggle(bool _on) { object()->SetActive(_on); }

void TouchLayer::OnDrag(const eng::PointerData& data) {
  if (cursorDragger) cursorDragger->transform.SetPosition(eng::Vec3(data.position, 0.f));
}

void TouchLayer::OnEndDrag(const eng::PointerData& data) {
  eng::LogL("Press position + ", eng::ToString(data.pressPosition));
  eng::LogL("End position + ", eng::ToString(data.position));
  const eng::Vec2 delta = data.position - data.pressPosition;
  const float len = glm::length(delta);
  // A tap has zero length, and without this test the division would give NaN. The zero vector
  // instead ends up as Down, which passes an empty string.
  const eng::Vec2 dir2 = len > kMinDirectionLength ? delta / len : eng::Vec2(0.f);
  const eng::Vec3 dir(dir2, 0.f);
  eng::LogL("norm + ", eng::ToString(dir));
  const char* out = "";
  switch (GetDragDirection(dir)) {
    case DraggedDirection::Right: out = "right"; break;
    case DraggedDirection::Left: out = "left"; break;
    case DraggedDirection::Up:
    case DraggedDirection::Down: out = ""; break;
  }
  if (gv::core) gv::core->PassDragDirection(out);
}

TouchLayer::DraggedDirection TouchLayer::GetDragDirection(eng::Vec3 dragVector) {
  DraggedDirection d;
  const char* name;
  // A tie counts as vertical: a drag of (30, 30) is Up and so passes an empty string.
  if (std::fabs(dragVector.x) > std::fabs(dragVector.y)) {
    d = dragVector.x > 0.f ? DraggedDirection::Right : DraggedDirection::Left;
    name = dragVector.x > 0.f ? "Right" : "Left";
  } else {
    d = dragVector.y > 0.f ? DraggedDirection::Up : DraggedDirection::Down;
    name = dragVector.y > 0.f ? "Up" : "Down";
  }
  eng::LogLine(name);
  return d;
}
