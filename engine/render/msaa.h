// How many samples of multisampling the window asks for: MSAA is nearly free
// on a GPU and costs a software rasteriser (llvmpipe, SwiftShader) most of a
// frame, so by default it is on only for hardware. And how many rasteriser
// threads Mesa's CPU drivers get: for a phone-sized window, handing each
// frame to a pool of workers costs more CPU than drawing it on the calling
// thread. Pure; safe anywhere.
#pragma once
#include <string_view>

namespace eng::render {

constexpr int kHardwareMsaaSamples = 4;

// True for the GL_RENDERER strings of CPU rasterisers.
bool IsSoftwareRenderer(std::string_view glRenderer);
// `requested` >= 0 is the player's choice (0 = off); below 0 means "choose".
int MsaaSamples(int requested, std::string_view glRenderer);

// Framebuffer pixels one rasteriser thread keeps at 60 fps with room to spare.
constexpr long kPixelsPerRasterThread = 400'000;
// Rasteriser threads for a window of `pixels` (0: on the calling thread).
int SoftwareRasterThreads(long pixels);
// True for the renderers that take their thread count from LP_NUM_THREADS.
bool ReadsRasterThreadCount(std::string_view glRenderer);

}  // namespace eng::render
