#include "engine/render/msaa.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng::render {

bool IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "lavapipe"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

int MsaaSamples(int requested, std::string_view glRenderer) {
  if (requested >= 0) return requested;
  return IsSoftwareRenderer(glRenderer) ? 0 : kHardwareMsaaSamples;
}

}  // namespace eng::render
