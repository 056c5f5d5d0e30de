/*
 * Runs one game's context frame by frame. Front ends and callbacks fill input_ and notes_; Frame
 * takes both lists, delivers them, then starts components, runs delayed calls, advances the
 * animation and removes marked objects. The context is made current first, because the code called
 * from these steps reaches it through Ctx().
 */
#include "engine/app.h"

#include <algorithm>
#include <functional>

#include "engine/animator.h"
#include "engine/render_data.h"

namespace eng {

namespace {
template <class T, class Fn>
void ForEachActive(Object* o, Fn&& fn) {
  // An inactive object hides its whole subtree, so animators and particles below it stand still
  // until it is active again.
  if (!o->activeSelf()) return;
  for (auto& c : o->components())
    if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
  for (auto& ch : o->children()) ForEachActive<T>(ch.get(), fn);
}

void Layout(Object* o, Vec2 screen) {
  if (auto* c = o->GetComponent<Canvas>()) c->size = screen;
  // An anchor of 0.5 with an offset of 10 on a 390 wide screen gives x = 205. The position is
  // overwritten on every layout, so a lasting shift belongs in the offset.
  if (auto* a = o->GetComponent<Anchor>()) {
    o->transform.localPosition.x = a->anchor.x * screen.x + a->offset.x;
    o->transform.localPosition.y = a->anchor.y * screen.y + a->offset.y;
  }
  for (auto& ch : o->children()) Layout(ch.get(), screen);
}
}  // namespace

App::App(const Services& services) : ctx_(std::make_unique<Context>(services)) {
  SetCurrentContext(ctx_.get());
}

App::~App() {
  // Components see their own context while they go; another App that was
  // current stays current.
  Context* previous = g_currentContext;
  // The raw pointer is kept for the comparison below: if this context was the current one,
  // restoring it would leave a dangling pointer.
  Context* own = ctx_.get();
  SetCurrentContext(own);
  ctx_.reset();
  SetCurrentContext(previous == own ? nullptr : previous);
}

void App::SetScreenSize(Vec2 logical) {
  screen_ = logical;
  ctx_->events.SetScreen(logical);
  for (auto& r : ctx_->scene.roots()) Layout(r.get(), screen_);
}

// A stall of 2 seconds counts as 0.25, and NaN fails the dt > 0.0 test and counts as 0.
void App::Frame(double dt) {
  Context& c = *ctx_;
  SetCurrentContext(&c);
  // 2. The game clock.
  dt = first_ || !(dt > 0.0) ? 0.0 : std::min(dt, kMaxFrameSeconds);
  if (first_) SetScreenSize(screen_);
  first_ = false;
  c.time += dt;
  ++c.frame;

  c.tweens.SetInFrame(true);
  // 3. Notifications, then input.
  std::vector<Note> notes;
  // Taking the list first lets handlers call Notify without growing the vector being looped over;
  // input_ is handled the same way.
  notes.swap(notes_);
  for (Note n : notes) {
    c.scene.ForEachComponent([&](Component* comp) {
      // An earlier handler in this same pass may have destroyed the object.
      if (comp->object()->destroyed()) return;
      switch (n) {
        case Note::FocusGained: comp->OnApplicationFocus(true); break;
        case Note::FocusLost: comp->OnApplicationFocus(false); break;
        case Note::Paused: comp->OnApplicationPause(true); break;
        case Note::Resumed: comp->OnApplicationPause(false); break;
        case Note::Quit: comp->OnApplicationQuit(); break;
      }
    });
  }
  std::vector<InputEvent> input;
  input.swap(input_);
  for (const InputEvent& e : input) {
    switch (e.kind) {
      case InputEvent::PointerDown: c.events.PointerDown(e.pos); break;
      case InputEvent::PointerMove: c.events.PointerMove(e.pos); break;
      case InputEvent::PointerUp: c.events.PointerUp(e.pos); break;
      case InputEvent::KeyLeft: c.events.KeySwipe(-1); break;
      case InputEvent::KeyRight: c.events.KeySwipe(+1); break;
    }
  }

  // 4. Start, 5. delayed calls.
  c.scene.StartPending();
  c.scheduler.Run(c.time);

  // 6. Tweens, animators, particles.
  const float fdt = static_cast<float>(dt);
  c.tweens.Advance(fdt);
  for (auto& r : c.scene.roots()) ForEachActive<Animator>(r.get(), [&](Animator* a) { a->Advance(fdt); });
  for (auto& r : c.scene.roots()) ForEachActive<ParticleBurst>(r.get(), [&](ParticleBurst* p) { p->Advance(fdt); });

  // 7. End of frame.
  c.scene.DestroyMarked();
  c.tweens.SetInFrame(false);
}

}  // namespace eng
