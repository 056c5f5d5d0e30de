// PNG files from RGBA pixels. The file appears complete or not at all: it is
// written beside the target and renamed over it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

// rgba: width * height * 4 bytes, top row first. False (logged) on bad sizes
// or when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng::render
