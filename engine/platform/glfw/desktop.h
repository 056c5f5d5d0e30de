// The desktop front end: a GLFW window with an OpenGL ES 2 context, the mouse
// as the finger, arrow keys as swipes, window focus/iconify/close as the app
// notifications, and a 60 fps limiter that sleeps to absolute deadlines.
// While minimised it draws nothing and does not step the game: it waits for
// events. MSAA is on for GPUs and off for software rasterisers unless the
// options say otherwise, and llvmpipe draws a small window on the calling
// thread unless LP_NUM_THREADS says otherwise; the log names the renderer,
// when the first frame was drawn and the frames drawn every 10 s.
// Runs on the main thread; Run returns after the window closed and the quit
// notification had its frame (so play time is logged and saved).
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/app.h"

namespace eng::glfw {

struct DesktopOptions {
  int width = 390;   // logical size of the window at start
  int height = 844;
  std::string title = "Gavel";
  std::string fontPath;
  double quitAfterSeconds = 0;  // > 0: close by itself (smoke tests)
  int msaa = -1;                // samples; below 0: 4 on a GPU, none on a software rasteriser
  std::chrono::steady_clock::time_point startedAt;  // when the process started, for the first-frame log line
  // Once, when the first frame is on screen: start-up work that need not hold it back.
  std::function<void()> afterFirstFrame;
};

// Returns the process exit code (non-zero when no window could be made).
int Run(App& app, const DesktopOptions& options);

}  // namespace eng::glfw
