/*
 * Turns touches, the main mouse button and the arrow keys into InputEvents on the App. The
 * handlers decide through touchId and mouseDown which pointer counts, and ClientPoint makes its
 * position relative to the canvas. Press, Move and Release share pressed_, so a move or release
 * without a press goes nowhere. Queue maps the point through area_ and hands it on. Install has to
 * come first, since it sets the App that receives the events.
 */
#include "engine/platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/context.h"

namespace eng::web {

namespace {

WebInput* Self(void* userData) { return static_cast<WebInput*>(userData); }

Vec2 ClientPoint(const WebInput& in, long clientX, long clientY) {
  return Vec2{float(clientX), float(clientY)} - in.canvasOffset;
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = *Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that were already down, so isChanged picks those that just
    // landed. If two land in one event, the first in the list sets touchId and the same test then
    // rejects the second.
    if (!t.isChanged || in.touchId != WebInput::kNoTouch || in.mouseDown) continue;
    in.touchId = t.identifier;
    in.Press(ClientPoint(in, t.clientX, t.clientY));
  }
  return EM_TRUE;
}

EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = *Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged && t.identifier == in.touchId) in.Move(ClientPoint(in, t.clientX, t.clientY));
  }
  return EM_TRUE;
}

// End and cancel both release: a cancelled touch must not leave a drag open.
EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = *Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged || t.identifier != in.touchId) continue;
    // Only the owner's lift gets here; clearing touchId lets the next finger that lands take the
    // pointer.
    in.touchId = WebInput::kNoTouch;
    in.Release(ClientPoint(in, t.clientX, t.clientY));
  }
  return EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
  WebInput& in = *Self(user);
  if (e->button != 0 || in.touchId != WebInput::kNoTouch) return EM_TRUE;
  in.mouseDown = true;
  in.Press(ClientPoint(in, e->clientX, e->clientY));
  return EM_TRUE;
}

// Move and up listen on the window so a drag that leaves the canvas still ends.
EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  WebInput& in = *Self(user);
  // Plain hover moves stay with the browser; only a drag that began with a press on the canvas is
  // consumed.
  if (!in.mouseDown) return EM_FALSE;
  in.Move(ClientPoint(in, e->clientX, e->clientY));
  return EM_TRUE;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
  WebInput& in = *Self(user);
  if (!in.mouseDown || e->button != 0) return EM_FALSE;
  in.mouseDown = false;
  in.Release(ClientPoint(in, e->clientX, e->clientY));
  return EM_TRUE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  const bool left = std::strcmp(e->key, "ArrowLeft") == 0;
  const bool right = std::strcmp(e->key, "ArrowRight") == 0;
  if (!left && !right) return EM_FALSE;  // leave reload, tab and the rest to the browser
  // A held key's repeats queue nothing but are still consumed, so the page does not scroll under
  // them.
  if (!e->repeat) Self(user)->Key(left ? InputEvent::KeyLeft : InputEvent::KeyRight);
  return EM_TRUE;
}

const char* KindName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::PointerDown: return "PointerDown";
    case InputEvent::PointerMove: return "PointerMove";
    case InputEvent::PointerUp: return "PointerUp";
    case InputEvent::KeyLeft: return "KeyLeft";
    case InputEvent::KeyRight: return "KeyRight";
  }
  return "?";
}

void Check(EMSCRIPTEN_RESULT r, const char* what) {
  if (r != EMSCRIPTEN_RESULT_SUCCESS) LogL("Web input: could not listen for ", what, " (", r, ")");
}

}  // namespace

void WebInput::Install(App* app, const char* canvas) {
  // Set before the callbacks are registered, because they reach the App through it. They also keep
  // this object's address as user data, so it must not move or die while they are registered.
  app_ = app;
  Check(emscripten_set_touchstart_callback(canvas, this, EM_FALSE, OnTouchStart), "touchstart");
  Check(emscripten_set_touchmove_callback(canvas, this, EM_FALSE, OnTouchMove), "touchmove");
  Check(emscripten_set_touchend_callback(canvas, this, EM_FALSE, OnTouchEnd), "touchend");
  Check(emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, OnTouchEnd), "touchcancel");
  Check(emscripten_set_mousedown_callback(canvas, this, EM_FALSE, OnMouseDown), "mousedown");
  Check(emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouseMove),
        "mousemove");
  Check(emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouseUp), "mouseup");
  Check(emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown), "keydown");
}

// Anywhere on the canvas, bars included: the game decides what a press
// beside its area reaches.
void WebInput::Press(Vec2 css) {
  pressed_ = true;
  Queue(InputEvent::PointerDown, css);
}

void WebInput::Move(Vec2 css) {
  if (pressed_) Queue(InputEvent::PointerMove, css);
}

void WebInput::Release(Vec2 css) {
  if (!pressed_) return;
  pressed_ = false;
  Queue(InputEvent::PointerUp, css);
}

void WebInput::Key(InputEvent::Kind kind) {
  app_->Queue(InputEvent{kind, Vec2{0.f}});
  if (logging_) LogL("Input: ", KindName(kind));
}

// The area in force when the event arrives decides the mapping. With cssMin (375, 0) and both
// cssSize and logical 450 x 800, canvas point (600, 400) becomes x = 225 / 450 * 450 = 225 and y =
// (1 - 0.5) * 800 = 400.
void WebInput::Queue(InputEvent::Kind kind, Vec2 css) {
  const Vec2 pos = area_.ToLogical(css);
  app_->Queue(InputEvent{kind, pos});
  if (logging_) LogL("Input: ", KindName(kind), " ", ToString(pos));
}

}  // namespace eng::web
