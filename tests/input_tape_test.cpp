// The input tape: a played day recorded event by event replays to the same
// trace and the same save, and a tape that is not in the form is refused
// with the line that is wrong.
#include "driver/input_tape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/autoplay.h"
#include "engine/component.h"
#include "engine/context.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"

namespace {

// What one run leaves behind to compare. Two hooks append to the trace as things happen: TraceCall
// for the scheduler's calls and Core's inputTrace for clicks and swipes, so their relative order
// is compared too. Only a recording run sets `graded`; a replay leaves it false.
struct Session {
  std::vector<std::string> trace;  // every delayed call, click and swipe
  std::string save;                // the save file's bytes after the quit
  bool graded = false;
};

// A plain function, so the Session arrives through the scheduler's user pointer. Times are rounded
// to milliseconds in the text, and snprintf cuts a line that outgrows the buffer.
void TraceCall(void* user, double now, const eng::Component* target, const char* name) {
  char line[160];
  std::snprintf(line, sizeof line, "%.3f %s.%s", now, target->methods().className, name);
  static_cast<Session*>(user)->trace.push_back(line);
}

// One session on the real scene: the bot plays a day onto `record`, or
// `replay` is played back frame for frame; then the quit, as gavel-sim does.
Session Play(InputTape* record, InputTape replay = {}) {
  test::TestApp t;
  BuildCourtroomScene(t.app());
  Session run;
  // Both hooks go in after the scene is built, so anything traced while building is left out of
  // recorded and replayed runs alike.
  t.ctx().scheduler.trace = &TraceCall;
  t.ctx().scheduler.traceUser = &run;
  Core* core = t.scene().FindRoot("GameController")->GetComponent<Core>();
  core->inputTrace = [&](const char* method, const std::string& arg) {
    run.trace.push_back(eng::Concat(t.time(), " Core.", method, " ", arg));
  };
  if (record) {
    AutoPlay bot(t.app(), "LRRLR", 1);
    // Recording starts before the first frame, and every frame from here on is closed with
    // EndFrame, which keeps the tape's frame numbers in step with the app's.
    bot.Record(record);
    t.Frame();
    record->EndFrame();
    // The time limit ends the run if the bot gets stuck. `graded` then stays false and the test
    // stops at its first assertion.
    while (!bot.finished() && t.time() < 90.0) {
      bot.Tick();
      t.Frame();
      record->EndFrame();
    }
    run.graded = bot.finished();
  } else {
    for (int64_t k = 0; k < replay.frames; ++k) {
      // Events are queued before the frame that consumes them, as the bot's Tick comes before
      // Frame when recording. The other order would deliver each event one frame late and shift
      // the trace.
      replay.Queue(t.app(), k);
      t.Frame();
    }
  }
  // The quit is not on the tape, so both kinds of run send it here. The save is read only after
  // the frame that follows.
  t.app().Notify(eng::Note::Quit);
  t.Frame();
  // Binary mode keeps line ends untouched for a byte comparison. A file that cannot be opened
  // leaves an empty string, which the recording test refuses.
  std::ifstream in(DataManager::FilePath(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  run.save = bytes.str();
  return run;
}

TEST(InputTape, ARecordedDayReplaysToTheSameTraceAndTheSameSave) {
  InputTape tape;
  const Session recorded = Play(&tape);
  // Two runs that both failed early could still match, so the recording must have reached its
  // grade and written a save before anything is compared.
  ASSERT_TRUE(recorded.graded);
  ASSERT_FALSE(recorded.save.empty());
  ASSERT_GT(tape.events.size(), 20u) << "taps and five swipes";

  InputTape decoded;
  std::string why;
  ASSERT_TRUE(InputTape::Decode(tape.Encode(), &decoded, &why)) << why;
  EXPECT_EQ(decoded.Encode(), tape.Encode());
  // Replays the decoded tape, not the one in memory, so a loss in the text form would show up as a
  // different trace or save.
  const Session replayed = Play(nullptr, decoded);
  EXPECT_EQ(replayed.trace, recorded.trace);
  EXPECT_EQ(replayed.save, recorded.save);

  // The comparison sees a changed session: the first swipe mirrored gives
  // the other verdict.
  InputTape mirrored = decoded;
  size_t down = 0;
  // A press followed directly by a move begins a swipe; presses without one, such as taps, are
  // passed over.
  while (mirrored.events[down].event.kind != eng::InputEvent::PointerDown ||
         mirrored.events[down + 1].event.kind != eng::InputEvent::PointerMove)
    ++down;
  const float x0 = mirrored.events[down].event.pos.x;
  // Reflects each x about the press: with x0 at 195, a move to 95 becomes 295. The condition looks
  // at the event before i, so the release is mirrored too before the loop ends.
  for (size_t i = down + 1; mirrored.events[i - 1].event.kind != eng::InputEvent::PointerUp; ++i)
    mirrored.events[i].event.pos.x = 2.f * x0 - mirrored.events[i].event.pos.x;
  EXPECT_NE(Play(nullptr, mirrored).trace, recorded.trace);
}

TEST(InputTape, EveryEventAndCoordinateComesBackAsWritten) {
  InputTape tape;
  // The largest 32-bit value; one more is refused in the test below.
  tape.seed = 4294967295u;
  tape.fps = 59.94;
  tape.frames = 3;
  // Covers several events in one frame and an event in frame 2, the last that a count of 3 allows.
  tape.events = {{0, {eng::InputEvent::PointerDown, {0.1f, 112.02002f}}},
                 {0, {eng::InputEvent::PointerMove, {-3.5e-7f, 844.f}}},
                 {1, {eng::InputEvent::PointerUp, {389.99997f, 0.f}}},
                 {2, {eng::InputEvent::KeyLeft, {}}},
                 {2, {eng::InputEvent::KeyRight, {}}}};
  InputTape back;
  std::string why;
  ASSERT_TRUE(InputTape::Decode(tape.Encode(), &back, &why)) << why;
  EXPECT_EQ(back.seed, tape.seed);
  EXPECT_EQ(back.fps, tape.fps);
  EXPECT_EQ(back.frames, tape.frames);
  ASSERT_EQ(back.events.size(), tape.events.size());
  for (size_t i = 0; i < tape.events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.events[i].frame, tape.events[i].frame);
    EXPECT_EQ(back.events[i].event.kind, tape.events[i].event.kind);
    // Compared exactly, not within a tolerance, because a replay must feed the game the very same
    // floats.
    EXPECT_EQ(back.events[i].event.pos.x, tape.events[i].event.pos.x);
    EXPECT_EQ(back.events[i].event.pos.y, tape.events[i].event.pos.y);
  }
}

TEST(InputTape, ATapeNotInTheFormIsRefusedWithItsLineAndChangesNothing) {
  const std::string head = "gavel-tape 1\nseed 5\nfps 60\nframes 10\n";
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "line 1: the file ends before its header does"},
      {"another file", "GIF89a\n", "line 1: not an input tape"},
      {"another version", "gavel-tape 2\nseed 5\nfps 60\nframes 10\n", "line 1: not an input tape"},
      {"header cut off", "gavel-tape 1\nseed 5\n", "line 3: the file ends before its header does"},
      {"negative seed", "gavel-tape 1\nseed -5\nfps 60\nframes 10\n", "line 2: expected \"seed"},
      {"seed too big", "gavel-tape 1\nseed 4294967296\nfps 60\nframes 10\n", "line 2:"},
      {"fps NaN", "gavel-tape 1\nseed 5\nfps nan\nframes 10\n", "line 3: expected \"fps"},
      {"fps zero", "gavel-tape 1\nseed 5\nfps 0\nframes 10\n", "line 3:"},
      {"frames with junk", "gavel-tape 1\nseed 5\nfps 60\nframes 10x\n", "line 4: expected \"frames"},
      {"endless frames", "gavel-tape 1\nseed 5\nfps 60\nframes 1000000001\n", "line 4: expected \"frames"},
      {"no line end", head + "1 up 1 2", "line 5: the last line has no line end"},
      {"unknown event", head + "1 pinch 1 2\n", "line 5: unknown event \"pinch\""},
      {"one coordinate", head + "1 down 1\n", "line 5: \"down\" needs two finite coordinates"},
      {"infinite coordinate", head + "1 move inf 2\n", "line 5: \"move\" needs two finite"},
      {"junk in a number", head + "1 up 1 2px\n", "line 5: \"up\" needs two finite"},
      {"a key with a place", head + "1 left 3 4\n", "line 5: \"left\" takes nothing after it"},
      {"frame past the end", head + "10 up 1 2\n", "line 5: frame 10 is not below the frame count"},
      {"frames going back", head + "3 down 1 2\n2 up 1 2\n", "line 6: the frames go backwards"},
      {"no frame", head + "down 1 2\n", "line 5: expected \"<frame> <event>\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputTape kept;
    kept.seed = 77;
    kept.events.push_back({0, {eng::InputEvent::KeyLeft, {}}});
    std::string why;
    EXPECT_FALSE(InputTape::Decode(c.text, &kept, &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_EQ(kept.seed, 77u);
    EXPECT_EQ(kept.events.size(), 1u);
  }
}

}  // namespace
