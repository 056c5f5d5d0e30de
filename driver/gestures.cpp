/*
 * Plays taps and swipes as pointer events spread over frames, and finds the point where a button
 * can be hit. StartTap and StartSwipe queue the press and set kind_; later Continue calls queue
 * one event apiece until the release sets kind_ back to None. FindButtonCentre keeps no state and
 * only supplies the point to press.
 */
#include "driver/gestures.h"

#include "driver/input_tape.h"
#include "engine/app.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/button_core.h"

namespace {
constexpr float kMinButtonPx = 4.f;

ButtonCore* FindButton(eng::Object* o, const std::string& id) {
  if (!o->activeSelf()) return nullptr;
  if (auto* b = o->GetComponent<ButtonCore>(); b && b->buttonID == id) return b;
  for (auto& c : o->children())
    if (ButtonCore* b = FindButton(c.get(), id)) return b;
  return nullptr;
}

eng::Vec2 HitSize(const eng::Object* o, const eng::Clickable* c) {
  // A size with a zero side counts as unset, so the object's image decides how large the target
  // is.
  if (c->size.x > 0.f && c->size.y > 0.f) return c->size;
  if (auto* img = o->GetComponent<eng::Image>()) return img->size;
  return c->size;
}
}  // namespace

bool FindButtonCentre(eng::Scene& scene, const std::string& id, eng::Vec2* centre) {
  for (auto& root : scene.roots()) {
    ButtonCore* b = FindButton(root.get(), id);
    if (!b || !b->object()->activeInHierarchy()) continue;
    const eng::Rect r = eng::ScreenRect(b->object(), HitSize(b->object(), b));
    const eng::Vec2 size = r.max - r.min;
    // A match that is too small or covered ends the search with false; later roots are not tried.
    if (size.x < kMinButtonPx || size.y < kMinButtonPx) return false;
    const eng::Vec2 c = (r.min + r.max) * 0.5f;
    if (eng::Ctx().events.RaycastTop(c) != b->object()) return false;
    *centre = c;
    return true;
  }
  return false;
}

void Gestures::Queue(const eng::InputEvent& e) {
  app_.Queue(e);
  if (tape_) tape_->Add(e);
}

void Gestures::StartTap(eng::Vec2 at) {
  Queue({eng::InputEvent::PointerDown, at});
  kind_ = Kind::TapUp;
  at_ = at;
}

void Gestures::StartSwipe(eng::Vec2 from, eng::Vec2 to) {
  Queue({eng::InputEvent::PointerDown, from});
  kind_ = Kind::Swipe;
  at_ = from;
  to_ = to;
  step_ = 0;
}

bool Gestures::Continue() {
  switch (kind_) {
    case Kind::None: return false;
    case Kind::TapUp:
      Queue({eng::InputEvent::PointerUp, at_});
      kind_ = Kind::None;
      return true;
    case Kind::Swipe:
      // With four moves, calls 1 to 4 reach 25, 50, 75 and 100 percent of the way, and the fifth
      // queues the release.
      if (++step_ <= kSwipeMoves) {
        Queue({eng::InputEvent::PointerMove, at_ + (to_ - at_) * (static_cast<float>(step_) / kSwipeMoves)});
      } else {
        Queue({eng::InputEvent::PointerUp, to_});
        kind_ = Kind::None;
      }
      return true;
  }
  return false;
}
