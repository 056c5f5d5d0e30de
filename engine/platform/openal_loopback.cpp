/*
 * Opens a device that mixes only when asked, through functions looked up at run time. Open must
 * succeed before attrs are used to make a context, and Render then pulls samples from that
 * context's mix.
 */
#include "engine/platform/openal_loopback.h"

#include <AL/alext.h>

#include <algorithm>
#include <iterator>

namespace eng {

OpenALLoopback::~OpenALLoopback() {
  if (device_) alcCloseDevice(device_);
}

bool OpenALLoopback::Open(int rate, std::string* why) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    *why = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
    return false;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // The device is opened last, once all three functions are known, so a missing one leaves device_
  // null.
  if (!open || !supported || !render_ || !(device_ = open(nullptr))) {
    *why = "the loopback device did not open";
    return false;
  }
  if (!supported(device_, rate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    *why = "the loopback device cannot render mono float at " + std::to_string(rate) + " Hz";
    alcCloseDevice(device_);
    // Null keeps the destructor from closing it a second time.
    device_ = nullptr;
    return false;
  }
  // No limiter: a mix that would clip must show as clipping.
  const ALCint attrs[] = {ALC_FREQUENCY,           rate,     ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,    ALC_FLOAT_SOFT, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                          0};
  // Four pairs and the closing 0 make nine values, exactly filling attrs_.
  std::copy(std::begin(attrs), std::end(attrs), attrs_);
  return true;
}

void OpenALLoopback::Render(float* out, int frames) {
  if (device_ && frames > 0) render_(device_, out, frames);
}

}  // namespace eng
