/*
 * Owns the object tree through unique_ptrs and keeps raw pointers beside it: the id registry, the
 * components waiting for Start and the doomed objects. Starting and destroying are both deferred
 * to their own step, where each list is swapped out before callbacks run, so what a callback adds
 * lands in the emptied list and is handled in a later round. Erasing an object from its parent's
 * list, or from the roots, is what frees it.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/context.h"

namespace eng {

Scene::Scene() = default;

// Emptied by hand while live_ still exists: members are destroyed in reverse order, so live_ would
// otherwise go before roots_. TearDown is not run on this path.
Scene::~Scene() {
  // Children go before parents; components see a consistent scene.
  while (!roots_.empty()) roots_.pop_back();
}

uint64_t Scene::Register(Object* o) {
  // Ids count up and are not reused, so a stale id finds nothing instead of a newer object.
  const uint64_t id = nextId_++;
  live_[id] = o;
  return id;
}

void Scene::Unregister(Object* o) { live_.erase(o->id()); }

Object* Scene::Lookup(uint64_t id) const {
  auto it = live_.find(id);
  return it == live_.end() ? nullptr : it->second;
}

Object* Scene::CreateObject(const std::string& name, Object* parent) {
  auto obj = std::make_unique<Object>(this, name);
  Object* raw = obj.get();
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return raw;
}

Object* Scene::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (r->name == name) return r.get();
  return nullptr;
}

Object* Scene::Find(const std::string& name) const {
  // A root of that name wins over a deeper match under an earlier root.
  if (Object* r = FindRoot(name)) return r;
  for (auto& r : roots_)
    if (Object* f = r->Find(name)) return f;
  return nullptr;
}

void Scene::Collect(Object* o, std::vector<Component*>& out) {
  for (auto& c : o->components_) out.push_back(c.get());
  for (auto& ch : o->children_) Collect(ch.get(), out);
}

void Scene::StartPending() {
  // Components added by a Start are started in the same step when active.
  for (int guard = 0; guard < 8 && !pending_.empty(); ++guard) {
    std::vector<Component*> batch;
    batch.swap(pending_);
    std::vector<Component*> waiting;
    for (size_t i = 0; i < batch.size(); ++i) {
      Component* c = batch[i];
      if (c->object()->destroyed() || !c->object()->activeInHierarchy()) {
        waiting.push_back(c);
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    const bool progressed = waiting.size() < batch.size();
    // Waiting components go back in front, ahead of newer ones. With A inactive and B's Start
    // adding C, the list becomes A, C; the next round starts C, and the one after starts nothing
    // and ends the loop.
    pending_.insert(pending_.begin(), waiting.begin(), waiting.end());
    if (!progressed) break;
  }
}

void Scene::MarkForDestroy(Object* o) { doomed_.push_back(o); }

// Works bottom-up and frees nothing, so a child's OnDestroy still finds its parent in place.
void Scene::TearDown(Object* o) {
  for (auto& ch : o->children_) TearDown(ch.get());
  Context& ctx = Ctx();
  ctx.tweens.Cancel(o);
  for (auto& c : o->components_) {
    ctx.scheduler.CancelAll(c.get());
    c->OnDestroy();
  }
}

void Scene::DestroyMarked() {
  while (!doomed_.empty()) {
    std::vector<Object*> batch;
    batch.swap(doomed_);
    for (Object* o : batch) {
      if (!Lookup(o->id())) continue;  // went with an ancestor already
      TearDown(o);
      // Drop components of the subtree that never started.
      pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                    [&](Component* c) {
                                      // Climbs from the component's object, so a match at any
                                      // depth under o is dropped. This has to come before the
                                      // erase below, which frees the objects being walked.
                                      for (Object* p = c->object(); p; p = p->parent())
                                        if (p == o) return true;
                                      return false;
                                    }),
                     pending_.end());
      auto& from = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == o; });
      if (it != from.end()) from.erase(it);
    }
  }
}

}  // namespace eng
