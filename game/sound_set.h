// The game's sounds, synthesised once at start-up from engine/synth's parts:
// the gavel, the gallery, the verdict and button effects, the grade jingles.
// Each clip is mixed to its own peak (kSoundPeak) so that the sounds that
// can overlap stay under full scale together, the murmur far below the rest.
// Pure and deterministic; the front ends hand the set to their audio service.
#pragma once
#include "engine/synth.h"

// Peak of each clip as a fraction of full scale, indexed by eng::Sound.
extern const std::array<float, eng::kSoundCount> kSoundPeak;

// One clip (a few milliseconds each, the murmur loop the longest), or all.
eng::SoundClip MakeSound(eng::Sound sound);
eng::SoundSet MakeSoundSet();
