/*
 * Keeps no cached layout: each query walks the canvases afresh into a back-to-front target list,
 * then searches it from the top down to the floor set by the last active blocker. A press fixes
 * which Clickable and Draggable the gesture belongs to; later moves and the release act on those
 * two and recheck cover or the hit, because callbacks can change the hierarchy in between.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/context.h"
#include "engine/scene.h"

namespace eng {

Rect ScreenRect(const Object* obj, Vec2 size) {
  const Mat4 m = obj->transform.worldMatrix();
  // Starts inverted so the first corner replaces both bounds. Using all four corners keeps min
  // below max under rotation or negative scale.
  Rect r{Vec2(1e9f), Vec2(-1e9f)};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const Vec4 p = m * Vec4(size.x * sx, size.y * sy, 0.f, 1.f);
      r.min = glm::min(r.min, Vec2(p));
      r.max = glm::max(r.max, Vec2(p));
    }
  return r;
}

namespace {

Vec2 HitSize(const Object* o, Vec2 own) {
  // Both sides must be positive, so a size of 80 x 0 also falls back to the Image.
  if (own.x > 0.f && own.y > 0.f) return own;
  if (auto* img = o->GetComponent<Image>()) return img->size;
  return own;
}

struct Target {
  Object* o;
  Vec2 size;
};

// Raycast targets in drawing order (later is on top). Those before `floor`
// lie beneath the topmost active blocker and take no input.
struct Targets {
  std::vector<Target> list;
  size_t floor = 0;
};

void CollectTargets(Object* o, Targets& out) {
  if (!o->activeSelf()) return;
  // Taken before this object is added, so the blocker's own target and its children stay at or
  // above the floor. With three targets already listed, floor becomes 3; a later blocker overrides
  // it.
  if (auto* b = o->GetComponent<InputBlocker>(); b && b->blocking) out.floor = out.list.size();
  if (auto* c = o->GetComponent<Clickable>())
    out.list.push_back({o, HitSize(o, c->size)});
  else if (auto* d = o->GetComponent<Draggable>())
    out.list.push_back({o, HitSize(o, d->size)});
  else if (auto* img = o->GetComponent<Image>(); img && img->raycastTarget)
    out.list.push_back({o, img->size});
  for (auto& ch : o->children()) CollectTargets(ch.get(), out);
}

Targets CollectCanvases(const Scene& scene) {
  Targets t;
  for (auto& root : scene.roots())
    if (root->GetComponent<Canvas>()) CollectTargets(root.get(), t);
  return t;
}

// A pointer at no real place (a front end's NaN or infinity) is dropped with
// a log line: it would hit nothing sensible and poison whatever follows it.
bool Placed(Vec2 pos, const char* what) {
  if (std::isfinite(pos.x) && std::isfinite(pos.y)) return true;
  LogL("EventSystem: pointer ", what, " at a non-finite position ignored");
  return false;
}

template <class T>
T* UpFrom(Object* o) {
  for (; o; o = o->parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace

Object* EventSystem::RaycastTop(Vec2 pos) const {
  if (!OnScreen(pos)) return nullptr;
  const Targets t = CollectCanvases(*scene_);
  // The test precedes the decrement: 5 targets with floor 3 visit 4, then 3, and an empty list
  // visits nothing.
  for (size_t i = t.list.size(); i-- > t.floor;) {
    const Target& e = t.list[i];
    if (e.o->activeInHierarchy() && ScreenRect(e.o, e.size).Contains(pos)) return e.o;
  }
  return nullptr;
}

Draggable* EventSystem::DragBeyondScreen(Vec2 pos) const {
  // On a 390 x 844 screen, a press at (-50, 400) is tested as (0, 400).
  const Vec2 edge = glm::clamp(pos, Vec2(0.f), screen_);
  const Targets t = CollectCanvases(*scene_);
  for (size_t i = t.list.size(); i-- > t.floor;) {
    const Target& e = t.list[i];
    auto* d = e.o->GetComponent<Draggable>();
    if (d && d->reachesWindow && e.o->activeInHierarchy() && ScreenRect(e.o, e.size).Contains(edge)) return d;
  }
  return nullptr;
}

bool EventSystem::Covered(const Object* o) const {
  const Targets t = CollectCanvases(*scene_);
  // Inactive objects are never collected, so they count as covered too.
  for (size_t i = t.floor; i < t.list.size(); ++i)
    if (t.list[i].o == o) return false;
  return true;
}

void EventSystem::PointerDown(Vec2 pos) {
  if (!Placed(pos, "down")) return;
  Object* hit = RaycastTop(pos);
  pressed_ = true;
  dragging_ = false;
  data_ = {pos, pos};
  click_ = hit ? UpFrom<Clickable>(hit) : nullptr;
  drag_ = hit ? UpFrom<Draggable>(hit) : OnScreen(pos) ? nullptr : DragBeyondScreen(pos);
  if (Clickable* c = click_.Get(); c && c->interactable && c->onDown) c->onDown();
}

void EventSystem::PointerMove(Vec2 pos) {
  if (!pressed_ || !Placed(pos, "move")) return;
  data_.position = pos;
  Draggable* d = drag_.Get();
  if (d && !d->object()->activeInHierarchy()) return;
  if (d && Covered(d->object())) {
    drag_ = nullptr;  // a panel came up over it: the gesture is dropped
    return;
  }
  if (!dragging_) {
    // Without a Draggable the press never becomes a drag, so it can still click after moving far.
    // From (100, 100) to (106, 108) is exactly 10 pixels and starts one.
    if (!d || glm::length(pos - data_.pressPosition) < kDragThresholdPx) return;
    dragging_ = true;
    if (d->onBeginDrag) d->onBeginDrag(data_);
  }
  if (d && d->onDrag) d->onDrag(data_);
}

void EventSystem::PointerUp(Vec2 pos) {
  if (!pressed_ || !Placed(pos, "up")) return;
  pressed_ = false;
  data_.position = pos;
  if (dragging_) {
    dragging_ = false;
    Draggable* d = drag_.Get();
    if (d && d->object()->activeInHierarchy() && !Covered(d->object()) && d->onEndDrag) d->onEndDrag(data_);
    // Also reached when cover dropped the drag midway: dragging_ stayed set, so no click follows.
    return;
  }
  Clickable* c = click_.Get();
  if (!c) return;
  if (c->onUp) c->onUp();
  // Cast after onUp, so whatever that callback shows or hides decides the click.
  Object* hit = RaycastTop(pos);
  if (hit && UpFrom<Clickable>(hit) == c && c->interactable && c->onClick) c->onClick();
}

void EventSystem::KeySwipe(int direction) {
  const Targets t = CollectCanvases(*scene_);
  for (size_t i = t.list.size(); i-- > t.floor;) {
    Object* o = t.list[i].o;
    auto* d = o->GetComponent<Draggable>();
    if (!d || !d->acceptsKeySwipes || !o->activeInHierarchy()) continue;
    const Rect r = ScreenRect(o, t.list[i].size);
    const Vec2 c = (r.min + r.max) * 0.5f;
    // Any direction not above zero swipes left. From a centre of (195, 422), right ends at (315,
    // 422). The held pointer gesture's state is untouched.
    const PointerData data{c, c + Vec2(direction > 0 ? 120.f : -120.f, 0.f)};
    if (d->onBeginDrag) d->onBeginDrag(data);
    if (d->onDrag) d->onDrag(data);
    if (d->onEndDrag) d->onEndDrag(data);
    return;
  }
}

}  // namespace eng
