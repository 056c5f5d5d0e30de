/*
 * Renders an OpenAL mix into a WAV file. Open writes a header that claims no samples, RenderTo
 * appends PCM16 blocks while it gathers peak and energy, and Close goes back to offset 0 to store
 * the real length. written_ ties them together: it counts samples, not bytes, and decides both how
 * much is mixed next and what sizes the header gets.
 */
#include "app/audio_wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 44;

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// RIFF/WAVE, PCM16 mono at kWavRate, with `dataBytes` of samples after it.
void Header(unsigned char* h, uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, 1);  // mono
  Put32(h + 24, kWavRate);
  Put32(h + 28, kWavRate * 2);
  Put16(h + 32, 2);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

AudioWav::~AudioWav() {
  if (file_) std::fclose(file_);
}

bool AudioWav::Open(const std::string& path, const eng::SoundSet& set, eng::Log& log, std::string* why) {
  if (!loopback_.Open(kWavRate, why)) return false;
  if (!audio_.Attach(loopback_.device(), loopback_.attrs(), set, log)) {
    *why = "OpenAL gave no context on the loopback device";
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    *why = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char h[kHeaderBytes];
  Header(h, 0);
  std::fwrite(h, 1, sizeof h, file_);
  return true;
}

void AudioWav::RenderTo(double seconds) {
  if (!file_) return;
  // The absolute time is rounded, not each step, so rounding errors don't add up: with 735 samples
  // written, 2/60 s gives 1470 and 735 more are mixed.
  const auto target = static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * kWavRate));
  if (target <= written_) return;
  const std::size_t n = static_cast<std::size_t>(target - written_);
  mix_.resize(n);
  pcm_.resize(n);
  loopback_.Render(mix_.data(), static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const float v = mix_[i];
    peak_ = std::max(peak_, std::fabs(v));
    sumSquares_ += static_cast<double>(v) * v;
    // Clamping first keeps loud samples within int16_t: 1.5 becomes 32767.
    pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  }
  if (std::fwrite(pcm_.data(), sizeof(int16_t), n, file_) != n) writeFailed_ = true;
  written_ = target;
}

bool AudioWav::Close(std::string* why) {
  if (!file_) return true;
  unsigned char h[kHeaderBytes];
  // The cap keeps 36 + dataBytes from wrapping past 32 bits.
  Header(h, static_cast<uint32_t>(std::min<uint64_t>(written_ * 2, UINT32_MAX - 36)));
  const bool ok = !writeFailed_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
  // Buffered data may reach the disk only here, so the result of fclose counts too.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed) *why = std::string("the file could not be completed: ") + std::strerror(errno);
  return ok && closed;
}
