// Component base: lifecycle hooks and named delayed calls.
//
// Awake runs when the component is added; Start runs once, before the first
// frame in which its object is active in the hierarchy; OnDestroy runs when the
// object is removed at the end of a frame.
//
// Named delayed calls go through a per-class table of methods callable by name
// (ENG_INVOKABLE below), built once. Invoke/InvokeRepeating/CancelInvoke are
// safe from any callback; a call scheduled with delay 0 while delayed calls are
// running runs in the next frame. An unknown name logs one line and does
// nothing else.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Object;
class Transform;

struct MethodEntry {
  const char* name;
  void (*call)(class Component*);
};

struct MethodTable {
  const char* className;
  std::vector<MethodEntry> methods;
  const MethodEntry* Find(const std::string& name) const {
    for (auto& m : methods)
      if (name == m.name) return &m;
    return nullptr;
  }
};

class Component {
 public:
  virtual ~Component() = default;

  virtual void Awake() {}      // inside AddComponent, before it returns
  virtual void Start() {}      // step 4 of the first frame its object is active
  virtual void OnDestroy() {}  // end of the frame that destroyed it; its calls and tweens are gone already
  // Application notifications (delivered to every live component).
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Methods callable by name; classes declare theirs with ENG_INVOKABLE.
  virtual const MethodTable& methods() const;

  Object* object() const { return object_; }
  Transform& transform() const;
  bool started() const { return started_; }

  // Due delaySeconds from the game clock now; from inside a delayed call it
  // runs no earlier than the next frame.
  void Invoke(const std::string& name, float delaySeconds);
  // First after firstSeconds, then every intervalSeconds (0 or less: every
  // 0.1 ms, capped per frame).
  void InvokeRepeating(const std::string& name, float firstSeconds, float intervalSeconds);
  // Drops every pending call of that name on this component, at once: one
  // due later in the running pass does not run.
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  bool started_ = false;
};

}  // namespace eng

// Declares the table of methods callable by name, e.g.
//   ENG_INVOKABLE(Core, ENG_METHOD(Core, EndMove), ENG_METHOD(Core, VibrationUnlock))
#define ENG_METHOD(Cls, M) \
  ::eng::MethodEntry { #M, [](::eng::Component* c) { static_cast<Cls*>(c)->M(); } }
#define ENG_INVOKABLE(Cls, ...)                                      \
  const ::eng::MethodTable& methods() const override {               \
    static const ::eng::MethodTable table{#Cls, {__VA_ARGS__}};      \
    return table;                                                    \
  }
