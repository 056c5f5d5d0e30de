// The art seen through the widest window (21:9 sideways, the same camera and
// vertical lens as the portrait column): nothing of the judge's robe ends in
// mid-air, and the convict led off beside the bench does not stay standing
// in the bar for the rest of the day.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/app.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/render_data.h"
#include "scene/art_character.h"
#include "support/game_driver.h"
#include "support/timeline.h"
#include "ui/round_complete.h"

namespace {

using eng::Object;
using eng::Vec3;

constexpr float kWidestAspect = 21.f / 9.f;  // width over height

// The main camera's view as a window `aspect` wide would show it.
struct WideView {
  const Object* camera;
  float tanHalfY, tanHalfX, nearM;
  WideView(const Object* cam, float aspect) : camera(cam) {
    const auto* c = cam->GetComponent<eng::Camera>();
    tanHalfY = std::tan(c->fieldOfView * 0.5f * 3.14159265f / 180.f);
    tanHalfX = tanHalfY * aspect;
    nearM = c->nearPlane;
  }
  // True when a sphere lies wholly outside the view.
  bool Outside(Vec3 centre, float radius) const {
    const Vec3 p = glm::inverse(camera->transform.rotation()) * (centre - camera->transform.position());
    if (p.z < nearM - radius) return true;
    auto beyond = [&](float v, float tanHalf) {  // distance past a side plane
      return (std::fabs(v) - tanHalf * p.z) / std::sqrt(1.f + tanHalf * tanHalf);
    };
    return beyond(p.x, tanHalfX) > radius || beyond(p.y, tanHalfY) > radius;
  }
};

// Every mesh shown under `o`, as a world-space bounding sphere.
void ShownParts(const Object* o, std::vector<std::pair<Vec3, float>>& out) {
  if (!o->activeInHierarchy()) return;
  if (const auto* mr = o->GetComponent<eng::MeshRenderer>(); mr && mr->mesh) {
    const eng::Mat4 m = o->transform.worldMatrix();
    const float scale = std::fmax(std::fmax(glm::length(Vec3(m[0])), glm::length(Vec3(m[1]))), glm::length(Vec3(m[2])));
    out.push_back({Vec3(m * eng::Vec4(mr->mesh->boundsCentre(), 1.f)), mr->mesh->boundsRadius() * scale});
  }
  for (const auto& c : o->children()) ShownParts(c.get(), out);
}

// A day of `verdicts` swiped as each hearing opens, `look` called on every
// frame from the line-up until the results open.
void PlayDay(GameDriver& g, const std::string& verdicts, const std::function<void()>& look) {
  World* w = g.world();
  auto frame = [&] {
    g.Frame();
    look();
  };
  g.Frame();
  ASSERT_TRUE(g.Click("playGame"));
  g.Step(4.6);
  ASSERT_TRUE(g.Click("exitEvidence"));
  for (size_t i = 0; i < verdicts.size(); ++i) {
    for (int n = 0; n < 600 && !w->hearingOpen; ++n) frame();
    ASSERT_TRUE(w->hearingOpen) << "hearing " << i;
    if (i == 0) g.DismissTutorial();
    g.app().Queue({verdicts[i] == 'L' ? eng::InputEvent::KeyLeft : eng::InputEvent::KeyRight});
    frame();
  }
  for (int n = 0; n < 600 && !g.results()->object()->activeInHierarchy(); ++n) frame();
}

// The sleeve's far end: its centre and the rim of its cap.
TEST(LandscapeArt, TheSleevesRunPastTheWidestViewInEveryGesture) {
  GameDriver g;
  World* w = g.world();
  const WideView view(g.t().ctx().mainCamera, kWidestAspect);
  int looked = 0;
  PlayDay(g, "LRRLR", [&] {
    for (const Object* hand : {w->handLeft, w->handRight}) {
      if (!hand->activeInHierarchy()) continue;
      const Object* sleeve = hand->Find("sleeve");
      ASSERT_NE(sleeve, nullptr);
      const eng::Mat4 m = sleeve->transform.worldMatrix();
      const eng::Mesh& mesh = *sleeve->GetComponent<eng::MeshRenderer>()->mesh;
      // The sleeve runs along its -Z; its end is the cap at the far bound.
      const Vec3 end = Vec3(m * eng::Vec4(0.f, 0.f, mesh.boundsMin.z, 1.f));
      const float capRadius = glm::length(Vec3(m * eng::Vec4(mesh.boundsMax.x, 0.f, mesh.boundsMin.z, 1.f)) - end);
      EXPECT_TRUE(view.Outside(end, capRadius)) << hand->name << " sleeve ends in view at " << g.time();
      ++looked;
    }
  });
  EXPECT_GT(looked, 1000);
}

// Once the officer has led a convict to the spot beside the bench, the
// convict's body goes on out of the widest view and is put away there: it
// is never drawn standing in the bar. Neither he nor the officer, whom the
// game switches off on his way out, vanishes in sight.
TEST(LandscapeArt, TheLedAwayLeaveTheWidestViewBeforeTheyGo) {
  GameDriver g;
  Timeline tl(g);
  World* w = g.world();
  const WideView view(g.t().ctx().mainCamera, kWidestAspect);
  struct Led {
    bool isConvict;  // or the officer
    eng::Ref<Person> convict;  // until the day's end takes the suspects
    double from;
    std::vector<std::pair<Vec3, float>> lastSeen;  // its parts the frame before
  };
  std::vector<Led> led;
  size_t calls = 0;
  PlayDay(g, "LLRLL", [&] {
    for (; calls < tl.calls().size(); ++calls)
      if (tl.calls()[calls].name == "World.TakeAwayPerson") {
        const double at = tl.calls()[calls].time;
        led.push_back({true, w->people[static_cast<size_t>(w->PersonCounter)], at, {}});
        led.push_back({false, {}, at, {}});
      }
    for (Led& l : led) {
      const double since = g.time() - l.from;
      if (!l.isConvict && since > 1.5) continue;  // he comes back for the next hearing
      std::vector<std::pair<Vec3, float>> parts;
      if (const Object* body = !l.isConvict ? w->policeMan : l.convict ? l.convict->object() : nullptr)
        ShownParts(body->Find(art::kFacingNode), parts);
      if (parts.empty() && !l.lastSeen.empty()) {  // gone this frame: out of sight the frame before?
        for (const auto& [c, r] : l.lastSeen)
          EXPECT_TRUE(view.Outside(c, r)) << (l.isConvict ? "convict" : "officer") << " vanished in view " << since
                                          << " s after the verdict's exit began";
      }
      if (l.isConvict && since > 3.5) {
        EXPECT_TRUE(parts.empty()) << "convict still drawn " << since << " s after being led away";
      }
      l.lastSeen = std::move(parts);
    }
  });
  EXPECT_EQ(led.size(), 8u);
}

}  // namespace
