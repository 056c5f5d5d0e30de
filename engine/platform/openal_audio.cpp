/*
 * Plays sounds through a fixed set of voices, each an OpenAL source that remembers its bound
 * buffer. Open and Attach differ only in where the device comes from and who closes it; both end
 * in Setup, which makes context_. That pointer is the switch for the rest: while it is null, shots
 * are dropped and loop calls only set or clear flags in loopsAsked_, which Setup replays once the
 * context works. Play and StartLoop pick a voice with FreeVoice and hand it to Start.
 */
#include "engine/platform/openal_audio.h"

#include <string>

namespace eng {

namespace {
std::string AlcError(ALCdevice* device) {
  const ALCenum e = alcGetError(device);
  return e == ALC_NO_ERROR ? std::string("no error code") : "ALC error " + std::to_string(e);
}
}  // namespace

OpenALAudio::~OpenALAudio() {
  if (context_) {
    StopAll();
    // A buffer still bound to a source cannot be deleted, so every source lets go of its buffer
    // first.
    for (Voice& v : voices_) alSourcei(v.source, AL_BUFFER, 0);
    for (Voice& v : voices_) alDeleteSources(1, &v.source);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (ownsDevice_ && device_) alcCloseDevice(device_);
}

bool OpenALAudio::Open(const SoundSet& set, Log& log) {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    log.Write("Audio: no sound device could be opened; playing silently");
    return false;
  }
  ownsDevice_ = true;
  return Setup(nullptr, set, log);
}

bool OpenALAudio::Attach(ALCdevice* device, const ALCint* attrs, const SoundSet& set, Log& log) {
  device_ = device;
  ownsDevice_ = false;
  return Setup(attrs, set, log);
}

bool OpenALAudio::Setup(const ALCint* attrs, const SoundSet& set, Log& log) {
  context_ = alcCreateContext(device_, attrs);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    log.Write("Audio: the sound device gave no context (" + AlcError(device_) + "); playing silently");
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  // Clears any earlier error, so that the check below reports only the calls in between.
  alGetError();
  // Every sound is heard as made: no distance, no panning.
  alDistanceModel(AL_NONE);
  alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  for (std::size_t i = 0; i < set.size(); ++i)
    alBufferData(buffers_[i], AL_FORMAT_MONO16, set[i].pcm.data(),
                 static_cast<ALsizei>(set[i].pcm.size() * sizeof(int16_t)), kSynthRate);
  for (Voice& v : voices_) {
    alGenSources(1, &v.source);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0.f, 0.f, 0.f);
  }
  if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
    log.Write("Audio: the sounds could not be loaded (AL error " + std::to_string(e) + "); playing silently");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  // context_ is set by now, so StartLoop plays instead of only noting the request again.
  for (std::size_t i = 0; i < loopsAsked_.size(); ++i)
    if (loopsAsked_[i]) StartLoop(static_cast<Sound>(i));
  loopsAsked_ = {};
  return true;
}

// Prefers an idle voice that already holds this sound, then the first idle one, then the playing
// shot with the lowest start number: of shots started 7, 5 and 9, the 5 is cut off. Loops are
// never taken, so the result is null when all voices loop.
OpenALAudio::Voice* OpenALAudio::FreeVoice(Sound sound) {
  Voice* idle = nullptr;
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (v.looping) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      if (v.sound == static_cast<int>(sound)) return &v;  // holds this buffer already
      if (!idle) idle = &v;
    } else if (!oldest || v.started < oldest->started) {
      oldest = &v;
    }
  }
  return idle ? idle : oldest;
}

void OpenALAudio::Start(Voice& v, Sound sound, bool loop) {
  // Stopping comes first because OpenAL refuses a new buffer on a playing or paused source.
  alSourceStop(v.source);
  v.paused = false;
  if (v.sound != static_cast<int>(sound)) {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(sound)]));
    v.sound = static_cast<int>(sound);
  }
  alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  v.looping = loop;
  v.started = ++starts_;
  alSourcePlay(v.source);
}

void OpenALAudio::Play(Sound sound) {
  if (!context_) return;
  if (Voice* v = FreeVoice(sound)) Start(*v, sound, false);
}

void OpenALAudio::StartLoop(Sound sound) {
  if (!context_) {
    loopsAsked_[static_cast<std::size_t>(sound)] = true;
    return;
  }
  // A sound loops on one voice at most; asking again changes nothing.
  for (Voice& v : voices_)
    if (v.looping && v.sound == static_cast<int>(sound)) return;
  if (Voice* v = FreeVoice(sound)) Start(*v, sound, true);
}

void OpenALAudio::StopLoop(Sound sound) {
  if (!context_) {
    loopsAsked_[static_cast<std::size_t>(sound)] = false;
    return;
  }
  for (Voice& v : voices_) {
    if (!v.looping || v.sound != static_cast<int>(sound)) continue;
    alSourceStop(v.source);
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    v.looping = false;
  }
}

void OpenALAudio::SetPaused(bool paused) {
  if (!context_) return;
  for (Voice& v : voices_) {
    if (paused) {
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Only what was playing is marked, so resuming does not restart finished shots.
      v.paused = state == AL_PLAYING;
      if (v.paused) alSourcePause(v.source);
    } else if (v.paused) {
      v.paused = false;
      alSourcePlay(v.source);
    }
  }
}

void OpenALAudio::StopAll() {
  if (!context_) {
    loopsAsked_ = {};
    return;
  }
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    v.looping = false;
    v.paused = false;
  }
}

}  // namespace eng
