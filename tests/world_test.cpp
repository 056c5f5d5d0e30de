// The courtroom's day on the real scene: the line-up and the hearing, the
// verdicts and what follows them, at the moments the game's timelines give.
// Day one is SPEEDING: People4 (man, innocent), People2 (woman, guilty),
// People3 (man, innocent), People5 (woman, innocent), People6 (man, guilty).
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/crowd_controller.h"
#include "characters/face.h"
#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/save_data.h"
#include "game/touch_layer.h"
#include "game/util.h"
#include "support/game_driver.h"
#include "support/timeline.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"

namespace {

// Positions are compared this tightly because a tween that has ended should sit on its target,
// leaving only float rounding; one still under way by a frame or so would fail.
constexpr float kPosEps = 1e-4f;

eng::Animator* AnimOf(eng::Object* o) { return o->GetComponent<eng::Animator>(); }

// Reads the mood from which face objects are switched on. The lists are tried in a fixed order and
// the first with an active object wins, so a stale face left on can hide the one expected. The
// man's and the woman's basic sets both read as "basic", and no active face at all gives an empty
// string, which matches no expected mood.
std::string Mood(Face* f) {
  auto shown = [](const std::vector<eng::Object*>& l) {
    for (auto* o : l)
      if (o->activeSelf()) return true;
    return false;
  };
  if (shown(f->angryFaces)) return "angry";
  if (shown(f->sadFaces)) return "sad";
  if (shown(f->happyFaces)) return "happy";
  if (shown(f->happyGuiltyFaces)) return "happyGuilty";
  if (shown(f->basicFaces) || shown(f->basicFacesWoman)) return "basic";
  return "";
}

eng::Color Dot(GameDriver& g, int i) { return g.ui()->dots[i]->color; }

// Plays the opening verdicts of day one so that suspect `k` faces the judge,
// then lets the hearing run `settle` seconds (by default out of the tap's
// haptic lock; 0 for a thumb that swipes the moment the hearing opens).
void BringUpSuspect(GameDriver& g, int k, const std::string& earlier = "RRRRR", double settle = 0.2) {
  g.PlayToFirstHearing();
  g.DismissTutorial();
  // `earlier` needs at least k letters, one for each suspect before k; with k = 0 it is never
  // read, so an empty string will do. The ASSERT inside the loop returns from this helper only,
  // and the calling test carries on after it.
  for (int i = 0; i < k; ++i) {
    g.Verdict(earlier[i]);
    ASSERT_GT(g.StepUntilHearing(), 0.0);
  }
  g.Step(settle);
}

TEST(LineUp, TheFirstHearingAfterLaunch) {
  GameDriver g;
  Timeline tl(g);
  g.Frame();
  ASSERT_TRUE(g.Click("playGame"));
  g.Step(4.6);
  ASSERT_TRUE(g.Click("exitEvidence"));
  const double closed = g.time();
  // rfind with position 0 can match only at the very start, so this is a prefix test: any state
  // whose name begins with "sit" passes.
  for (eng::Animator* a : g.crowd()->crowd) EXPECT_EQ(a->state().rfind("sit", 0), 0u) << "the gallery sits";
  World* w = g.world();
  while (w->people.empty() && g.time() < 10.0) g.Frame();
  // The moment the line is made is the origin for the times below. First gives -1 when the event
  // was not logged, hence the check that follows.
  const double t0 = tl.First("World.MakeLine", 0.0);
  ASSERT_GT(t0, 0.0);
  EXPECT_AT(tl, "World.MakeLine", closed, 0.5);
  ASSERT_EQ(w->people.size(), 5u);

  // Everyone starts at the entrance; suspect i sets off 0.2 s after i - 1.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Looks 0.05 s before and 0.1 s after each start: for suspect 2, due at 0.4 s, that is 0.35 s
    // and 0.5 s. Suspect 0 sets off at t0 itself, so there is nothing to wait for.
    if (i > 0) g.StepUntil(t0 + 0.2 * i - 0.05);
    EXPECT_NEAR(w->peopleMovers[i]->transform.localPosition.z, -5.38f, kPosEps) << "not yet moving";
    g.StepUntil(t0 + 0.2 * i + 0.1);
    EXPECT_GT(w->peopleMovers[i]->transform.localPosition.z, -5.38f + 0.1f) << "walking in";
    EXPECT_EQ(AnimOf(w->people[i]->object())->state(), "walk");
  }

  g.StepUntil(t0 + 2.5);
  EXPECT_AT(tl, "World.EnterPolice", t0, 0.8);
  EXPECT_AT(tl, "World.FaceJudge", t0, 1.8);
  // Each suspect idles 1.2 s after setting off, and the starts are 0.2 s apart, so suspect 3 idles
  // at 0.6 + 1.2 = 1.8 s. The count below makes sure nobody idles twice.
  const double idles[] = {1.2, 1.4, 1.6, 1.8, 2.0};
  for (double at : idles) EXPECT_AT(tl, "Person.StartIdle", t0, at);
  EXPECT_EQ(tl.Count("Person.StartIdle", t0, t0 + 2.5), 5);
  EXPECT_AT(tl, "World.DelayedShowTutorial", t0, 2.3);

  // The loose queue behind the spot in front of the bench.
  const float want[5][2] = {{0.f, 0.f}, {-2.56f, -0.45f}, {-3.68f, 0.f}, {-4.80f, 0.45f}, {-5.92f, -0.45f}};
  for (int i = 0; i < 5; ++i) {
    const eng::Transform& m = w->peopleMovers[i]->transform;
    EXPECT_NEAR(m.localPosition.x, want[i][0], kPosEps) << i;
    EXPECT_NEAR(m.localPosition.z, want[i][1], kPosEps) << i;
    EXPECT_NEAR(m.eulerAngles().y, 0.f, 1e-3f) << i;
    // The turn towards the bench belongs to the person's own object; the mover that carries the
    // position stays at yaw 0.
    EXPECT_NEAR(w->people[i]->object()->transform.eulerAngles().y, 91.f, 1e-3f) << i;
    eng::Animator* a = AnimOf(w->people[i]->object());
    EXPECT_EQ(a->state(), "angry");
    // Playback speed is checked as a range from 1 to 2, not as a fixed value.
    EXPECT_GE(a->speed, 1.f);
    EXPECT_LE(a->speed, 2.f);
  }

  // The hearing: suspect 0 before the judge, the touch layer on, the level
  // bar in; half a second later the tutorial, with the hints hidden.
  EXPECT_EQ(w->PersonCounter, 0);
  EXPECT_EQ(w->personMover, w->peopleMovers[0]);
  EXPECT_TRUE(g.touchLayer()->object()->activeSelf());
  EXPECT_TRUE(g.ui()->levelBar->activeSelf());
  EXPECT_NEAR(g.ui()->levelBar->transform.localPosition.y, -0.626f, kPosEps);
  EXPECT_EQ(g.ui()->levelTxt->text, "SPEEDING");
  EXPECT_TRUE(g.core()->tutorialPopup->activeSelf());
  EXPECT_FALSE(g.ui()->guiltyTips->activeSelf());
  // The flag stays true until the popup has really been shown, and turning false is what keeps
  // later hearings from teaching again.
  EXPECT_FALSE(g.core()->firstTutorial);

  // The officer walked in from 0.8 s and stands from 1.55 s.
  eng::Object* officer = w->policeMan;
  EXPECT_TRUE(officer->activeSelf());
  EXPECT_EQ(AnimOf(officer)->state(), "walkToStand");
  EXPECT_NEAR(glm::length(officer->transform.localPosition - eng::Vec3(-2.11f, -1.57f, -1.36f)), 0.f, kPosEps);
  EXPECT_NEAR(officer->transform.localEulerAngles.y, 66.749f, 1e-3f);
}

TEST(LineUp, TheQueueMovesUpAfterEachVerdict) {
  GameDriver g;
  Timeline tl(g);
  BringUpSuspect(g, 0);
  World* w = g.world();
  const float oldZ[5] = {0.f, -0.45f, 0.f, 0.45f, -0.45f};

  g.Verdict('R');
  ASSERT_GT(g.StepUntilHearing(), 0.0);
  const double n1 = tl.First("World.NextPerson", tl.lastVerdict());
  EXPECT_AT(tl, "World.FaceJudge", n1, 1.2);  // four movers move, 0.2 s apart
  // Each suspect takes the x of the place ahead, so suspect 2 moves from -3.68 to -2.56, but keeps
  // the z it had in the loose queue. Only the one who reaches the bench is brought to z = 0. Entry
  // 0 is unused, since suspect 0 has already left.
  const float wantX[5] = {0.f, 0.f, -2.56f, -3.68f, -4.80f};
  for (int i = 1; i < 5; ++i) {
    EXPECT_NEAR(w->peopleMovers[i]->transform.localPosition.x, wantX[i], kPosEps) << i;
    EXPECT_NEAR(w->peopleMovers[i]->transform.localPosition.z, i == 1 ? 0.f : oldZ[i], kPosEps) << i;
  }
  EXPECT_FLOAT_EQ(g.ui()->levelBar->transform.localPosition.y, -0.626f)
      << "the level bar comes in only for the first suspect";
  EXPECT_EQ(tl.Count("World.DelayedShowTutorial", n1, g.time()), 0);
  EXPECT_FALSE(g.core()->tutorialPopup->activeSelf());

  for (int k = 2; k <= 4; ++k) {
    g.Step(0.2);
    g.Verdict('R');
    ASSERT_GT(g.StepUntilHearing(), 0.0);
  }
  const double n4 = tl.First("World.NextPerson", tl.lastVerdict());
  // The wait shrinks by 0.2 s with each mover fewer: 1.2 s for four, so 1.2 - 3 * 0.2 = 0.6 s for
  // one.
  EXPECT_AT(tl, "World.FaceJudge", n4, 0.6);  // only the last mover moves
  EXPECT_NEAR(w->peopleMovers[4]->transform.localPosition.x, 0.f, kPosEps);
  EXPECT_NEAR(w->peopleMovers[4]->transform.localPosition.z, 0.f, kPosEps);
  // Every hearing opened with the dots up to the current suspect.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(g.ui()->dots[i]->object()->activeSelf());
}

// One verdict and what it should lead to. The suspects before the chosen one are all let off, so
// the officer is still standing where the line-up left him when the verdict under test is given.
struct VerdictCase {
  // Doubles as the test's name suffix, so it must be unique among the rows and hold no spaces or
  // punctuation.
  const char* what;
  int suspect;
  // Named after the swipe: 'L' is Guilty, 'R' is Not guilty.
  char verdict;
  // 1 for a right verdict, 0 for a wrong one; a suspect not yet judged has -1.
  int entry;          // correctCounter value written
  const char* mood;   // face after the verdict
  // After Guilty this is still the idle, because the suspect waits for the officer; after Not
  // guilty the exit animation begins at once.
  const char* exit;   // the suspect's state right after the verdict
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.what; }

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

// Checks what must change at the verdict itself first, then runs on and reads the later steps from
// the recorded timeline, each measured from the verdict time v.
TEST_P(Verdicts, PlayOutOnTheTimeline) {
  const VerdictCase& c = GetParam();
  GameDriver g;
  Timeline tl(g);
  BringUpSuspect(g, c.suspect);
  World* w = g.world();
  Person* p = w->people[c.suspect].Get();
  eng::Object* mover = w->peopleMovers[c.suspect];
  // Taken after the hearing has settled, so that pulses from earlier verdicts and from the opening
  // are not counted.
  const size_t hapticsBefore = g.haptics().size();
  g.Verdict(c.verdict);
  const double v = tl.lastVerdict();
  const bool guilty = c.verdict == 'L';
  const bool wrong = c.entry == 0;

  // At the verdict.
  EXPECT_FALSE(w->hearingOpen);
  EXPECT_FALSE(g.touchLayer()->object()->activeSelf());
  EXPECT_FALSE(g.ui()->guiltyTips->activeSelf());
  EXPECT_EQ(g.ui()->correctCounter[c.suspect], c.entry);
  EXPECT_EQ(Mood(p->face), c.mood);
  EXPECT_EQ(AnimOf(p->object())->state(), c.exit);
  EXPECT_EQ(g.ui()->speechTxt->text, guilty ? "Guilty!" : "OK!");
  EXPECT_EQ(g.ui()->speechTxt->color, Util::GetColor(guilty ? "FF7462" : "B7FF61", 1));
  EXPECT_EQ(AnimOf(guilty ? w->handLeft : w->handRight)->state(), guilty ? "Point" : "ThumbUp");
  if (guilty) {
    EXPECT_EQ(AnimOf(w->policeMan)->state(), "walkNear");
    EXPECT_FLOAT_EQ(AnimOf(w->policeMan)->speed, 2.f);
  }
  EXPECT_EQ(g.haptics().size() - hapticsBefore, 1u) << "only the selection pulse gets through the lock";
  EXPECT_EQ(Dot(g, c.suspect), Util::GetColor("FFBD00", 1));

  g.StepUntil(v + 0.9);
  EXPECT_EQ(Dot(g, c.suspect), Util::GetColor("FFBD00", 1)) << "the dot changes only after 1 s";
  // Late enough for the last step of both branches: the gavel is shown at 3.05 s after Guilty and
  // at 2.9 s after Not guilty.
  g.StepUntil(v + 3.4);

  EXPECT_AT(tl, "World.UpdateDots", v, 1.0);
  EXPECT_EQ(Dot(g, c.suspect), Util::GetColor(wrong ? "E22337" : "6DE223", 1));
  if (wrong)
    EXPECT_AT(tl, "ResultOverlay.ShowResult", v, 1.0);
  else
    EXPECT_EQ(tl.First("ResultOverlay.ShowResult", v), -1.0);

  if (guilty) {
    // The officer must switch to "walkToStand" before "walkOut".
    const double taken = tl.First("World.TakeAwayPerson", v);
    EXPECT_AT(tl, "World.EndMoveIn", v, 0.75);
    EXPECT_AT(tl, "World.TakeAwayPerson", v, 0.75);
    // Both calls fall due at 0.75 s and share one frame, so their times cannot tell them apart;
    // only their order in the log can.
    const auto at075 = tl.NamesFrom(taken, taken);
    ASSERT_GE(at075.size(), 2u);
    EXPECT_LT(std::find(at075.begin(), at075.end(), "World.EndMoveIn"),
              std::find(at075.begin(), at075.end(), "World.TakeAwayPerson"));
    EXPECT_AT(tl, "World.TurnOffPolice", v, 1.75);
    EXPECT_AT(tl, "World.CheckNext", v, 1.75);
    EXPECT_AT(tl, "World.NextPerson", v, 2.25);
    EXPECT_AT(tl, "World.SlamParticle", v, 2.35);
    EXPECT_AT(tl, "World.EnterPolice", v, 2.65);
    EXPECT_AT(tl, "World.ShowGavel", v, 3.05);
    EXPECT_TRUE(w->policeMan->activeSelf()) << "walked in again for the next hearing";
  } else {
    EXPECT_AT(tl, "World.WalkOff", v, 1.0);
    // From here both branches keep the same spacing: NextPerson 0.5 s after CheckNext, the strike
    // 0.1 s after that, the gavel 0.8 s after NextPerson. That gives 1.6, 2.1, 2.2 and 2.9 s here,
    // and each is 0.15 s later after Guilty, where the officer first leads the suspect out.
    EXPECT_AT(tl, "World.CheckNext", v, 1.6);
    EXPECT_AT(tl, "World.NextPerson", v, 2.1);
    EXPECT_AT(tl, "World.SlamParticle", v, 2.2);
    EXPECT_AT(tl, "World.ShowGavel", v, 2.9);
    EXPECT_EQ(tl.First("World.EnterPolice", v), -1.0) << "the officer stays standing";
  }
  // Where the suspect went, and the strike's haptic pulse.
  const eng::Vec3 gone = guilty ? eng::Vec3(1.67f, -1.45f, -2.21f) : eng::Vec3(1.77f, -1.45f, 5.f);
  EXPECT_NEAR(glm::length(mover->transform.localPosition - gone), 0.f, kPosEps);
  // This is the latest pulse of all, so nothing else may pulse between the strike and the end of
  // the 3.4 s.
  EXPECT_EQ(g.haptics().back(), eng::HapticPattern::MediumImpact);
  EXPECT_EQ(w->gavelExplode->plays(), c.suspect + 1) << "one strike per verdict so far";
  EXPECT_NEAR(glm::length(w->gavel->transform.localPosition - eng::Vec3(0.75f, 0.874f, -0.08f)), 0.f, kPosEps);
  EXPECT_EQ(w->PersonCounter, c.suspect + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Courtroom, Verdicts,
    ::testing::Values(VerdictCase{"GuiltyOnACulprit", 1, 'L', 1, "angry", "angry_idle"},
                      VerdictCase{"GuiltyOnAnInnocent", 0, 'L', 0, "sad", "angry_idle"},
                      VerdictCase{"NotGuiltyOnAnInnocentMan", 0, 'R', 1, "happy", "happy_exit"},
                      VerdictCase{"NotGuiltyOnAnInnocentWoman", 2, 'R', 1, "happy", "happy_exit_girl"},
                      VerdictCase{"NotGuiltyOnACulprit", 1, 'R', 0, "happyGuilty", "laugh_exit"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Verdict, TheFifthEndsTheDayAndTheOfficerReturnsOnlyAfterAGuiltyOne) {
  for (char last : {'L', 'R'}) {
    SCOPED_TRACE(last);
    GameDriver g;
    Timeline tl(g);
    BringUpSuspect(g, 4, "RLRR");  // all right so far
    World* w = g.world();
    // Kept only to compare addresses with the next day's suspects. These objects are destroyed
    // when the day ends, so the pointers must not be followed after that.
    std::vector<eng::Object*> suspects;
    for (auto& ref : w->people) suspects.push_back(ref->object());
    g.Verdict(last);
    const double v = tl.lastVerdict();
    g.StepUntil(v + (last == 'L' ? 1.75 : 1.6) + Timeline::kLateFrames);
    const double end = tl.First("World.CheckNext", v);
    ASSERT_GT(end, 0.0);
    EXPECT_EQ(w->PersonCounter, 5);
    EXPECT_FALSE(w->peopleMovers[4]->activeSelf());
    // The fifth suspect is guilty, so 'L' makes five right verdicts and grade A, while 'R' makes
    // one mistake and grade B.
    EXPECT_EQ(g.save().GradeAt(0), last == 'L' ? "A" : "B");
    g.Step(1.0);
    EXPECT_EQ(tl.Count("World.SlamParticle", end, g.time()), 0) << "no gavel strike";
    EXPECT_EQ(tl.Count("World.NextPerson", end, g.time()), 0);
    EXPECT_NE(g.ui()->speechTxt->text, "Next!");
    for (auto& ref : w->people) EXPECT_FALSE(ref) << "the day's suspects are gone";
    // This flag outlives the day: it decides below whether the next line-up has to walk the
    // officer in.
    EXPECT_EQ(w->policeDidExit, last == 'L');

    // The next day's line-up brings the officer in only if he left.
    ASSERT_TRUE(g.StepUntilResults());
    g.Step(1.0);
    ASSERT_TRUE(g.Click("next"));
    g.Step(4.6);
    ASSERT_TRUE(g.Click("exitEvidence"));
    ASSERT_GT(g.StepUntilHearing(), 0.0);
    // Searching from the end of day one skips that day's own line-up and finds the second.
    const double line = tl.First("World.MakeLine", end);
    if (last == 'L')
      EXPECT_AT(tl, "World.EnterPolice", line, 0.8);
    else
      EXPECT_EQ(tl.First("World.EnterPolice", line), -1.0);
    EXPECT_TRUE(w->policeMan->activeSelf());
    EXPECT_FALSE(g.core()->tutorialPopup->activeSelf()) << "the tutorial shows once per run";
    EXPECT_EQ(w->people.size(), 5u);
    EXPECT_NE(w->people[0]->object(), suspects[0]);
  }
}

TEST(Verdict, AHearingTakesExactlyOneVerdict) {
  GameDriver g;
  BringUpSuspect(g, 0);
  // Three verdicts with no frame between them: the first must close the hearing at once, inside
  // its own call. It is Guilty on an innocent, hence the 0 below; the other two are refused and
  // logged, and suspect 1 keeps its -1.
  g.core()->PassDragDirection("left");
  g.core()->PassDragDirection("right");
  g.core()->ButtonClick("guilty", nullptr);
  g.Step(3.0);
  EXPECT_EQ(g.world()->PersonCounter, 1);
  EXPECT_EQ(g.ui()->correctCounter[0], 0);
  EXPECT_EQ(g.ui()->correctCounter[1], -1);
  EXPECT_TRUE(g.t().log().Contains("no hearing is open"));
}

TEST(Camera, MovesBetweenTheTitleAndTheBench) {
  GameDriver g;
  g.Frame();
  World* w = g.world();
  eng::Transform& cam = g.core()->mainCamera->transform();
  w->MoveCamera("main", 2.f);
  g.Step(1.0);
  const float halfway = w->cameraMover->transform.localPosition.x;
  EXPECT_NEAR(halfway, (-9.79f + 0.71f) / 2.f, 0.1f);  // ease-in-out: halfway at half time
  g.Step(1.05);
  EXPECT_FLOAT_EQ(w->cameraMover->transform.localPosition.x, 0.71f);
  EXPECT_NEAR(cam.eulerAngles().x, 26.283f, 1e-3f);
  // Names that differ in case, unknown names, an empty one and null must all leave the camera
  // alone. With a duration of 0 a move takes effect inside the call, as the "intro" move below
  // shows, so a wrong match would be seen without running a frame.
  for (const char* other : {"Intro", "bench", ""}) w->MoveCamera(other, 0.f);
  w->MoveCamera(nullptr, 0.f);
  EXPECT_FLOAT_EQ(w->cameraMover->transform.localPosition.x, 0.71f);
  w->MoveCamera("intro", 0.f);
  EXPECT_FLOAT_EQ(w->cameraMover->transform.localPosition.x, -9.79f);
  EXPECT_NEAR(cam.eulerAngles().x, 7.101f, 1e-3f);
}

// ---- Fast thumbs: verdicts given the moment a hearing opens ----------------

TEST(FastThumbs, AVerdictBeforeTheTutorialPutsItOffToTheNextHearing) {
  GameDriver g;
  Timeline tl(g);
  const double h1 = g.PlayToFirstHearing();
  ASSERT_GT(h1, 0.0);
  g.Verdict('R');  // done 0.1 s in, before the lesson's 0.5 s
  EXPECT_TRUE(g.core()->firstTutorial) << "the lesson has not been seen";
  double h2 = -1.0;
  // Goes frame by frame because a popup or a hint that flashed up between two hearings would be
  // missed by looking only at the end.
  while (h2 < 0.0 && g.time() < h1 + 6.0) {
    g.Frame();
    if (g.world()->hearingOpen) h2 = g.time();
    ASSERT_FALSE(g.core()->tutorialPopup->activeSelf()) << "at " << g.time() - h1 << " s";
    ASSERT_FALSE(g.ui()->guiltyTips->activeSelf() && !g.world()->hearingOpen) << "hints with no hearing open";
  }
  ASSERT_GT(h2, 0.0);
  EXPECT_EQ(tl.Count("World.DelayedShowTutorial", h1, h2), 0);

  // The next hearing teaches instead, once.
  g.StepUntil(h2 + 0.5 + Timeline::kLateFrames);
  EXPECT_AT(tl, "World.DelayedShowTutorial", h2, 0.5);
  EXPECT_TRUE(g.core()->tutorialPopup->activeSelf());
  EXPECT_FALSE(g.core()->firstTutorial);
  ASSERT_TRUE(g.Click("okTutorial"));
  EXPECT_TRUE(g.ui()->guiltyTips->activeSelf());
  g.Verdict('L');
  ASSERT_GT(g.StepUntilHearing(), 0.0);
  g.Step(1.0);
  EXPECT_FALSE(g.core()->tutorialPopup->activeSelf());
  EXPECT_EQ(tl.Count("World.DelayedShowTutorial", h2 + 1.0, g.time()), 0);
}

TEST(FastThumbs, OkShowsTheHintsOnlyWhileAHearingIsOpen) {
  GameDriver g;
  g.PlayToFirstHearing();
  g.Step(0.55);
  ASSERT_TRUE(g.core()->tutorialPopup->activeSelf());
  // The verdict closes the hearing while the popup is still up, so OK must close the popup without
  // bringing out hints for a hearing that has ended.
  g.core()->ButtonClick("notGuilty", nullptr);  // a verdict by another way than the swipe
  ASSERT_FALSE(g.world()->hearingOpen);
  ASSERT_TRUE(g.Click("okTutorial"));
  EXPECT_FALSE(g.core()->tutorialPopup->activeSelf());
  EXPECT_FALSE(g.ui()->guiltyTips->activeSelf());
}

// A Guilty verdict while the officer is still walking in after a Guilty one
// (the third to fifth hearings open before his 0.75 s walk ends).
TEST(FastThumbs, TheArrestTakesTheOfficerOverFromWhereverHeIs) {
  // Each string ends in Guilty, so the officer has to come back in: he starts 0.4 s after
  // NextPerson and arrives at 1.15 s. These hearings open at 1.0, 0.8 and 0.6 s, leaving 0.15,
  // 0.35 and 0.55 s of his walk to go.
  for (const char* earlier : {"RL", "RRL", "RRRL"}) {
    SCOPED_TRACE(earlier);
    GameDriver g;
    Timeline tl(g);
    const int k = static_cast<int>(std::string(earlier).size());
    BringUpSuspect(g, k, earlier, 0.0);
    World* w = g.world();
    eng::Transform& officer = w->policeMan->transform;
    ASSERT_TRUE(g.world()->IsInvoking("EndMoveIn")) << "still walking in";
    eng::Vec3 last = officer.localPosition;
    float worst = 0.f;
    // Every frame from here on must go through this lambda, or a jump in the skipped frame would
    // not reach `worst`. That is why the swipe below is queued by hand and not given through
    // g.Verdict.
    auto frame = [&] {
      g.Frame();
      worst = std::max(worst, glm::length(officer.localPosition - last));
      last = officer.localPosition;
    };
    auto watch = [&](double until) {
      while (g.time() < until) frame();
    };
    // Guilty: a swipe to the left, watched frame by frame.
    g.app().Queue({eng::InputEvent::PointerDown, {195.f, 422.f}});
    frame();
    g.app().Queue({eng::InputEvent::PointerMove, {35.f, 422.f}});
    g.app().Queue({eng::InputEvent::PointerUp, {35.f, 422.f}});
    frame();
    const double v = tl.lastVerdict();
    ASSERT_GT(v, 0.0);
    // The step-up is over and the lead-out at 0.75 s has not begun, so he must be standing still
    // beside the convict.
    watch(v + 0.7);
    EXPECT_NEAR(glm::length(officer.localPosition - eng::Vec3(-0.97f, -1.57f, -0.8f)), 0.f, kPosEps)
        << "beside the convict";
    EXPECT_NEAR(officer.localEulerAngles.y, 84.739f, 1e-3f);
    EXPECT_EQ(AnimOf(w->policeMan)->state(), "walkNear");
    watch(v + 1.7);
    // From his farthest point he covers 2.5 units in the 0.35 s step-up:
    // about 0.12 a frame.
    EXPECT_LT(worst, 0.2f) << "a jump in one frame";
    // The walk-in had an EndMoveIn of its own still pending. The arrest must cancel it, or it
    // would fire before 0.75 s and make him stand too early, giving a count of 2.
    EXPECT_EQ(tl.Count("World.EndMoveIn", v, g.time()), 1);
    EXPECT_AT(tl, "World.EndMoveIn", v, 0.75);
    EXPECT_EQ(AnimOf(w->policeMan)->state(), "walkOut");
  }
}

TEST(FastThumbs, AQuickVerdictsBubbleStaysItsFullSecond) {
  for (const char v : {'L', 'R'}) {
    SCOPED_TRACE(v);
    GameDriver g;
    Timeline tl(g);
    BringUpSuspect(g, 4, "RRRR", 0.0);  // "Next!" is still up, its close 0.3 s away
    ASSERT_EQ(g.ui()->speechTxt->text, "Next!");
    g.Verdict(v);
    const double at = tl.lastVerdict();
    eng::Object* bubble = g.ui()->speechBubble;
    // Three looks at the bubble: full size just before 1 s, where 0.2 is its full scale, part
    // closed at 1.15 s, and gone by 1.3 s. If the close meant for "Next!" were still pending, it
    // would have shrunk the bubble by the first look.
    g.StepUntil(at + 0.95);
    EXPECT_EQ(g.ui()->speechTxt->text, v == 'L' ? "Guilty!" : "OK!");
    EXPECT_FLOAT_EQ(bubble->transform.localScale.x, 0.2f);
    g.StepUntil(at + 1.15);
    EXPECT_GT(bubble->transform.localScale.x, 0.f) << "closing from 1 s";
    g.StepUntil(at + 1.3 + Timeline::kLateFrames);
    EXPECT_FLOAT_EQ(bubble->transform.localScale.x, 0.f);
  }
}

TEST(FastThumbs, TheLeavingEvidenceButtonDoesNotReopenThePanel) {
  GameDriver g;
  BringUpSuspect(g, 0, "", 0.6);  // the button has grown in
  MainUI* ui = g.ui();
  g.Verdict('R');
  const size_t logBefore = g.log().size();
  ASSERT_TRUE(g.Click("evidence")) << "still on screen as it shrinks";
  ASSERT_GT(g.StepUntilHearing(), 0.0);
  const std::vector<std::string> lines(g.log().begin() + logBefore, g.log().end());
  // The click lands on the button, yet no press may be logged after the verdict. Counting only
  // lines added since then leaves out earlier presses.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Button Clicked: evidence"), 0);
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -5.27f) << "closed at the next hearing";
  g.Step(0.6);
  ASSERT_TRUE(g.Click("evidence")) << "back in, it acts again";
  g.Step(0.55);
  // -4.336 is the height with the panel open, -5.27 with it closed.
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -4.336f);
}

}  // namespace
