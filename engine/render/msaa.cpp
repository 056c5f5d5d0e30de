#include "engine/render/msaa.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng::render {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
  const std::string lower = Lower(glRenderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "lavapipe"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

int MsaaSamples(int requested, std::string_view glRenderer) {
  if (requested >= 0) return requested;
  return IsSoftwareRenderer(glRenderer) ? 0 : kHardwareMsaaSamples;
}

int SoftwareRasterThreads(long pixels) {
  // A worker only pays once one thread cannot keep up: the caller waits on
  // the pool at every swap, so one worker would cost more than none.
  constexpr int kMaxThreads = 8;
  if (pixels <= kPixelsPerRasterThread) return 0;
  return static_cast<int>(std::min<long>(kMaxThreads, (pixels + kPixelsPerRasterThread - 1) / kPixelsPerRasterThread));
}

bool ReadsRasterThreadCount(std::string_view glRenderer) {
  const std::string lower = Lower(glRenderer);
  return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos;
}

}  // namespace eng::render
