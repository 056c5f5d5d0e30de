// Faces, hair and the suspect's idle, on small hand-built parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "characters/face.h"
#include "characters/hair.h"
#include "characters/person.h"
#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"
#include "support/test_app.h"

namespace {

// A Face on a bare scene whose six lists are filled with plain child objects, so a test can read
// which variants are active without any real art.
struct FacePart {
  test::TestApp t;
  Face* face;
  // perMood children go into each of the six lists: the default 2 makes 12, and one active child
  // among them is easy to tell from a whole list left on.
  explicit FacePart(int perMood = 2) {
    eng::Object* root = t.scene().CreateObject("Face");
    face = root->AddComponent<Face>();
    for (auto* list : {&face->happyFaces, &face->happyGuiltyFaces, &face->sadFaces, &face->angryFaces,
                       &face->basicFaces, &face->basicFacesWoman})
      for (int i = 0; i < perMood; ++i) list->push_back(root->AddChild("v"));
  }
  // Reads each object's own flag, not its parents', so the count depends on what Face switched and
  // on nothing above it.
  static int Shown(const std::vector<eng::Object*>& l) {
    int n = 0;
    for (auto* o : l) n += o->activeSelf();
    return n;
  }
  // Sums over all six lists, which catches a face left on in a list that the mood under test does
  // not use.
  int ShownAll() const {
    int n = 0;
    for (auto* list : {&face->happyFaces, &face->happyGuiltyFaces, &face->sadFaces, &face->angryFaces,
                       &face->basicFaces, &face->basicFacesWoman})
      n += Shown(*list);
    return n;
  }
};

TEST(Characters, AMoodShowsExactlyOneOfItsOwnVariants) {
  FacePart p;
  Face& f = *p.face;
  const struct {
    const char* mood;
    bool woman;
    const std::vector<eng::Object*>* list;
  } cases[] = {
      {"basic", true, &f.basicFacesWoman}, {"basic", false, &f.basicFaces}, {"angry", true, &f.angryFaces},
      {"sad", false, &f.sadFaces},         {"happy", true, &f.happyFaces},   {"happyGuilty", false, &f.happyGuiltyFaces},
  };
  for (const auto& c : cases) {
    // The gender is flipped so that the earlier face comes from another list even for the two
    // basic rows. With the same gender the basic rows would start and end in one list and prove
    // nothing about hiding the other.
    f.SetFace("basic", !c.woman);  // something else was showing before
    f.SetFace(c.mood, c.woman);
    EXPECT_EQ(FacePart::Shown(*c.list), 1) << c.mood;
    EXPECT_EQ(p.ShownAll(), 1) << c.mood;
  }
  // The loop starts with a happyGuilty face still showing from the last row, so "Angry" must hide
  // it as well as match nothing. It also pins that moods are compared with case.
  for (const char* unknown : {"Angry", "grumpy", ""}) {
    f.SetFace(unknown, false);
    EXPECT_EQ(p.ShownAll(), 0) << unknown;
  }
  // A null mood is accepted and treated like an unknown one.
  f.SetFace(nullptr, false);
  EXPECT_EQ(p.ShownAll(), 0);
}

TEST(Characters, EveryVariantOfAListCanBeDrawnAndNoOther) {
  FacePart three(3);
  std::set<int> seen;
  // If the draw is even, a given variant is missed by all 200 draws with a chance of (2/3)^200,
  // far below one in a billion, so this does not fail by bad luck.
  for (int draw = 0; draw < 200; ++draw) {
    three.face->SetFace(three.face->sadFaces);
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i) {
      if (!three.face->sadFaces[i]->activeSelf()) continue;
      shown = i;
      ++count;
    }
    // Stops the test before shown can enter the set as -1 or as one of several active variants.
    ASSERT_EQ(count, 1);
    seen.insert(shown);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

  FacePart one(1);
  for (int draw = 0; draw < 20; ++draw) {
    one.face->SetFace("angry", false);
    EXPECT_TRUE(one.face->angryFaces[0]->activeSelf());
  }
  // A mood with no variants shows nothing: the face shown before goes too.
  one.face->happyFaces.clear();
  // Puts a face on first; without it the final count of 0 would hold even if SetFace did nothing
  // for an empty list.
  one.face->SetFace("sad", false);
  ASSERT_EQ(one.ShownAll(), 1);
  one.face->SetFace("happy", false);
  EXPECT_EQ(one.ShownAll(), 0);
}

// Hair with a chosen number of styles and colours. Each style carries a MeshRenderer, because the
// chosen colour is read back from its material.
struct HairPart {
  test::TestApp t;
  Hair* hair;
  HairPart(int boys, int girls, int colours) {
    eng::Object* root = t.scene().CreateObject("Hair");
    hair = root->AddComponent<Hair>();
    for (int i = 0; i < boys; ++i) {
      hair->boyHair.push_back(root->AddChild("boy"));
      hair->boyHair.back()->AddComponent<eng::MeshRenderer>();
    }
    for (int i = 0; i < girls; ++i) {
      hair->girlHair.push_back(root->AddChild("girl"));
      hair->girlHair.back()->AddComponent<eng::MeshRenderer>();
    }
    // The colours share one name and value, so a test can tell them apart by pointer but not by
    // look.
    for (int i = 0; i < colours; ++i) hair->hairMaterials.push_back(eng::MakeMaterial("c", eng::Color(1.f)));
  }
};

TEST(Characters, HairIsOneStyleOfTheGenderInOneOfTheColours) {
  HairPart p(3, 2, 4);
  for (int draw = 0; draw < 50; ++draw) {
    p.hair->SetRandomHair(true);
    int girls = 0;
    for (auto* o : p.hair->boyHair) EXPECT_FALSE(o->activeSelf());
    for (auto* o : p.hair->girlHair) {
      if (!o->activeSelf()) continue;
      ++girls;
      const eng::MaterialPtr m = o->GetComponent<eng::MeshRenderer>()->material;
      // The material must be one of the list's own entries; one made elsewhere with the same
      // colour would not be found.
      EXPECT_NE(std::find(p.hair->hairMaterials.begin(), p.hair->hairMaterials.end(), m), p.hair->hairMaterials.end());
    }
    EXPECT_EQ(girls, 1);
  }
}

TEST(Characters, HairWithoutStylesOrColoursIsLoggedNotACrash) {
  // Two boy styles are on offer, yet asking for a girl must not fall back to them: they end up
  // hidden and the gap is logged.
  HairPart noGirls(2, 0, 2);
  noGirls.hair->SetRandomHair(true);
  for (auto* o : noGirls.hair->boyHair) EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(noGirls.t.log().Contains("no girl hairstyles"));

  // A missing colour does not cost the style: the one boy style is still shown, and the log
  // carries the message.
  HairPart noColours(1, 1, 0);
  noColours.hair->SetRandomHair(false);
  EXPECT_TRUE(noColours.hair->boyHair[0]->activeSelf());
  EXPECT_TRUE(noColours.t.log().Contains("no hair colours"));
}

TEST(Characters, ASuspectIdlesAngryAtASpeedFromOneToTwo) {
  test::TestApp t;
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->name = "c";
  controller->states.push_back({"angry", eng::Clip{}});
  eng::Object* o = t.scene().CreateObject("People2");
  auto* anim = o->AddComponent<eng::Animator>();
  anim->SetController(controller);
  auto* person = o->AddComponent<Person>();
  EXPECT_EQ(person->headStyle, "round");
  // The speed may differ at each call, so the bounds, both inclusive, are checked over 100 starts.
  for (int i = 0; i < 100; ++i) {
    person->StartIdle();
    EXPECT_EQ(anim->state(), "angry");
    EXPECT_GE(anim->speed, 1.f);
    EXPECT_LE(anim->speed, 2.f);
  }
}

}  // namespace
