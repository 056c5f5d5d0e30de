// The scene: owns the root objects, the live-object registry, components that
// still wait for Start, and the end-of-frame destruction list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace eng {

class Scene {
 public:
  Scene();
  ~Scene();

  // Live at once, safe from callbacks; its components start at the next
  // Start step (step 4 of this frame or of the next, if that has passed).
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* FindRoot(const std::string& name) const;
  // Depth-first search over every object.
  Object* Find(const std::string& name) const;

  Object* Lookup(uint64_t id) const;  // nullptr once removed (the end of the frame that destroyed it)

  // Frame steps (App::Frame calls these in order). Components added by a
  // Start start in the same step; objects destroyed by an OnDestroy go in
  // the same step.
  void StartPending();
  void DestroyMarked();

  // Every live component, depth-first (for app notifications); components
  // added by fn are not visited.
  template <class Fn>
  void ForEachComponent(Fn&& fn) {
    std::vector<Component*> all;
    for (auto& r : roots_) Collect(r.get(), all);
    for (auto* c : all) fn(c);
  }

 private:
  friend class Object;
  friend void Destroy(Object*);
  static void Collect(Object* o, std::vector<Component*>& out);
  uint64_t Register(Object* o);
  void Unregister(Object* o);
  void MarkForDestroy(Object* o);
  void TearDown(Object* o);

  std::vector<std::unique_ptr<Object>> roots_;
  std::unordered_map<uint64_t, Object*> live_;
  std::vector<Component*> pending_;
  std::vector<Object*> doomed_;
  uint64_t nextId_ = 1;
};

template <class T>
Ref<T>::Ref(T* p) : ptr_(p) {
  if (!p) return;
  Object* o;
  if constexpr (std::is_base_of_v<Object, T>)
    o = p;
  else
    o = p->object();
  id_ = o->id();
  scene_ = o->scene();
}

template <class T>
T* Ref<T>::Get() const {
  if (!ptr_ || !scene_ || !scene_->Lookup(id_)) return nullptr;
  return ptr_;
}

}  // namespace eng
