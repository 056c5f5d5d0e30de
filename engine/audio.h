// Audio: the game's sound effects, a service beside Haptics. Game code says
// Play(Sound::GavelKnock) and never touches a sound API; the real one
// (OpenAL, both front ends) lives under engine/platform/.
//
// Main thread only. Every method is cheap, allocates nothing and is safe from
// callbacks; a sound starts in the frame of the call. Whether sound is wanted
// at all (the player's switch) is the game's business: it simply stops
// calling Play and calls StopAll when the switch goes off.
#pragma once
#include <cstddef>

namespace eng {

enum class Sound {
  GavelKnock,        // the strike that calls the next suspect
  GavelDoubleKnock,  // under the grade stamp
  Murmur,            // the gallery's bed while the court sits (looped)
  Cheer,             // a correct Not Guilty
  Gasp,              // a Guilty verdict
  Groan,             // a wrong verdict (the overlay)
  Whoosh,            // every swipe verdict
  Tap,               // every button
  Footstep,          // the officer walking in
  JingleHigh,        // grade A or B
  JingleMid,         // grade C
  JingleLow,         // grade D or F
  RowPop,            // each results row coming in
};
constexpr std::size_t kSoundCount = static_cast<std::size_t>(Sound::RowPop) + 1;

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void Play(Sound sound) = 0;       // one shot
  virtual void StartLoop(Sound sound) = 0;  // looped until StopLoop; again while looping: nothing
  virtual void StopLoop(Sound sound) = 0;
  virtual void StopAll() = 0;               // every shot and loop, at once
  // The app is out of sight (a minimised window): everything playing holds
  // where it is and goes on when it is back. For front ends.
  virtual void SetPaused(bool /*paused*/) {}
};

class NullAudio : public Audio {
 public:
  void Play(Sound) override {}
  void StartLoop(Sound) override {}
  void StopLoop(Sound) override {}
  void StopAll() override {}
};

}  // namespace eng
