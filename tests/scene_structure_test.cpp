// The courtroom scene as built: every binding the game reads is set, every
// template and animation state it names exists, and everything starts in the
// state the day expects.
#include <gtest/gtest.h>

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

TEST(SceneStructure, EveryBindingIsSetAndStartsWhereTheDayExpects) {
  GameDriver g;  // not started: the scene as built
  Core* core = g.core();
  for (const void* b : {(const void*)core->world, (const void*)core->mainUI, (const void*)core->crowd,
                        (const void*)core->complete, (const void*)core->tutorialPopup,
                        (const void*)core->resultOverlay, (const void*)core->touchLayer, (const void*)core->camShake,
                        (const void*)core->mainCamera})
    EXPECT_NE(b, nullptr);
  EXPECT_EQ(g.t().ctx().mainCamera, core->mainCamera->object());

  World* w = core->world;
  for (const void* b : {(const void*)w->cameraMover, (const void*)w->handRight, (const void*)w->handLeft,
                        (const void*)w->handGavel, (const void*)w->gavel, (const void*)w->gavelExplode,
                        (const void*)w->policeMan})
    EXPECT_NE(b, nullptr);
  EXPECT_EQ(w->peopleMovers.size(), 5u);
  for (eng::Object* hand : {w->handRight, w->handLeft, w->handGavel, w->policeMan})
    EXPECT_NE(hand->GetComponent<eng::Animator>(), nullptr) << hand->name;

  MainUI* ui = core->mainUI;
  for (const void* b :
       {(const void*)ui->playBtn, (const void*)ui->gameLogo, (const void*)ui->courtSymbol, (const void*)ui->levelBar,
        (const void*)ui->levelTxt, (const void*)ui->evidence, (const void*)ui->evidenceBtn, (const void*)ui->guiltyBtn,
        (const void*)ui->innocentBtn, (const void*)ui->convoBtn, (const void*)ui->guiltyTips,
        (const void*)ui->speechBubble, (const void*)ui->speechTxt, (const void*)ui->dayCount,
        (const void*)ui->dayCountDayTxt, (const void*)ui->dayCountCrimeTxt, (const void*)ui->dotFillLine,
        (const void*)ui->levelResult, (const void*)ui->levelResultTxt, (const void*)ui->levelResultParticle})
    EXPECT_NE(b, nullptr);
  EXPECT_EQ(ui->dots.size(), 5u);
  EXPECT_FALSE(ui->evidenceTxt.empty());

  // The hint holder holds one left and one right hint.
  ASSERT_EQ(ui->guiltyTips->childCount(), 2u);
  EXPECT_TRUE(ui->guiltyTips->child(0)->GetComponent<TipAnimator>()->isLeft);
  EXPECT_FALSE(ui->guiltyTips->child(1)->GetComponent<TipAnimator>()->isLeft);

  ASSERT_EQ(core->complete->dayEntries.size(), 6u);
  for (DayEntry* e : core->complete->dayEntries)
    for (const void* b : {(const void*)e->dayTxt, (const void*)e->crimeTxt, (const void*)e->gradeTxt,
                          (const void*)e->gradeColor, (const void*)e->barBkgd, (const void*)e->barBkgdCircle,
                          (const void*)e->arrow})
      EXPECT_NE(b, nullptr);
  EXPECT_NE(core->complete->playBtn, nullptr);
  ResultOverlay* o = core->resultOverlay;
  for (const void* b : {(const void*)o->fadeLeft, (const void*)o->fadeRight, (const void*)o->oops,
                        (const void*)o->nice, (const void*)o->resultTxt})
    EXPECT_NE(b, nullptr);

  // Spectators: an animator, a walker with a head, a parent without offset.
  ASSERT_FALSE(core->crowd->crowd.empty());
  for (eng::Animator* a : core->crowd->crowd) {
    auto* walker = a->object()->GetComponent<CrowdWalker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_NE(walker->head, nullptr);
    EXPECT_EQ(a->object()->parent()->transform.worldMatrix(), eng::Mat4(1.f));
  }

  // Starting states.
  EXPECT_FALSE(core->touchLayer->object()->activeSelf());
  EXPECT_FLOAT_EQ(ui->evidence->transform.localPosition.y, -5.27f);
  EXPECT_FALSE(ui->guiltyTips->activeSelf());
  EXPECT_FLOAT_EQ(ui->dayCount->transform.localScale.x, 0.f);
  EXPECT_FALSE(ui->levelResult->activeSelf());
  EXPECT_FALSE(core->tutorialPopup->activeSelf());
  EXPECT_FALSE(core->complete->object()->activeSelf());
  EXPECT_FALSE(core->resultOverlay->object()->activeSelf());
}

TEST(SceneStructure, EveryTemplateAndAnimationStateTheGameNamesExists) {
  GameDriver g;
  eng::Resources& res = g.t().ctx().resources;
  for (const ControllerStates& c : CourtroomControllers()) {
    auto controller = res.Controller(c.controller);
    ASSERT_NE(controller, nullptr) << c.controller;
    for (const std::string& s : c.states) EXPECT_NE(controller->Find(s), nullptr) << c.controller << " " << s;
  }
  for (int n = 2; n <= 30; ++n) {
    eng::Object* o = res.Instantiate("People" + std::to_string(n));
    ASSERT_NE(o, nullptr) << n;
    auto* p = o->GetComponent<Person>();
    ASSERT_NE(p, nullptr) << n;
    EXPECT_NE(p->head, nullptr);
    EXPECT_EQ(p->isFemale, IsFemaleSuspect(n));
    EXPECT_NE(o->GetComponent<eng::Animator>(), nullptr);
  }
  Face* f = res.Instantiate("Face")->GetComponent<Face>();
  ASSERT_NE(f, nullptr);
  for (auto* l : {&f->happyFaces, &f->happyGuiltyFaces, &f->sadFaces, &f->angryFaces, &f->basicFaces,
                  &f->basicFacesWoman})
    EXPECT_FALSE(l->empty());
  Hair* h = res.Instantiate("Hair")->GetComponent<Hair>();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->boyHair.empty());
  EXPECT_FALSE(h->girlHair.empty());
  EXPECT_FALSE(h->hairMaterials.empty());
}

}  // namespace
