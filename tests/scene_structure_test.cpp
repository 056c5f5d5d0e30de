// The courtroom scene as built: every binding the game reads is set, every
// template and animation state it names exists, and everything starts in the
// state the day expects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "characters/crowd_controller.h"
#include "characters/crowd_walker.h"
#include "characters/face.h"
#include "characters/hair.h"
#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/touch_layer.h"
#include "scene/courtroom_scene.h"
#include "support/game_driver.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"
#include "ui/round_complete.h"
#include "ui/tip_animator.h"

namespace {

// A binding the game reads, with its name, so a failure says which is missing.
struct Binding {
  // Comes from `#field` in BOUND, so it is a string literal that lives for the whole run.
  const char* name;
  // Held as `const void*` so that pointers to unrelated types fit in one list. It is only compared
  // with null, never read through.
  const void* target;
};
// The cast compiles only for pointer members, which keeps lists such as `dots` out; their sizes
// are checked separately. `owner` is dereferenced here, before ExpectBound runs, so it must
// already be non-null.
#define BOUND(owner, field) Binding{#field, static_cast<const void*>((owner)->field)}

// Uses EXPECT, so one run reports each missing binding of an owner instead of stopping at the
// first. The test also goes on after a failure, and later lines may read through the same pointer.
void ExpectBound(const std::string& owner, std::initializer_list<Binding> bindings) {
  for (const Binding& b : bindings) EXPECT_NE(b.target, nullptr) << owner << "." << b.name << " is not bound";
}

// Works down from Core: each block takes its owner from a pointer that an earlier block has
// checked, so keep that order when adding owners.
TEST(SceneStructure, EveryBindingIsSetAndStartsWhereTheDayExpects) {
  GameDriver g;  // not started: the scene as built
  Core* core = g.core();
  ExpectBound("Core", {BOUND(core, world), BOUND(core, mainUI), BOUND(core, crowd), BOUND(core, complete),
                       BOUND(core, tutorialPopup), BOUND(core, resultOverlay), BOUND(core, touchLayer),
                       BOUND(core, camShake), BOUND(core, mainCamera)});
  // Core's camera is reached through `object()` while the context keeps the object itself, so this
  // checks that both lead to the same one.
  EXPECT_EQ(g.t().ctx().mainCamera, core->mainCamera->object());

  World* w = core->world;
  ExpectBound("World", {BOUND(w, cameraMover), BOUND(w, handRight), BOUND(w, handLeft), BOUND(w, handGavel),
                        BOUND(w, gavel), BOUND(w, gavelExplode), BOUND(w, policeMan)});
  EXPECT_EQ(w->peopleMovers.size(), 5u);
  // `policeMan` goes through the same loop as the hands because it needs an Animator too. The
  // object's name in the message tells which one lacks it.
  for (eng::Object* hand : {w->handRight, w->handLeft, w->handGavel, w->policeMan})
    EXPECT_NE(hand->GetComponent<eng::Animator>(), nullptr) << hand->name;

  MainUI* ui = core->mainUI;
  ExpectBound("MainUI", {BOUND(ui, playBtn), BOUND(ui, gameLogo), BOUND(ui, courtSymbol), BOUND(ui, levelBar),
                         BOUND(ui, levelTxt), BOUND(ui, evidence), BOUND(ui, evidenceBtn), BOUND(ui, guiltyBtn),
                         BOUND(ui, innocentBtn), BOUND(ui, convoBtn), BOUND(ui, guiltyTips), BOUND(ui, speechBubble),
                         BOUND(ui, speechTxt), BOUND(ui, dayCount), BOUND(ui, dayCountDayTxt),
                         BOUND(ui, dayCountCrimeTxt), BOUND(ui, dotFillLine), BOUND(ui, levelResult),
                         BOUND(ui, levelResultTxt), BOUND(ui, levelResultParticle)});
  EXPECT_EQ(ui->dots.size(), 5u);
  EXPECT_FALSE(ui->evidenceTxt.empty());

  // The hint holder holds one left and one right hint.
  ASSERT_EQ(ui->guiltyTips->childCount(), 2u);
  // The order of the children matters: index 0 must be the left hint and index 1 the right. The
  // ASSERT on the count stops the test before a missing child is read.
  EXPECT_TRUE(ui->guiltyTips->child(0)->GetComponent<TipAnimator>()->isLeft);
  EXPECT_FALSE(ui->guiltyTips->child(1)->GetComponent<TipAnimator>()->isLeft);

  ASSERT_EQ(core->complete->dayEntries.size(), 6u);
  for (size_t i = 0; i < core->complete->dayEntries.size(); ++i) {
    DayEntry* e = core->complete->dayEntries[i];
    // The index goes into the owner's name, so a failure reads like "DayEntry 3.arrow is not
    // bound".
    ExpectBound("DayEntry " + std::to_string(i),
                {BOUND(e, dayTxt), BOUND(e, crimeTxt), BOUND(e, gradeTxt), BOUND(e, gradeColor), BOUND(e, barBkgd),
                 BOUND(e, barBkgdCircle), BOUND(e, arrow)});
  }
  ExpectBound("RoundComplete", {BOUND(core->complete, playBtn)});
  ResultOverlay* o = core->resultOverlay;
  ExpectBound("ResultOverlay", {BOUND(o, fadeLeft), BOUND(o, fadeRight), BOUND(o, oops), BOUND(o, nice),
                                BOUND(o, resultTxt)});

  // Spectators: an animator, a walker with a head, a parent without offset.
  ASSERT_FALSE(core->crowd->crowd.empty());
  // The crowd list holds animators, so the walker is looked up on the object that each animator
  // sits on.
  for (eng::Animator* a : core->crowd->crowd) {
    auto* walker = a->object()->GetComponent<CrowdWalker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_NE(walker->head, nullptr);
    // An identity matrix rules out rotation and scale as well as an offset, so a spectator's local
    // position is also its world position.
    EXPECT_EQ(a->object()->parent()->transform.worldMatrix(), eng::Mat4(1.f));
  }

  // Starting states.
  EXPECT_FALSE(core->touchLayer->object()->activeSelf());
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -5.27f);
  EXPECT_FALSE(ui->guiltyTips->activeSelf());
  // The day count starts hidden by a zero scale, unlike its neighbours here, which start inactive.
  EXPECT_FLOAT_EQ(ui->dayCount->transform.localScale.x, 0.f);
  EXPECT_FALSE(ui->levelResult->activeSelf());
  EXPECT_FALSE(core->tutorialPopup->activeSelf());
  EXPECT_FALSE(core->complete->object()->activeSelf());
  EXPECT_FALSE(core->resultOverlay->object()->activeSelf());
}

// Templates and states are looked up by strings, which the compiler can't check, so a misspelt or
// missing one shows up here rather than in the middle of a day.
TEST(SceneStructure, EveryTemplateAndAnimationStateTheGameNamesExists) {
  GameDriver g;
  eng::Resources& res = g.t().ctx().resources;
  for (const ControllerStates& c : CourtroomControllers()) {
    auto controller = res.Controller(c.controller);
    // Must stop the test, since the next line calls Find through this pointer. A missing state
    // only records a failure, so the remaining names are still checked.
    ASSERT_NE(controller, nullptr) << c.controller;
    for (const std::string& s : c.states) EXPECT_NE(controller->Find(s), nullptr) << c.controller << " " << s;
  }
  // Covers People2 to People30, 29 templates in all. The number is joined on without padding, so
  // the names run "People2", "People10" and so on.
  for (int n = 2; n <= 30; ++n) {
    eng::Object* o = res.Instantiate("People" + std::to_string(n));
    ASSERT_NE(o, nullptr) << n;
    auto* p = o->GetComponent<Person>();
    ASSERT_NE(p, nullptr) << n;
    EXPECT_NE(p->head, nullptr) << n;
    // The flag stored on the template and the answer worked out from the number alone are two
    // sources for one fact, and they must agree.
    EXPECT_EQ(p->isFemale, IsFemaleSuspect(n)) << n;
    EXPECT_NE(o->GetComponent<eng::Animator>(), nullptr) << n;
  }
  Face* f = res.Instantiate("Face")->GetComponent<Face>();
  ASSERT_NE(f, nullptr);
  // The first pair is spelled out because the element type is deduced from it; the braces after it
  // convert to that type. A list with another element type would not compile here.
  for (auto [name, list] : {std::pair{"happyFaces", &f->happyFaces}, {"happyGuiltyFaces", &f->happyGuiltyFaces},
                             {"sadFaces", &f->sadFaces}, {"angryFaces", &f->angryFaces},
                             {"basicFaces", &f->basicFaces}, {"basicFacesWoman", &f->basicFacesWoman}})
    EXPECT_FALSE(list->empty()) << "Face." << name;
  Hair* h = res.Instantiate("Hair")->GetComponent<Hair>();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->boyHair.empty());
  EXPECT_FALSE(h->girlHair.empty());
  EXPECT_FALSE(h->hairMaterials.empty());
}

}  // namespace
