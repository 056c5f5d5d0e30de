/*
 * Checks the buffer against the stated size, encodes it to a temporary file and renames that over
 * the target, removing the temporary file when either step fails.
 */
#include "engine/render/png.h"

#include <cstdio>

#include "engine/context.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast comes first so that the product is computed in size_t, not int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    LogL("render: PNG '", path, "' not written: ", width, "x", height, " does not match ", rgba.size(), " bytes");
    return false;
  }
  std::string tmp = path + ".tmp";
  if (!stbi_write_png(tmp.c_str(), width, height, 4, rgba.data(), width * 4)) {
    LogL("render: cannot write '", tmp, "'");
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    LogL("render: cannot move '", tmp, "' to '", path, "'");
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng::render
