// Tweens: a fixed pool of property animations, sized once by Tween::Init.
//
// Starting a tween never allocates. A tween is configured by the fluent
// builder that Tween::Move/Rotate/... return; it is committed at the end of the
// full expression that created it, so a 0 s tween without delay takes effect
// at once, right there, even when the pool is full. A delayed tween reads its
// start value when its delay ends. Rotations move each angle the shorter way.
// Tweens land exactly on their end value; a ping-pong loop of n runs 2n legs
// and ends on the start value.
//
// Tweens advance in creation order once per frame. From inside an update
// callback it is safe to start tweens (they first advance in the next frame),
// to destroy any object, and to cancel any tween, including the running one
// (it stops where it stands; cancelled tweens later in the same pass do not
// run). A callback that cancels its own tween still finishes with its
// captures intact: its slot is freed when it returns and not reused before
// the pass ends. Tween::Init is refused there (it would drop the pool under
// the running callback). Debug builds check the run order, the free list and
// the objects' tween lists after every pass.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assert.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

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

// One running tween: one cache line (see the benchmark).
struct alignas(64) TweenSlot {
  Object* obj;
  float from[3];
  float to[3];
  float elapsed;
  float delay;
  float duration;
  int32_t prevOfObj, nextOfObj;  // the object's list of tweens
  uint32_t orderPos;             // index in the run order
  uint16_t legs;                 // 1, or 2n for ping-pong
  TweenKind kind;
  Ease ease;
  uint8_t axes;                  // bit mask x=1, y=2, z=4
  uint8_t flags;
  uint16_t gen;                  // bumped on release: a builder kept too long no longer matches
};
static_assert(sizeof(TweenSlot) <= 64, "tween slot grew past 64 bytes");

class Tween {
 public:
  // legs are 16 bits: longer loops are clamped, with a log line.
  static constexpr int kMaxPingPongLoops = 32767;

  // The builder: configure it in the statement that made it. The setters work
  // only on that temporary (`auto b = Tween::...; b.SetDelay(1)` does not
  // compile); a builder kept anyway no longer matches its slot once its
  // tween is released, so it leaves alone the tween that takes the slot next.
  class Builder {
   public:
    // instant: a 0 s tween, finished when the builder goes unless given a delay.
    Builder(TweenPool* pool, TweenSlot* slot, bool instant)
        : pool_(pool), slot_(slot), gen_(slot ? slot->gen : 0), instant_(instant && slot) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();
    Builder&& SetDelay(float seconds) &&;
    Builder&& SetEase(Ease ease) &&;
    Builder&& SetLoopPingPong(int count) &&;
    bool valid() const { return Held(); }

   private:
    bool Held() const { return slot_ && slot_->gen == gen_; }
    TweenPool* pool_;
    TweenSlot* slot_;  // nullptr when refused
    uint16_t gen_;
    bool instant_;
  };

  // Sizes the pool of the current engine context (drops running tweens).
  // Refused, with a log line, from inside a tween callback.
  static void Init(int capacity);
  // Starts, safe anywhere: a null object or a full pool is refused (logged) and
  // the builder does nothing. The start value is read when the tween first
  // moves (see the top of this file), not when it is made.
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
  // Stops every tween of the object where it stands, at once, also one
  // later in the running pass; safe from any callback, its own included.
  static void Cancel(Object* obj);
  static int ActiveCount();  // tweens running or waiting out their delay
  static int RefusedCount();  // tweens dropped because the pool was full (not 0 s ones set at once)

 private:
  static Builder Make(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds);
};

// The pool behind Tween; one per engine context.
class TweenPool {
 public:
  // Slot flags. kSimple: a whole-position move without loops, the common
  // case, on the fast path of Advance. kCalling: its callback is running.
  enum : uint8_t { kFresh = 1, kStarted = 2, kSimple = 4, kCalling = 8 };
  // Slots past the capacity that a full pool lends to 0 s tweens for the
  // length of their statement, so "set it now" still happens (nested 0 s
  // tweens started from a 0 s callback take one each).
  static constexpr int kSpareSlots = 4;
  using Slot = TweenSlot;

  explicit TweenPool(int capacity = 0) { Init(capacity); }
  void Init(int capacity);
  // Returns the slot, or nullptr when refused. The common case is a dozen
  // stores; the rare ones (no object, a full pool, a full run order) go out
  // of line.
  Slot* Start(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds) {
    if (!obj || free_.empty() || order_.size() >= orderLimit_) [[unlikely]]
      return StartRare(obj, kind, axes, to, seconds);
    return Place(obj, kind, axes, to, seconds);
  }
  void Advance(float dt);
  void Cancel(Object* obj);
  // While a frame runs, new tweens belong to its time and first advance in
  // the next frame; tweens made between frames advance in the next one.
  void SetInFrame(bool on) { inFrame_ = on; }
  int active() const { return capacity_ - static_cast<int>(free_.size() + freeAfterPass_.size()); }
  int refused() const { return refused_; }
  std::function<void(float)>& callback(const Slot& s) { return callbacks_[IndexOf(s)]; }

 private:
  [[gnu::always_inline]] Slot* Place(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds) {
    const int i = free_.back();
    free_.pop_back();
    Slot& s = slots_[i];
    ENG_ASSERT(i < capacity_ && s.kind == TweenKind::None && !(s.flags & kCalling));
    s.obj = obj;
    s.to[0] = to.x;
    s.to[1] = to.y;
    s.to[2] = to.z;
    s.elapsed = 0.f;
    s.delay = 0.f;
    s.duration = seconds > 0.f ? seconds : 0.f;
    const int32_t head = obj->tweenHead;
    s.prevOfObj = -1;
    s.nextOfObj = head;
    s.orderPos = static_cast<uint32_t>(order_.size());
    s.legs = 1;
    s.kind = kind;
    s.ease = Ease::Linear;
    s.axes = axes;
    s.flags = inFrame_ ? kFresh : 0;
    if (head >= 0) slots_[head].prevOfObj = i;
    obj->tweenHead = i;
    order_.push_back(i);
    return &s;
  }
  [[gnu::noinline]] Slot* StartRare(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds);
  friend class Tween::Builder;
  bool IsSpare(const Slot& s) const { return IndexOf(s) >= capacity_; }
  Slot* LendSpare(Object* obj, TweenKind kind, uint8_t axes, Vec3 to);
  void Refuse(Slot& spare);  // a lent 0 s tween given a delay: a full pool cannot keep it
  void RetireSpare(Slot& spare);
  uint16_t ClampedLegs(const Slot& s, int count);  // logs; a count below 1 keeps the legs
  void FinishNow(Slot& s);  // applies the end value and releases the slot
  int IndexOf(const Slot& s) const { return static_cast<int>(&s - slots_.data()); }
  void Compact(size_t from);
  void Apply(Slot& s, float p, bool exactEnd);
  void Call(int i, float value);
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
  void Free(int i, bool hadCallback);
  // Debug builds: the run order, the free lists and the objects' lists agree.
  void CheckInvariants() const;

  std::vector<Slot> slots_;  // capacity_ pooled slots, then the spares
  std::vector<std::function<void(float)>> callbacks_;
  std::vector<int32_t> free_;
  std::vector<int32_t> freeAfterPass_;  // released by their own callback during a pass
  std::vector<int32_t> order_;          // running slots in creation order
  // Between frames the run order is compacted when it reaches orderLimit_;
  // during a pass it may grow to its capacity (see Init), so starts from
  // callbacks never reallocate it.
  size_t orderLimit_ = 0;
  size_t passEnd_ = 0;  // the run order's length when the pass began
  int capacity_ = 0;
  int refused_ = 0;
  int callbackDepth_ = 0;
  bool inFrame_ = false;
  bool advancing_ = false;
};

// The current engine context's pool; kept by SetCurrentContext so that the
// inline starts above need not reach through the whole context.
inline TweenPool* g_currentTweens = nullptr;

inline Tween::Builder Tween::Make(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds) {
  return Builder(g_currentTweens, g_currentTweens->Start(obj, kind, axes, to, seconds), !(seconds > 0.f));
}
// Starts are inline: they are the hot path of every animated scene.
inline Tween::Builder Tween::MoveLocal(Object* o, Vec3 to, float s) { return Make(o, TweenKind::MoveLocal, 7, to, s); }
inline Tween::Builder Tween::MoveLocalX(Object* o, float x, float s) { return Make(o, TweenKind::MoveLocal, 1, {x, 0, 0}, s); }
inline Tween::Builder Tween::MoveLocalY(Object* o, float y, float s) { return Make(o, TweenKind::MoveLocal, 2, {0, y, 0}, s); }
inline Tween::Builder Tween::MoveLocalZ(Object* o, float z, float s) { return Make(o, TweenKind::MoveLocal, 4, {0, 0, z}, s); }
inline Tween::Builder Tween::Rotate(Object* o, Vec3 e, float s) { return Make(o, TweenKind::RotateWorld, 7, e, s); }
inline Tween::Builder Tween::RotateLocal(Object* o, Vec3 e, float s) { return Make(o, TweenKind::RotateLocal, 7, e, s); }
inline Tween::Builder Tween::RotateX(Object* o, float d, float s) { return Make(o, TweenKind::RotateWorld, 1, {d, 0, 0}, s); }
inline Tween::Builder Tween::RotateY(Object* o, float d, float s) { return Make(o, TweenKind::RotateWorld, 2, {0, d, 0}, s); }
inline Tween::Builder Tween::RotateZ(Object* o, float d, float s) { return Make(o, TweenKind::RotateWorld, 4, {0, 0, d}, s); }
inline Tween::Builder Tween::Scale(Object* o, Vec3 to, float s) { return Make(o, TweenKind::Scale, 7, to, s); }
inline Tween::Builder Tween::Scale(Object* o, float u, float s) { return Make(o, TweenKind::Scale, 7, Vec3(u), s); }

inline Tween::Builder::~Builder() {
  // End of the creating statement: a 0 s tween without delay finishes now.
  if (instant_ && Held()) pool_->FinishNow(*slot_);
}
inline Tween::Builder&& Tween::Builder::SetDelay(float seconds) && {
  if (!Held()) return std::move(*this);
  if (instant_ && seconds > 0.f && pool_->IsSpare(*slot_)) {
    pool_->Refuse(*slot_);
    return std::move(*this);
  }
  slot_->delay = seconds > 0.f ? seconds : 0.f;
  instant_ = !(seconds > 0.f) && slot_->duration <= 0.f;
  return std::move(*this);
}
inline Tween::Builder&& Tween::Builder::SetEase(Ease ease) && {
  if (Held()) slot_->ease = ease;
  return std::move(*this);
}
inline Tween::Builder&& Tween::Builder::SetLoopPingPong(int count) && {
  if (Held())
    slot_->legs = count > 0 && count <= kMaxPingPongLoops ? static_cast<uint16_t>(2 * count) : pool_->ClampedLegs(*slot_, count);
  return std::move(*this);
}

}  // namespace eng
