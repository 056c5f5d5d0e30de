// OpenAL Soft's loopback device (ALC_SOFT_loopback): the real mix, rendered
// on demand instead of played, for headless runs that write what a day
// sounds like. Mono float samples, so nothing is dithered or clamped on the
// way out. Native only; the device must outlive the OpenALAudio attached.
#pragma once
#include <AL/alc.h>

#include <string>

namespace eng {

class OpenALLoopback {
 public:
  OpenALLoopback() = default;
  OpenALLoopback(const OpenALLoopback&) = delete;
  OpenALLoopback& operator=(const OpenALLoopback&) = delete;
  ~OpenALLoopback();

  // False with the reason in *why when the library has no loopback device.
  bool Open(int rate, std::string* why);
  ALCdevice* device() const { return device_; }
  const ALCint* attrs() const { return attrs_; }  // for the context
  // The next `frames` samples of the mix, in [-1, 1] unless it clips.
  void Render(float* out, int frames);

 private:
  ALCdevice* device_ = nullptr;
  ALCint attrs_[9] = {};
  void (*render_)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
};

}  // namespace eng
