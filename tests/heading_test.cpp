// Bodies face where they walk: the heading layer turns the visible body of a
// suspect or the officer toward its travel on the way out, and changes
// nothing the game's timelines see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "scene/art_character.h"
#include "scene/art_clips.h"
#include "scene/art_heading.h"
#include "support/game_driver.h"
#include "support/timeline.h"
#include "ui/round_complete.h"

namespace {

using eng::Object;
using eng::Vec3;

float YawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * 57.2957795f; }
float Forward(const Object* o) { return YawOf(o->transform.rotation() * Vec3(0.f, 0.f, 1.f)); }
float AngleGap(float a, float b) {
  float d = std::fmod(a - b + 540.f, 360.f) - 180.f;
  return std::fabs(d);
}

// One body as drawn: where its root is, which way the root and the visible
// body face (world yaw), and the body's own turn.
struct BodyView {
  bool live = false;
  Vec3 at{0.f};
  float rootYaw = 0.f, bodyYaw = 0.f, turn = 0.f;
};

// One frame of a day: everything the game reads (movers, suspects, officer,
// states, tweens, pending calls) and the bodies as drawn (suspects 0-4, then
// the officer).
struct Shot {
  double time = 0.0;
  std::vector<float> game;
  std::vector<std::string> states;
  std::vector<BodyView> bodies;
};

void Put(std::vector<float>& v, Vec3 a) { v.insert(v.end(), {a.x, a.y, a.z}); }

void PutObject(Shot& s, const Object* o) {
  Put(s.game, o->transform.localPosition);
  Put(s.game, o->transform.localEulerAngles);
  Put(s.game, o->transform.localScale);
  s.game.push_back(o->activeSelf() ? 1.f : 0.f);
  if (const auto* a = o->GetComponent<eng::Animator>()) {
    s.states.push_back(a->state());
    s.game.insert(s.game.end(), {a->speed, a->time()});
  }
}

BodyView View(const Object* root) {
  BodyView b;
  b.live = root->activeInHierarchy();
  b.at = root->transform.position();
  b.rootYaw = Forward(root);
  const Object* facing = root->Find(art::kFacingNode);
  b.bodyYaw = Forward(facing);
  b.turn = facing->transform.localEulerAngles.y;
  return b;
}

Shot Take(GameDriver& g) {
  Shot s;
  s.time = g.time();
  World* w = g.world();
  for (const Object* m : w->peopleMovers) PutObject(s, m);
  for (const auto& p : w->people)
    if (p) PutObject(s, p->object());
  PutObject(s, w->policeMan);
  s.game.push_back(static_cast<float>(g.t().ctx().tweens.active()));
  s.game.push_back(static_cast<float>(g.t().ctx().scheduler.size()));
  s.bodies.resize(6);
  for (size_t i = 0; i < w->people.size() && i < 5; ++i)
    if (w->people[i]) s.bodies[i] = View(w->people[i]->object());
  s.bodies[5] = View(w->policeMan);
  return s;
}

struct Day {
  std::vector<Shot> shots;
  std::vector<std::string> calls;
  std::vector<Timeline::Call> timed;
};

// A day of `verdicts`, each swiped the frame the hearing opens, every frame
// recorded from the line-up on. Without the heading the layers come off
// each body before its first walk.
Day PlayDay(const std::string& verdicts, bool heading) {
  Day d;
  GameDriver g;
  Timeline tl(g);
  World* w = g.world();
  auto strip = [&] {
    if (heading) return;
    w->policeMan->GetComponent<eng::Animator>()->SetLayer({});
    for (const auto& p : w->people)
      if (p) p->object()->GetComponent<eng::Animator>()->SetLayer({});
  };
  auto frame = [&] {
    g.Frame();
    strip();
    d.shots.push_back(Take(g));
  };
  strip();
  g.Frame();
  EXPECT_TRUE(g.Click("playGame"));
  g.Step(4.6);
  EXPECT_TRUE(g.Click("exitEvidence"));
  for (size_t i = 0; i < verdicts.size(); ++i) {
    for (int n = 0; n < 600 && !w->hearingOpen; ++n) frame();
    EXPECT_TRUE(w->hearingOpen) << "hearing " << i;
    if (i == 0) g.DismissTutorial();
    g.app().Queue({verdicts[i] == 'L' ? eng::InputEvent::KeyLeft : eng::InputEvent::KeyRight});
    frame();
    EXPECT_FALSE(w->hearingOpen);
  }
  for (int n = 0; n < 600 && !g.results()->object()->activeInHierarchy(); ++n) frame();
  for (const Timeline::Call& c : tl.calls()) d.calls.push_back(std::to_string(c.time) + " " + c.name);
  d.timed = tl.calls();
  return d;
}

// The exits of the day: who walks (suspect n, 5 for the officer) from when.
struct Exit {
  size_t body;
  double from;
  const char* what;
};
std::vector<Exit> Exits(const Day& d) {
  std::vector<Exit> out;
  size_t n = 0;
  for (const Timeline::Call& c : d.timed) {
    if (c.name == "World.TakeAwayPerson") {
      out.push_back({n, c.time, "convict"});
      out.push_back({5, c.time, "officer"});
    }
    if (c.name == "World.WalkOff") out.push_back({n, c.time, "acquitted"});
    if (c.name == "World.CheckNext") ++n;
  }
  return out;
}

// The largest gap between the body's facing and its travel over the middle
// of an exit walk (once it has come round, until it leaves).
float WorstGap(const Day& d, const Exit& e, bool body) {
  float worst = 0.f;
  int frames = 0;
  for (size_t i = 1; i < d.shots.size(); ++i) {
    const Shot& s = d.shots[i];
    if (s.time < e.from + art::kHeadingTurnSeconds + 0.05 || s.time > e.from + 0.9) continue;
    const BodyView& now = s.bodies[e.body];
    const BodyView& was = d.shots[i - 1].bodies[e.body];
    Vec3 step = now.at - was.at;
    step.y = 0.f;
    if (!now.live || glm::length(step) < 1e-3f) continue;
    worst = std::max(worst, AngleGap(body ? now.bodyYaw : now.rootYaw, YawOf(step)));
    ++frames;
  }
  EXPECT_GT(frames, 20) << e.what;
  return worst;
}

// LRRLR: the officer walks in again after each Guilty, still walking at
// the last hearing. RRLLL: both late Guilty verdicts catch him on his way in.
TEST(Heading, ExitsFaceTheirWayAndTheGameSeesNoDifference) {
  for (const std::string verdicts : {"LRRLR", "RRLLL"}) {
    SCOPED_TRACE(verdicts);
    const Day with = PlayDay(verdicts, true);
    const Day without = PlayDay(verdicts, false);

    // What the game reads, frame by frame, and its timeline are the same.
    ASSERT_EQ(with.shots.size(), without.shots.size());
    for (size_t i = 0; i < with.shots.size(); ++i) {
      ASSERT_EQ(with.shots[i].game, without.shots[i].game) << "frame at " << with.shots[i].time;
      ASSERT_EQ(with.shots[i].states, without.shots[i].states) << "frame at " << with.shots[i].time;
    }
    EXPECT_EQ(with.calls, without.calls);

    // On the way out the body faces its travel; the game's own facing is
    // 50-70 degrees off it, as the body was before.
    const std::vector<Exit> exits = Exits(with);
    const size_t guilty = static_cast<size_t>(std::count(verdicts.begin(), verdicts.end(), 'L'));
    ASSERT_EQ(exits.size(), verdicts.size() + guilty);  // each convict with the officer
    for (const Exit& e : exits) {
      EXPECT_LT(WorstGap(with, e, true), 3.f) << e.what << " at " << e.from;
      EXPECT_GT(WorstGap(without, e, true), 45.f) << e.what << " at " << e.from;
      EXPECT_GT(WorstGap(with, e, false), 45.f) << e.what << ": the root keeps the game's facing";
    }

    // Standing in line, at the bench, on guard, or still anywhere for half a
    // second, everyone faces as before.
    int standing = 0, turned = 0;
    double firstTurned = -1.0;
    for (size_t i = 30; i < with.shots.size(); ++i)
      for (size_t b = 0; b < 6; ++b) {
        const BodyView& now = with.shots[i].bodies[b];
        if (!now.live || !with.shots[i - 30].bodies[b].live || now.at != with.shots[i - 30].bodies[b].at) continue;
        ++standing;
        if (now.turn != 0.f && turned++ == 0) firstTurned = with.shots[i].time;
      }
    EXPECT_EQ(turned, 0) << "first at " << firstTurned;
    EXPECT_GT(standing, 1000);

    // Nothing turns round or spins.
    float widest = 0.f, fastest = 0.f;
    for (size_t i = 1; i < with.shots.size(); ++i)
      for (size_t b = 0; b < 6; ++b) {
        const BodyView& now = with.shots[i].bodies[b];
        const BodyView& was = with.shots[i - 1].bodies[b];
        widest = std::max(widest, std::fabs(now.turn));
        if (now.live && was.live) fastest = std::max(fastest, AngleGap(now.turn, was.turn));
      }
    EXPECT_LT(widest, 80.f);
    EXPECT_LT(fastest, 25.f);  // degrees in a frame at 60 fps
  }
}

// A small fixture: a body root walking a path given as a function of time.
struct Walker {
  eng::Scene scene;
  Object* root = scene.CreateObject("body");
  Object* facing = scene.CreateObject(art::kFacingNode, root);
  eng::Animator* animator = root->AddComponent<eng::Animator>();

  Walker() {
    animator->SetController(art::MakeSuspectController());
    animator->Play("walk");
    art::AddHeading(animator);
  }
  // Steps at `fps` to `until`, placing the root by `path` first each frame.
  template <class Path>
  void Run(double& t, double until, double fps, Path path) {
    while (t + 1e-9 < until) {
      const double dt = std::min(until - t, 1.0 / fps);
      t += dt;
      root->transform.localPosition = path(t);
      animator->Advance(static_cast<float>(dt));
    }
  }
  float turn() const { return facing->transform.localEulerAngles.y; }
};

// Standing 0.3 s, then 1 s along yaw 60 at 3 units a second (the root faces
// +Z), then still.
Vec3 OffAtSixty(double t) {
  const float s = static_cast<float>(std::clamp(t - 0.3, 0.0, 1.0) * 3.0);
  return {s * std::sin(60.f / 57.2957795f), 0.f, s * std::cos(60.f / 57.2957795f)};
}

TEST(Heading, TurnsTheSameAtAnyFrameRate) {
  const double fpsList[] = {20.0, 30.0, 60.0, 144.0};
  const double moments[] = {0.3, 0.38, 0.45, 0.6, 1.3, 1.36, 1.9};
  std::vector<std::vector<float>> turns;
  for (double fps : fpsList) {
    Walker w;
    double t = 0.0;
    auto& row = turns.emplace_back();
    for (double m : moments) {
      w.Run(t, m, fps, OffAtSixty);
      row.push_back(w.turn());
    }
  }
  for (size_t f = 0; f < turns.size(); ++f) {
    EXPECT_EQ(turns[f][0], 0.f) << fpsList[f] << " fps: still before it sets off";
    EXPECT_NEAR(turns[f][3], 60.f, 0.5f) << fpsList[f] << " fps: round within the turn time";
    EXPECT_NEAR(turns[f][4], 60.f, 0.01f) << fpsList[f] << " fps: kept to the end of the walk";
    EXPECT_EQ(turns[f][6], 0.f) << fpsList[f] << " fps: back to the root's facing, standing";
    for (size_t m = 0; m < std::size(moments); ++m)
      EXPECT_NEAR(turns[f][m], turns[2][m], 6.f) << fpsList[f] << " fps at " << moments[m] << " s";
  }
  // Eased both ways, not snapped.
  EXPECT_GT(turns[2][1], 10.f);
  EXPECT_LT(turns[2][1], 50.f);
  EXPECT_GT(turns[2][5], 10.f);
  EXPECT_LT(turns[2][5], 50.f);
}

// Put somewhere new at once (the officer back at his entrance), the body
// shows the root's facing in that very frame; travel a few degrees off the
// root's facing is the game's own and left alone.
TEST(Heading, AJumpResetsAndSmallAnglesAreLeftAlone) {
  Walker w;
  double t = 0.0;
  w.Run(t, 1.0, 60.0, OffAtSixty);
  ASSERT_NEAR(w.turn(), 60.f, 0.01f);
  const Vec3 entrance = OffAtSixty(1.0) + Vec3(-3.f, 0.f, -1.f);
  w.Run(t, t + 1.0 / 60.0, 60.0, [&](double) { return entrance; });
  EXPECT_EQ(w.turn(), 0.f);

  Walker straight;
  t = 0.0;
  straight.Run(t, 1.0, 60.0, [](double s) { return Vec3(0.1f, 0.f, 2.f) * static_cast<float>(s); });
  EXPECT_EQ(straight.turn(), 0.f);
}

}  // namespace
