// The audio service on OpenAL 1.1 (OpenAL Soft natively, emscripten's Web
// Audio backed OpenAL on the web). Open() makes one context, uploads every
// clip of the sound set into its own buffer and makes a fixed pool of
// sources; after that Play/StartLoop/StopLoop/StopAll allocate nothing and a
// sound starts at the device's next mix, in the frame of its call.
//
// Without a device (no sound card, a CI box, a browser that refuses) Open
// logs one line and every call is silently nothing: the game never fails to
// start for want of sound. The device opens after the first frame, so a loop
// started before then (and not stopped) starts when it opens; a shot's
// moment has passed. Main thread only, like the rest of the game.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>

#include "engine/audio.h"
#include "engine/services.h"
#include "engine/synth.h"

namespace eng {

class OpenALAudio : public Audio {
 public:
  static constexpr int kSources = 16;

  OpenALAudio() = default;
  OpenALAudio(const OpenALAudio&) = delete;
  OpenALAudio& operator=(const OpenALAudio&) = delete;
  ~OpenALAudio() override;

  // The default output device. False (after one log line) when there is none.
  bool Open(const SoundSet& set, Log& log);
  // A device someone else opened and closes (the loopback one), with the
  // context attributes it needs; it must outlive this.
  bool Attach(ALCdevice* device, const ALCint* attrs, const SoundSet& set, Log& log);
  bool running() const { return context_ != nullptr; }
  ALCdevice* device() const { return device_; }

  void Play(Sound sound) override;
  void StartLoop(Sound sound) override;
  void StopLoop(Sound sound) override;
  void StopAll() override;
  void SetPaused(bool paused) override;

 private:
  struct Voice {
    ALuint source = 0;
    int sound = -1;        // the buffer bound now (rebinding only when it changes)
    bool looping = false;
    bool paused = false;   // held by SetPaused(true), to go on after it
    uint64_t started = 0;  // for stealing the oldest shot when all are busy
  };
  bool Setup(const ALCint* attrs, const SoundSet& set, Log& log);
  Voice* FreeVoice(Sound sound);
  void Start(Voice& v, Sound sound, bool loop);

  ALCdevice* device_ = nullptr;
  bool ownsDevice_ = false;
  ALCcontext* context_ = nullptr;
  std::array<ALuint, kSoundCount> buffers_{};
  std::array<Voice, kSources> voices_{};
  uint64_t starts_ = 0;
  std::array<bool, kSoundCount> loopsAsked_{};  // before the device opened
};

}  // namespace eng
