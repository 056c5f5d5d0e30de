// Page lifecycle of the web front end, delivered as App notifications:
//   document hidden -> Paused, visible again -> Resumed
//   window blur -> FocusLost, focus -> FocusGained
//   pagehide or beforeunload -> Quit (once, until the page is shown again
//   from the back/forward cache; shown visible, that is Resumed)
// The browser sends "visible" before "focus", so the game gets Resumed
// before FocusGained; the game's play time does not depend on the order.
// A hidden page gets no animation frames and may be discarded without
// warning, so after Paused and Quit the front end's `flush` runs one frame at
// once: whatever the game saves on those notes is written while the page
// still runs. Callbacks run on the browser's main thread between frames.
#pragma once
#include <functional>

#include "engine/app.h"

namespace eng::web {

class WebLifecycle {
 public:
  // Only one lifecycle per page; the App must outlive it.
  void Install(App* app, std::function<void()> flush);
  // Logs every note delivered (the browser tests' hook).
  void SetLogging(bool on) { logging_ = on; }

  void Deliver(Note n);
  void Hide();                  // pagehide / beforeunload
  void Show(bool fromCache);    // pageshow
  void Visibility(bool hidden);

 private:
  App* app_ = nullptr;
  std::function<void()> flush_;
  bool hidden_ = false;
  bool quitSent_ = false;
  bool logging_ = false;
};

}  // namespace eng::web
