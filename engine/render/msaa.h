// How many samples of multisampling the window asks for: MSAA is nearly free
// on a GPU and costs a software rasteriser (llvmpipe, SwiftShader) most of a
// frame, so by default it is on only for hardware. Pure; safe anywhere.
#pragma once
#include <string_view>

namespace eng::render {

constexpr int kHardwareMsaaSamples = 4;

// True for the GL_RENDERER strings of CPU rasterisers.
bool IsSoftwareRenderer(std::string_view glRenderer);
// `requested` >= 0 is the player's choice (0 = off); below 0 means "choose".
int MsaaSamples(int requested, std::string_view glRenderer);

}  // namespace eng::render
