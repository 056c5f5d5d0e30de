#include "engine/ui.h"

#include <algorithm>

#include "engine/scene.h"

namespace eng {

Rect ScreenRect(const Object* obj, Vec2 size) {
  const Mat4 m = obj->transform.worldMatrix();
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
  if (own.x > 0.f && own.y > 0.f) return own;
  if (auto* img = o->GetComponent<Image>()) return img->size;
  return own;
}

// Raycast targets of one canvas subtree in drawing order (later is on top).
void CollectTargets(Object* o, std::vector<std::pair<Object*, Vec2>>& out) {
  if (!o->activeSelf()) return;
  if (auto* c = o->GetComponent<Clickable>())
    out.push_back({o, HitSize(o, c->size)});
  else if (auto* d = o->GetComponent<Draggable>())
    out.push_back({o, HitSize(o, d->size)});
  else if (auto* img = o->GetComponent<Image>(); img && img->raycastTarget)
    out.push_back({o, img->size});
  for (auto& ch : o->children()) CollectTargets(ch.get(), out);
}

template <class T>
T* UpFrom(Object* o) {
  for (; o; o = o->parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace

Object* EventSystem::RaycastTop(Vec2 pos) const {
  std::vector<std::pair<Object*, Vec2>> targets;
  for (auto& root : scene_->roots())
    if (root->GetComponent<Canvas>()) CollectTargets(root.get(), targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    Object* o = it->first;
    if (o->activeInHierarchy() && ScreenRect(o, it->second).Contains(pos)) return o;
  }
  return nullptr;
}

void EventSystem::PointerDown(Vec2 pos) {
  Object* hit = RaycastTop(pos);
  pressed_ = true;
  dragging_ = false;
  data_ = {pos, pos};
  click_ = hit ? UpFrom<Clickable>(hit) : nullptr;
  drag_ = hit ? UpFrom<Draggable>(hit) : nullptr;
  if (Clickable* c = click_.Get(); c && c->onDown) c->onDown();
}

void EventSystem::PointerMove(Vec2 pos) {
  if (!pressed_) return;
  data_.position = pos;
  Draggable* d = drag_.Get();
  if (!dragging_) {
    if (!d || glm::length(pos - data_.pressPosition) < kDragThresholdPx) return;
    dragging_ = true;
    if (d->onBeginDrag) d->onBeginDrag(data_);
  }
  if (d && d->object()->activeInHierarchy() && d->onDrag) d->onDrag(data_);
}

void EventSystem::PointerUp(Vec2 pos) {
  if (!pressed_) return;
  pressed_ = false;
  data_.position = pos;
  if (dragging_) {
    dragging_ = false;
    Draggable* d = drag_.Get();
    if (d && d->object()->activeInHierarchy() && d->onEndDrag) d->onEndDrag(data_);
    return;
  }
  Clickable* c = click_.Get();
  if (!c) return;
  if (c->onUp) c->onUp();
  Object* hit = RaycastTop(pos);
  if (hit && UpFrom<Clickable>(hit) == c && c->object()->activeInHierarchy() && c->onClick) c->onClick();
}

void EventSystem::KeySwipe(int direction) {
  std::vector<std::pair<Object*, Vec2>> targets;
  for (auto& root : scene_->roots())
    if (root->GetComponent<Canvas>()) CollectTargets(root.get(), targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    auto* d = it->first->GetComponent<Draggable>();
    if (!d || !d->acceptsKeySwipes || !it->first->activeInHierarchy()) continue;
    const Rect r = ScreenRect(it->first, it->second);
    const Vec2 c = (r.min + r.max) * 0.5f;
    const PointerData data{c, c + Vec2(direction > 0 ? 120.f : -120.f, 0.f)};
    if (d->onBeginDrag) d->onBeginDrag(data);
    if (d->onDrag) d->onDrag(data);
    if (d->onEndDrag) d->onEndDrag(data);
    return;
  }
}

}  // namespace eng
