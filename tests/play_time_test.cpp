// Play time across app switches: time away from the game never counts,
// whatever order the platform sends its notes in, repeated or not, and
// however many of them arrive in one frame (a hidden web page runs no frames,
// so its notes queue up until it is back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core.h"
#include "game/data_manager.h"
#include "game/save_data.h"
#include "support/game_driver.h"

namespace {

using N = eng::Note;

// Seconds of game (and UTC clock) time, then the notes of one frame.
struct Moment {
  double seconds;
  std::vector<N> notes;
};

TEST(PlayTime, TimeAwayNeverCountsInAnyOrderOfNotes) {
  // 10.4 s of play, 6.4 s away, 3.4 s of play again: 13 whole seconds.
  const struct {
    const char* what;
    std::vector<Moment> moments;
    int seconds;
  } cases[] = {
      {"web: hidden, then visible before focused",
       {{10.4, {N::Paused}}, {0, {N::FocusLost}}, {6.4, {N::Resumed}}, {0, {N::FocusGained}}, {3.4, {N::Paused}}},
       13},
      {"focus first both ways",
       {{10.4, {N::FocusLost}}, {0, {N::Paused}}, {6.4, {N::FocusGained}}, {0, {N::Resumed}}, {3.4, {N::FocusLost}}},
       13},
      {"hidden: focus lost and back queued with the return, one frame",
       {{10.4, {N::Paused}}, {6.4, {N::FocusLost, N::Resumed, N::FocusGained}}, {3.4, {N::Paused}}},
       13},
      {"pause notes only", {{10.4, {N::Paused}}, {6.4, {N::Resumed}}, {3.4, {N::Paused}}}, 13},
      {"focus notes only", {{10.4, {N::FocusLost}}, {6.4, {N::FocusGained}}, {3.4, {N::FocusLost}}}, 13},
      {"every note twice",
       {{10.4, {N::Paused}}, {0, {N::Paused}}, {0, {N::FocusLost, N::FocusLost}}, {6.4, {N::Resumed}},
        {0, {N::Resumed}}, {0, {N::FocusGained, N::FocusGained}}, {3.4, {N::Quit}}},
       13},
      {"leaving again while away",
       {{10.4, {N::Paused}}, {3.2, {N::FocusLost}}, {3.2, {N::Quit}}, {0, {N::FocusGained, N::Resumed}},
        {3.4, {N::Paused}}},
       13},
      {"quit by pagehide, back from the back/forward cache",
       {{10.4, {N::Quit}}, {6.4, {N::Resumed}}, {0, {N::FocusGained}}, {3.4, {N::Paused}}},
       13},
      {"quit, back with focus only", {{10.4, {N::Quit}}, {6.4, {N::FocusGained}}, {3.4, {N::Quit}}}, 13},
      {"never back", {{10.4, {N::Paused}}, {6.4, {N::FocusLost}}, {3.4, {N::Quit}}}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver g;
    g.Frame();
    for (const Moment& m : c.moments) {
      g.Step(m.seconds);
      for (N n : m.notes) g.app().Notify(n);
      g.Frame();
    }
    EXPECT_EQ(g.save().secondsPlayedGame, c.seconds);
    SaveData onDisk;
    ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, nullptr), DataManager::ReadResult::Ok);
    EXPECT_EQ(onDisk.secondsPlayedGame, c.seconds);
  }
}

// A phone backgrounded while the game launches: the note arrives in the
// first frame, before the controller has loaded.
TEST(PlayTime, AGameSentAwayWhileStartingCountsNoTimeAway) {
  for (N leave : {N::Paused, N::FocusLost, N::Quit}) {
    SCOPED_TRACE(static_cast<int>(leave));
    GameDriver g;
    g.app().Notify(leave);
    g.Frame();
    g.Step(20.0);
    g.app().Notify(leave == N::Paused ? N::Resumed : N::FocusGained);
    g.Frame();
    g.Step(3.4);
    g.app().Notify(N::Paused);
    g.Frame();
    EXPECT_EQ(g.save().secondsPlayedGame, 3);
  }
}

}  // namespace
