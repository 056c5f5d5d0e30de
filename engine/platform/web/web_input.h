// Pointer and key input of the web page, queued on the App as InputEvents.
//
// Touch and mouse callbacks (emscripten/html5.h) on the canvas turn one
// pointer at a time into PointerDown/Move/Up in logical pixels inside the
// game area, points in the bars beside it falling outside the area's bounds:
// the first finger down owns the pointer until it lifts, wherever it goes.
// Every handled event is consumed (preventDefault), so the page
// neither scrolls nor zooms and the browser sends no emulated mouse events
// after touches. ArrowLeft/ArrowRight become KeyLeft/KeyRight (no repeats).
//
// Callbacks run between frames on the browser's main thread; they only
// append to the App's queue. SetArea is called by the front end whenever the
// canvas layout changes.
#pragma once
#include "engine/app.h"
#include "engine/platform/web/game_area.h"

namespace eng::web {

class WebInput {
 public:
  // Registers the callbacks on the canvas element (a CSS selector such as
  // "#canvas"); the App must outlive this object.
  void Install(App* app, const char* canvasSelector);
  void SetArea(const GameArea& area) { area_ = area; }
  const GameArea& area() const { return area_; }
  // Logs every pointer event in logical pixels (the browser tests' hook).
  void SetLogging(bool on) { logging_ = on; }

  // Entry points of the html5 callbacks; `cssX/Y` relative to the canvas.
  void Press(Vec2 css);
  void Move(Vec2 css);
  void Release(Vec2 css);
  void Key(InputEvent::Kind kind);

  static constexpr long kNoTouch = -1;
  long touchId = kNoTouch;  // the finger that owns the pointer
  bool mouseDown = false;
  Vec2 canvasOffset{0.f};   // canvas top-left in client coordinates, CSS px

 private:
  void Queue(InputEvent::Kind kind, Vec2 css);

  App* app_ = nullptr;
  GameArea area_;
  bool pressed_ = false;
  bool logging_ = false;
};

}  // namespace eng::web
