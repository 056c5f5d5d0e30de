// Tweens: a fixed pool of property animations, sized once by Tween::Init.
//
// Starting a tween never allocates. A tween is configured by the fluent
// builder that Tween::Move/Rotate/... return; it is committed at the end of the
// full expression that created it, so a 0 s tween without delay takes effect
// at once, right there. A delayed tween reads its start value when its delay
// ends. Rotations move each angle the shorter way. Tweens land exactly on their
// end value; a ping-pong loop of n runs 2n legs and ends on the start value.
//
// Tweens advance in creation order once per frame. From inside an update
// callback it is safe to start tweens (they first advance in the next frame)
// and to cancel any tween, including the running one (it stops where it
// stands; cancelled tweens later in the same pass do not run).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Object;

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };

// The eased fraction for t in [0, 1]; back curves overshoot by 1.70158.
inline float Evaluate(Ease ease, float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

enum class TweenKind : uint8_t { None, MoveLocal, RotateWorld, RotateLocal, Scale, Value };

class TweenPool;

class Tween {
 public:
  // The builder: configure before the end of the statement that made it.
  class Builder {
   public:
    Builder(TweenPool* pool, int slot) : pool_(pool), slot_(slot) {}
    Builder(const Builder&) = delete;
    ~Builder();
    Builder& SetDelay(float seconds);
    Builder& SetEase(Ease ease);
    Builder& SetLoopPingPong(int count);
    bool valid() const { return slot_ >= 0; }

   private:
    TweenPool* pool_;
    int slot_;
  };

  // Sizes the pool of the current engine context (drops running tweens).
  static void Init(int capacity);
  static Builder MoveLocal(Object* obj, Vec3 to, float seconds);
  static Builder MoveLocalX(Object* obj, float to, float seconds);
  static Builder MoveLocalY(Object* obj, float to, float seconds);
  static Builder MoveLocalZ(Object* obj, float to, float seconds);
  static Builder Rotate(Object* obj, Vec3 worldEuler, float seconds);  // world Euler
  static Builder RotateLocal(Object* obj, Vec3 localEuler, float seconds);
  static Builder RotateX(Object* obj, float worldDeg, float seconds);  // one world axis
  static Builder RotateY(Object* obj, float worldDeg, float seconds);
  static Builder RotateZ(Object* obj, float worldDeg, float seconds);
  static Builder Scale(Object* obj, Vec3 to, float seconds);
  static Builder Scale(Object* obj, float uniform, float seconds);
  // Calls onUpdate(value) on every update; owned by obj (destroying or
  // cancelling obj stops it). The callable must fit std::function's small buffer
  // to stay allocation-free (a lambda capturing a pointer or two does).
  static Builder Value(Object* obj, float from, float to, float seconds,
                       std::function<void(float)> onUpdate);
  // Stops every tween of the object where it stands.
  static void Cancel(Object* obj);
  static int ActiveCount();
  static int RefusedCount();  // tweens refused because the pool was full
};

// The pool behind Tween; one per engine context.
class TweenPool {
 public:
  struct alignas(64) Slot {     // one cache line, see the benchmark
    Object* obj;
    float from[3];
    float to[3];
    float elapsed;
    float duration;
    float delay;
    int32_t prevOfObj, nextOfObj;  // the object's list of tweens
    uint16_t legs;                 // 1, or 2n for ping-pong
    TweenKind kind;
    Ease ease;
    uint8_t axes;                  // bit mask x=1, y=2, z=4
    uint8_t flags;
    uint16_t pad;
    uint32_t orderPos;             // index in the run order
  };
  static_assert(sizeof(Slot) <= 64, "tween slot grew past 64 bytes");

  explicit TweenPool(int capacity = 0) { Init(capacity); }
  void Init(int capacity);
  int Start(Object* obj, TweenKind kind, uint8_t axes, const float to[3], float seconds);
  // End of the creating statement: a 0 s tween without delay finishes now.
  void Commit(int slot) {
    if (slots_[slot].duration <= 0.f && slots_[slot].delay <= 0.f) FinishNow(slot);
  }
  void Advance(float dt);
  void Cancel(Object* obj);
  // While a frame runs, new tweens belong to its time and first advance in
  // the next frame; tweens made between frames advance in the next one.
  void SetInFrame(bool on) { inFrame_ = on; }
  int active() const { return active_; }
  int refused() const { return refused_; }
  Slot& slot(int i) { return slots_[i]; }
  std::function<void(float)>& callback(int i) { return callbacks_[i]; }

 private:
  void FinishNow(int slot);
  void Compact();
  [[gnu::noinline]] int Refuse();
  void Apply(Slot& s, float p, bool exactEnd);
  [[gnu::always_inline]] void Keep(int32_t i, size_t r, size_t& w) {
    if (w != r) {
      order_[w] = i;
      order_[r] = -1;
      slots_[i].orderPos = static_cast<uint32_t>(w);
    }
    ++w;
  }
  void ReadStart(Slot& s);
  void Unlink(int i);
  void Release(int i);

  std::vector<Slot> slots_;
  std::vector<std::function<void(float)>> callbacks_;
  std::vector<int32_t> free_;
  std::vector<int32_t> order_;  // running slots in creation order
  int active_ = 0;
  int refused_ = 0;
  bool inFrame_ = false;
  bool advancing_ = false;
};

inline Tween::Builder::~Builder() {
  if (slot_ >= 0) pool_->Commit(slot_);
}
inline Tween::Builder& Tween::Builder::SetDelay(float seconds) {
  if (slot_ >= 0) pool_->slot(slot_).delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}
inline Tween::Builder& Tween::Builder::SetEase(Ease ease) {
  if (slot_ >= 0) pool_->slot(slot_).ease = ease;
  return *this;
}
inline Tween::Builder& Tween::Builder::SetLoopPingPong(int count) {
  if (slot_ >= 0 && count > 0) pool_->slot(slot_).legs = static_cast<uint16_t>(2 * count);
  return *this;
}

}  // namespace eng
