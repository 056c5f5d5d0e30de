// The page around the game: the canvas element's size, and signals to the
// page shell (web/loader.js) that the first frame is up or that the game
// cannot run.
//
// The canvas fills the window in CSS pixels; its backing store is that size
// times devicePixelRatio (capped at kMaxCanvasSidePx per side), so the game
// draws at the phone's full resolution. Call UpdateCanvas once per frame:
// it touches the element only when the size or the pixel ratio changed.
#pragma once
#include <string>

#include "engine/math.h"

namespace eng::web {

constexpr int kMaxCanvasSidePx = 4096;

struct CanvasLayout {
  Vec2 css{0.f};          // on-page size, CSS pixels
  Vec2 offset{0.f};       // top-left in client coordinates, CSS pixels
  double pixelRatio = 1;  // backing-store pixels per CSS pixel actually used
  int fbW = 0, fbH = 0;   // backing-store size, pixels
};

class WebPage {
 public:
  explicit WebPage(std::string canvasSelector) : selector_(std::move(canvasSelector)) {}
  // Resizes the backing store if needed; true if the layout changed.
  bool UpdateCanvas();
  const CanvasLayout& layout() const { return layout_; }
  const char* selector() const { return selector_.c_str(); }

  void FirstFrame();
  void Fatal(const std::string& message);
  // Whether the page URL has ?name or ?name=1 (test and debug switches).
  static bool UrlFlag(const char* name);

 private:
  std::string selector_;
  CanvasLayout layout_;
  double cssW_ = -1, cssH_ = -1, dpr_ = -1;
};

}  // namespace eng::web
