// gavel-sim --audio-wav: the real OpenAL mix of a headless run, rendered
// through OpenAL Soft's loopback device on the simulated clock and written
// as a mono PCM16 WAV. Render once per frame, before it: what the frames so
// far started is mixed from the moment they started, so a sound played in
// the frame at t begins at sample t * kWavRate.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/openal_audio.h"
#include "engine/platform/openal_loopback.h"

constexpr int kWavRate = 44100;  // samples per second in the file

class AudioWav {
 public:
  ~AudioWav();
  // Opens the file and the loopback mix with the sound set; false with why.
  bool Open(const std::string& path, const eng::SoundSet& set, eng::Log& log, std::string* why);
  eng::Audio* audio() { return &audio_; }
  // Mixes and appends everything up to `seconds` of the game clock.
  void RenderTo(double seconds);
  // Completes the header; false with why when the file could not be written.
  bool Close(std::string* why);

  double seconds() const { return static_cast<double>(written_) / kWavRate; }
  float peak() const { return peak_; }  // of the mix before conversion; >= 1 clips
  double rms() const { return written_ ? std::sqrt(sumSquares_ / static_cast<double>(written_)) : 0.0; }

 private:
  eng::OpenALLoopback loopback_;  // outlives audio_
  eng::OpenALAudio audio_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  uint64_t written_ = 0;
  float peak_ = 0.f;
  double sumSquares_ = 0.0;
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
};
