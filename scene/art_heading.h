// The heading layer: a body turns to face where it walks. The courtroom moves
// people by tweening their movers and roots, whose facing the timelines fix,
// so a suspect or officer walking out at an angle would slide sideways. The
// layer turns only the body's "facing" node (art_character.h), never the
// root, so every position, rotation, tween and delayed call stays as it is.
//
// It is a pose layer on the body's own Animator, run each frame after the
// tweens: it reads the root's travel over the frame and, while the body
// moves faster than a stroll, eases the visible body round to face that
// travel (small angles are left to the game's own facing). Still, the body
// eases back to the root's facing, so wherever the game stands someone they
// face as they always did (the exits end out of view); a jump (the game
// re-seating someone) resets it at once. The two exits that end in a wide
// window's view (the convict's spot beside the bench, the officer's way out)
// go further: once a portrait screen has lost the body, it hurries on ahead
// of its root and is hidden past the widest view. Frame-rate independent;
// schedules nothing.
#pragma once
#include "engine/animator.h"

namespace art {

// About how long the body takes to come round (95% of the turn).
constexpr float kHeadingTurnSeconds = 0.15f;

// Gives a suspect's or the officer's Animator the heading layer.
void AddHeading(eng::Animator* body);

}  // namespace art
