// Screenshots without a window: the game played by script on the simulated
// clock (exactly as gavel-sim plays it), rendered offscreen at one moment and
// written as a PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "driver/autoplay.h"

struct ShotOptions {
  std::string out;
  double at = 0;
  std::string verdicts = "LRRLR";
  int width = 390, height = 844;  // PNG pixels; the logical width stays 390
  std::string dataDir;            // empty: a fresh temporary directory
  uint32_t seed = 1;
  std::string fontPath;
  // Buttons tapped in order at `at` (each given time to settle); the frame
  // is written after the last.
  std::vector<std::string> taps;
};

// 0 on success, non-zero (with a message on stderr) otherwise.
int TakeScreenshot(const ShotOptions& options);
