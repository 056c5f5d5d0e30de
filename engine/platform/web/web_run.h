// The web front end's loop and window, as glfw::Run is the desktop's: a
// WebGL 1 context on the page's canvas (emscripten's html5 API), the
// page's animation frames paced to at most 60 game steps a second, input,
// lifecycle notes and canvas size from the other parts of this folder.
// Multisampling only where pixels are big enough to show jagged edges.
// Main thread only. Run returns once the loop is started (the browser
// calls it from then on): 0, or 1 when there is no WebGL or no renderer,
// after telling the page. A fault in a frame aborts the program and shows
// on the page (the web build has no exceptions). The App, and everything
// its services point at, must live as long as the page.
#pragma once
#include <functional>
#include <string>

#include "engine/app.h"

namespace eng::web {

struct WebOptions {
  std::string canvas = "#canvas";  // CSS selector of the page's canvas
  std::string fontPath;            // the baked atlas in the preloaded files
  bool logInput = false;           // log input and notes as the game receives them
  std::function<void(App&)> afterStep;  // test hooks: after each game step
  // After each frame drawn: start-up work spread over the first frames.
  std::function<void()> afterFrame;
};

int Run(App& app, WebOptions options);

}  // namespace eng::web
