// The gallery's reactions to each verdict: for about a second after one, the
// spectators by the aisle cheer (a right Not Guilty), shake their fists (a
// right Guilty) or hold their heads (a wrong verdict) over the seated pose
// they hold, then settle back into it. It is the spectator's Animator layer:
// it watches the verdict record (MainUI's correctCounter) and schedules
// nothing, so the crowd's states and the game's timelines never see it.
#pragma once
#include "engine/animator.h"
#include "scene/art_room.h"

namespace art {

enum class Reaction { kNone, kCheer, kFists, kHeads };

constexpr float kReactionSeconds = 1.1f;

// The seats whose spectators react: the front two rows, the two seats by
// the aisle on each side.
bool ReactsToVerdicts(const SeatPlace& seat);

// Gives a seated spectator its reaction layer; `seat` staggers it a little
// from its neighbours.
void AddVerdictReactions(eng::Animator* spectator, int seat);

}  // namespace art
