#include "engine/tween.h"

#include <algorithm>

#include "engine/context.h"
#include "engine/object.h"

namespace eng {

namespace {
constexpr uint8_t kAllAxes = 7;
// Elapsed time sums float frame steps: this close to the end is the end.
constexpr float kEndEpsilon = 1e-5f;

Vec3 ToVec(const float v[3]) { return {v[0], v[1], v[2]}; }
void Store(float out[3], const Vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
}  // namespace

// ---- pool ------------------------------------------------------------------

void TweenPool::Init(int capacity) {
  if (advancing_ || callbackDepth_ > 0 || capacity < 0) {
    LogL("Tween::Init(", capacity, ") refused: ", capacity < 0 ? "a negative capacity" : "called from a tween callback",
         "; the pool keeps its ", capacity_, " tweens");
    return;
  }
  for (int32_t i : order_)
    if (i >= 0 && slots_[i].kind != TweenKind::None) slots_[i].obj->tweenHead = -1;
  capacity_ = capacity;
  slots_.assign(capacity_ + kSpareSlots, Slot{});
  callbacks_.clear();
  callbacks_.resize(slots_.size());
  free_.clear();
  free_.reserve(capacity_);
  for (int i = capacity_ - 1; i >= 0; --i) free_.push_back(i);
  freeAfterPass_.clear();
  freeAfterPass_.reserve(capacity_);
  // Between frames the holes cancels leave are bounded by orderLimit_; a pass
  // then appends at most one entry per free slot before it compacts its tail.
  orderLimit_ = 2 * static_cast<size_t>(capacity_) + 16;
  order_.clear();
  order_.reserve(orderLimit_ + capacity_);
  CheckInvariants();
}

TweenPool::Slot* TweenPool::StartRare(Object* obj, TweenKind kind, uint8_t axes, Vec3 to, float seconds) {
  if (!obj) return nullptr;
  if (free_.empty()) {
    if (!(seconds > 0.f))
      if (Slot* spare = LendSpare(obj, kind, axes, to)) return spare;
    ++refused_;
    LogL("Tween refused: the pool of ", capacity_, " tweens is full (", refused_, " refused so far)");
    return nullptr;
  }
  // Cancelled tweens leave holes in the run order until the next Advance;
  // starts and cancels must not grow it without bound. During a pass only
  // the tweens it started are compacted: the pass itself owns the rest.
  Compact(advancing_ ? passEnd_ : 0);
  return Place(obj, kind, axes, to, seconds);
}

TweenPool::Slot* TweenPool::LendSpare(Object* obj, TweenKind kind, uint8_t axes, Vec3 to) {
  for (int i = capacity_; i < static_cast<int>(slots_.size()); ++i) {
    Slot& s = slots_[i];
    if (s.kind != TweenKind::None) continue;
    const uint16_t gen = s.gen;
    s = Slot{};
    s.gen = gen;
    s.obj = obj;
    Store(s.to, to);
    s.prevOfObj = s.nextOfObj = -1;  // in no object's list and not in the run order
    s.legs = 1;
    s.kind = kind;
    s.axes = axes;
    return &s;
  }
  return nullptr;
}

void TweenPool::Refuse(Slot& spare) {
  RetireSpare(spare);
  ++refused_;
  LogL("Tween refused: the pool of ", capacity_, " tweens is full and a delayed tween needs a slot (", refused_,
       " refused so far)");
}

uint16_t TweenPool::ClampedLegs(const Slot& s, int count) {
  if (count < 1) {
    LogL("SetLoopPingPong(", count, ") ignored: a ping-pong needs at least one loop");
    return s.legs;
  }
  LogL("SetLoopPingPong(", count, ") clamped to ", Tween::kMaxPingPongLoops, " loops");
  return static_cast<uint16_t>(2 * Tween::kMaxPingPongLoops);
}

void TweenPool::Compact(size_t from) {
  size_t w = from;
  for (size_t r = from; r < order_.size(); ++r)
    if (order_[r] >= 0) Keep(order_[r], r, w);
  order_.resize(w);
}

void TweenPool::Unlink(int i) {
  Slot& s = slots_[i];
  if (s.prevOfObj >= 0)
    slots_[s.prevOfObj].nextOfObj = s.nextOfObj;
  else
    s.obj->tweenHead = s.nextOfObj;
  if (s.nextOfObj >= 0) slots_[s.nextOfObj].prevOfObj = s.prevOfObj;
}

void TweenPool::Release(int i) {
  Slot& s = slots_[i];
  ENG_ASSERT(s.kind != TweenKind::None && order_[s.orderPos] == i);
  const bool hadCallback = s.kind == TweenKind::Value;
  order_[s.orderPos] = -1;
  s.kind = TweenKind::None;
  ++s.gen;
  if (s.flags & kCalling) [[unlikely]] return;  // Call frees it when the callback returns
  Free(i, hadCallback);
}

void TweenPool::Free(int i, bool hadCallback) {
  ENG_ASSERT(i >= 0 && i < capacity_ && slots_[i].kind == TweenKind::None);
  ENG_ASSERT(free_.size() < static_cast<size_t>(capacity_));  // a slot freed twice overflows the list
  // Only value tweens own a callback; leaving the others' entries untouched
  // keeps the callback array out of the cache when many tweens stop at once.
  if (hadCallback) callbacks_[i] = nullptr;
  free_.push_back(i);
  // An empty pool has nothing left to run: drop the holes in the run order now.
  if (free_.size() == static_cast<size_t>(capacity_) && !advancing_) order_.clear();
}

void TweenPool::RetireSpare(Slot& s) {
  if (s.kind == TweenKind::Value) callbacks_[IndexOf(s)] = nullptr;
  s.kind = TweenKind::None;
  ++s.gen;
}

void TweenPool::Call(int i, float value) {
  std::function<void(float)>& onUpdate = callbacks_[i];
  if (!onUpdate) return;
  Slot& s = slots_[i];
  s.flags |= kCalling;
  ++callbackDepth_;
  onUpdate(value);
  --callbackDepth_;
  s.flags &= ~kCalling;
  if (s.kind != TweenKind::None) return;
  // Cancelled by its own callback: drop the callable now that it returned;
  // during a pass the slot waits for the pass to end.
  onUpdate = nullptr;
  if (advancing_)
    freeAfterPass_.push_back(i);
  else
    Free(i, false);
}

void TweenPool::Cancel(Object* obj) {
  if (!obj) return;
  for (int32_t i = obj->tweenHead; i >= 0;) {
    const int32_t next = slots_[i].nextOfObj;
    Release(i);
    i = next;
  }
  obj->tweenHead = -1;
}

void TweenPool::ReadStart(Slot& s) {
  Transform& t = s.obj->transform;
  switch (s.kind) {
    case TweenKind::MoveLocal: Store(s.from, t.localPosition); break;
    case TweenKind::Scale: Store(s.from, t.localScale); break;
    case TweenKind::RotateWorld:
    case TweenKind::RotateLocal: {
      const Vec3 e = s.kind == TweenKind::RotateWorld ? t.eulerAngles() : t.localEulerAngles;
      Store(s.from, e);
      for (int k = 0; k < 3; ++k) s.to[k] = NearestAngle(s.from[k], s.to[k]);
      break;
    }
    case TweenKind::Value:
    case TweenKind::None: break;
  }
}

void TweenPool::Apply(Slot& s, float p, bool exactEnd) {
  // exactEnd: p is 0 or 1 and the value lands exactly on from or to.
  float v[3];
  for (int k = 0; k < 3; ++k)
    v[k] = exactEnd ? (p > 0.5f ? s.to[k] : s.from[k]) : s.from[k] + (s.to[k] - s.from[k]) * p;
  Transform& t = s.obj->transform;
  switch (s.kind) {
    case TweenKind::MoveLocal:
      if (s.axes & 1) t.localPosition.x = v[0];
      if (s.axes & 2) t.localPosition.y = v[1];
      if (s.axes & 4) t.localPosition.z = v[2];
      break;
    case TweenKind::Scale: t.localScale = ToVec(v); break;
    case TweenKind::RotateLocal:
      for (int k = 0; k < 3; ++k)
        if (s.axes & (1 << k)) t.localEulerAngles[k] = v[k];
      break;
    case TweenKind::RotateWorld: {
      Vec3 e = s.axes == kAllAxes ? ToVec(v) : t.eulerAngles();
      for (int k = 0; k < 3; ++k)
        if (s.axes & (1 << k)) e[k] = v[k];
      t.SetEulerAngles(e);
      break;
    }
    case TweenKind::Value: Call(IndexOf(s), v[0]); break;
    case TweenKind::None: break;
  }
}

void TweenPool::FinishNow(Slot& s) {
  const int i = IndexOf(s);
  if (!(s.flags & kStarted)) {
    ReadStart(s);
    s.flags |= kStarted;
  }
  Apply(s, s.legs % 2 == 0 ? 0.f : 1.f, true);
  if (s.kind == TweenKind::None) return;  // cancelled by its callback
  if (IsSpare(s)) {
    RetireSpare(s);
    return;
  }
  Unlink(i);
  Release(i);
}

void TweenPool::Advance(float dt) {
  // Invariant between passes: order_[k] == i implies slots_[i].orderPos == k.
  const size_t n = order_.size();
  size_t w = 0;
  advancing_ = true;
  passEnd_ = n;
  orderLimit_ += capacity_;  // room for the pass's own starts
  for (size_t r = 0; r < n; ++r) {
    const int32_t i = order_[r];
    if (i < 0) continue;
    Slot& s = slots_[i];
    if (s.flags == (kStarted | kSimple)) [[likely]] {
      s.elapsed += dt;
      const float t = s.elapsed - s.delay;
      if (t < s.duration - kEndEpsilon) {
        const float p = Evaluate(s.ease, t / s.duration);
        Vec3& lp = s.obj->transform.localPosition;
        lp.x = s.from[0] + (s.to[0] - s.from[0]) * p;
        lp.y = s.from[1] + (s.to[1] - s.from[1]) * p;
        lp.z = s.from[2] + (s.to[2] - s.from[2]) * p;
        Keep(i, r, w);
        continue;
      }
      s.elapsed -= dt;  // finishing: the general path below does it
    }
    if (s.flags & kFresh) [[unlikely]] {  // started during this frame: first advance is next frame
      s.flags &= ~kFresh;
      Keep(i, r, w);
      continue;
    }
    s.elapsed += dt;
    if (s.elapsed < s.delay) [[unlikely]] {
      Keep(i, r, w);
      continue;
    }
    if (!(s.flags & kStarted)) [[unlikely]] {
      ReadStart(s);
      s.flags |= kStarted;
      if (s.kind == TweenKind::MoveLocal && s.axes == kAllAxes && s.legs == 1) s.flags |= kSimple;
    }
    const float t = s.elapsed - s.delay;
    if (t >= s.duration * s.legs - kEndEpsilon) [[unlikely]] {
      Apply(s, s.legs % 2 == 0 ? 0.f : 1.f, true);
      if (order_[r] == i) {  // a callback may have cancelled it already
        Unlink(i);
        Release(i);
      }
      continue;
    }
    float f = t / s.duration;
    if (s.legs > 1) [[unlikely]] {
      const int leg = static_cast<int>(f);
      f -= static_cast<float>(leg);
      if (leg % 2) f = 1.f - f;
    }
    Apply(s, Evaluate(s.ease, f), false);
    if (order_[r] != i) continue;  // cancelled by its own callback
    Keep(i, r, w);
  }
  // Tweens started during the pass keep their creation order after the rest.
  // The pass did not reach them, which already spent their fresh frame.
  for (size_t r = n; r < order_.size(); ++r) {
    const int32_t i = order_[r];
    if (i < 0) continue;
    slots_[i].flags &= ~kFresh;
    Keep(i, r, w);
  }
  order_.resize(w);
  orderLimit_ -= capacity_;
  advancing_ = false;
  for (int32_t i : freeAfterPass_) Free(i, false);
  freeAfterPass_.clear();
  CheckInvariants();
}

void TweenPool::CheckInvariants() const {
#if ENG_INVARIANTS
  // Only between passes and outside callbacks: a running pass owns holes and
  // slots a callback has cancelled wait for it to return.
  if (advancing_ || callbackDepth_ > 0) return;
  ENG_ASSERT(freeAfterPass_.empty());
  ENG_ASSERT(order_.size() <= orderLimit_);  // starts from a later pass never reallocate the run order
  std::vector<uint8_t> seen(slots_.size(), 0);
  size_t running = 0;
  for (size_t k = 0; k < order_.size(); ++k) {
    const int32_t i = order_[k];
    if (i < 0) continue;
    ENG_ASSERT(i < capacity_ && !seen[i]);  // each pooled slot runs at most once
    seen[i] = 1;
    const Slot& s = slots_[i];
    ENG_ASSERT(s.kind != TweenKind::None && s.orderPos == k && s.obj);
    ENG_ASSERT(s.prevOfObj >= 0 ? slots_[s.prevOfObj].nextOfObj == i : s.obj->tweenHead == i);
    ENG_ASSERT(s.nextOfObj < 0 || slots_[s.nextOfObj].prevOfObj == i);
    ++running;
  }
  for (int32_t i : free_) {
    ENG_ASSERT(i >= 0 && i < capacity_ && !seen[i]);  // free once, and never while running
    seen[i] = 1;
    ENG_ASSERT(slots_[i].kind == TweenKind::None && !(slots_[i].flags & kCalling));
  }
  ENG_ASSERT(running + free_.size() == static_cast<size_t>(capacity_));  // no slot is lost
  // Spares are lent for one statement only.
  ENG_ASSERT(std::all_of(slots_.begin() + capacity_, slots_.end(),
                         [](const Slot& s) { return s.kind == TweenKind::None; }));
#endif
}

// ---- builder and static API -------------------------------------------------

void Tween::Init(int capacity) { Ctx().tweens.Init(capacity); }
Tween::Builder Tween::Value(Object* o, float from, float to, float s, std::function<void(float)> onUpdate) {
  TweenPool& pool = Ctx().tweens;
  TweenSlot* slot = pool.Start(o, TweenKind::Value, 1, {to, 0.f, 0.f}, s);
  if (slot) {
    slot->from[0] = from;
    slot->flags |= TweenPool::kStarted;
    pool.callback(*slot) = std::move(onUpdate);
  }
  return Tween::Builder(&pool, slot, !(s > 0.f));
}

void Tween::Cancel(Object* obj) { Ctx().tweens.Cancel(obj); }
int Tween::ActiveCount() { return Ctx().tweens.active(); }
int Tween::RefusedCount() { return Ctx().tweens.refused(); }

}  // namespace eng
