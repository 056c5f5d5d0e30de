// The scene graph: objects with a parent hierarchy, activation, a transform
// and components looked up by type.
//
// Coordinates are left-handed, Y up, X right, Z forward. Euler angles are in
// degrees and applied Z, then X, then Y. Local Euler angles are stored as set;
// world angles are derived from the parent chain on every read.
//
// Objects are owned by their parent (roots by the Scene). eng::Destroy marks an
// object; it and its subtree are removed at the end of the frame, after their
// components' OnDestroy ran and their tweens and delayed calls were cancelled.
// Everything here runs on the main thread and is safe to call from callbacks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace eng {

class Object;
class Component;
class Scene;

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}

  Vec3 localPosition{0.f};
  Vec3 localEulerAngles{0.f};
  Vec3 localScale{1.f};

  Quat localRotation() const { return EulerToQuat(localEulerAngles); }
  Quat rotation() const;  // world rotation
  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;

  Vec3 position() const;  // world position
  void SetPosition(const Vec3& world);
  Vec3 eulerAngles() const;  // world Euler angles, each in [0, 360)
  void SetEulerAngles(const Vec3& worldDeg);
  void SetRotation(const Quat& world);
  // One world angle alone; the other two world angles are kept.
  void SetWorldYaw(float deg);
  void SetWorldPitch(float deg);
  void SetWorldRoll(float deg);
  Vec3 lossyScale() const;  // product of the scales up the chain

 private:
  Object* owner_;
};

class Object {
 public:
  Object(Scene* scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int32_t tweenHead = -1;  // first tween slot of this object (TweenPool's list)
  int layer = 0;
  Transform transform{this};
  std::string name;

  uint64_t id() const { return id_; }
  Scene* scene() const { return scene_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* child(size_t i) const { return children_[i].get(); }
  size_t childCount() const { return children_.size(); }

  // Re-parents (nullptr makes it a root). Local values are kept unless
  // keepWorld is set, in which case the world pose is kept.
  void SetParent(Object* parent, bool keepWorld = false);
  // Creates a child object.
  Object* AddChild(const std::string& name);

  // At once for input, animators and drawing (tweens run either way); a
  // component that has not started yet starts at the next Start step.
  void SetActive(bool on) { activeSelf_ = on; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool destroyed() const { return destroyed_; }

  // Depth-first search of the subtree (self excluded) by name.
  Object* Find(const std::string& childName) const;

  // Awake runs before it returns; Start at the next Start step.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend void Destroy(Object*);
  void Attach(std::unique_ptr<Component> c);

  Scene* scene_;
  uint64_t id_;
  Object* parent_ = nullptr;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks the object for destruction at the end of the frame; until then it is
// live and Ref still sees it. Safe from any callback; null or twice: nothing.
void Destroy(Object* obj);

// A reference that knows whether its object still exists.
template <class T = Object>
class Ref {
 public:
  Ref() = default;
  Ref(T* p);  // NOLINT: implicit on purpose
  T* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  uint64_t id_ = 0;
  Scene* scene_ = nullptr;
};

}  // namespace eng
