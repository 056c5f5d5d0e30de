// The suspects' looks make the case book playable: in every case a suspect
// is guilty exactly when its template shows every clue of the case, and what
// a look promises is on the body the builder makes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cases/level_details.h"
#include "engine/render_data.h"
#include "engine/scene.h"
#include "scene/art_character.h"
#include "scene/art_looks.h"

namespace {

// What a player looks for, per clue: any one of these tags shows it; a tag
// "* shorts" stands for shorts of any colour.
const std::map<std::string, std::vector<std::string>> kClueTags = {
    {"Blue Shirt", {"blue shirt"}},
    {"Injury", {"head bandage", "arm sling"}},
    {"Sunglasses", {"sunglasses"}},
    {"White Shirt", {"white shirt"}},
    {"Wearing Shorts/Skirt", {"* shorts", "* skirt"}},
    {"Glasses", {"glasses"}},
    {"Black Shoes", {"black shoes"}},
    {"Man", {"man"}},
    {"Red Jacket", {"red jacket"}},
    {"Pink Dress", {"pink dress"}},
    {"White Shoes", {"white shoes"}},
};

bool Matches(const std::string& tag, const std::string& pattern) {
  if (pattern.rfind("* ", 0) == 0) {
    const std::string garment = pattern.substr(1);  // " shorts"
    return tag.size() > garment.size() && tag.compare(tag.size() - garment.size(), garment.size(), garment) == 0;
  }
  return tag == pattern;
}

bool Shows(const art::Look& look, const std::string& clue) {
  for (const std::string& pattern : kClueTags.at(clue))
    for (const std::string& tag : look.tags)
      if (Matches(tag, pattern)) return true;
  return false;
}

TEST(Looks, EverySuspectIsGuiltyExactlyWhenItShowsEveryClue) {
  // The game's own case book: a change to it or to the looks shows here.
  for (const LevelDetail& c : LevelDetails::levels) {
    int innocentsSharingAClue = 0, innocents = 0;
    for (const PeopleDetail& s : c.people) {
      const art::Look* look = art::FindLook(s.path);
      ASSERT_NE(look, nullptr) << s.path;
      int shown = 0;
      for (const std::string& clue : c.details) shown += Shows(*look, clue);
      const bool showsAll = shown == static_cast<int>(c.details.size());
      EXPECT_EQ(showsAll, s.isGuilty) << c.crime << ": " << s.path << " shows " << shown << " of " << c.details.size();
      if (!s.isGuilty) {
        ++innocents;
        innocentsSharingAClue += shown > 0;
      }
    }
    // With two clues, most innocents carry one of them, so the player must look.
    if (c.details.size() == 2) {
      EXPECT_GT(2 * innocentsSharingAClue, innocents) << c.crime;
    }
  }
}

TEST(Looks, EveryTemplateHasALookTheBuilderUnderstands) {
  for (int n = 2; n <= 30; ++n) {
    const std::string name = "People" + std::to_string(n);
    const art::Look* look = art::FindLook(name);
    ASSERT_NE(look, nullptr) << name;
    std::string error;
    EXPECT_TRUE(art::ParseOutfit(*look, &error).has_value()) << error;
  }
  EXPECT_EQ(art::FindLook("People1"), nullptr);
  EXPECT_EQ(art::FindLook("Face"), nullptr);
  EXPECT_EQ(art::SuspectLooks().size(), 29u);
}

TEST(Looks, ParseOutfitRejectsLooksItCannotDress) {
  struct Bad {
    std::vector<std::string> tags;
    const char* why;
  };
  const Bad bad[] = {
      {{"man", "blue shirt", "grey trousers"}, "no shoes"},
      {{"man", "blue shirt", "black shoes"}, "no leg garment"},
      {{"man", "teal trousers", "black shoes"}, "no top"},
      {{"blue shirt", "grey trousers", "black shoes"}, "no gender"},
      {{"man", "blue shirt", "grey trousers", "black shoes", "hat"}, "unknown tag"},
      {{"man", "mauve shirt", "grey trousers", "black shoes"}, "unknown colour"},
      {{"man", "blue cape", "grey trousers", "black shoes"}, "unknown garment"},
      {{"woman", "pink dress", "jeans", "white shoes"}, "dress over trousers"},
      {{"man", "blue shirt", "red shirt", "grey trousers", "black shoes"}, "two tops"},
      {{"man", "blue shirt", "grey trousers", "black shoes", "open jacket"}, "open jacket without a jacket"},
      {{"man", "blue shirt", "grey trousers", "black shoes", "glasses", "sunglasses"}, "both glasses"},
      {{"woman", "blue shirt", "grey trousers", "black shoes"}, "tag disagrees with isFemale"},
  };
  for (const Bad& b : bad) {
    art::Look look;
    look.name = "Test";
    look.isFemale = false;
    look.tags = b.tags;
    std::string error;
    EXPECT_FALSE(art::ParseOutfit(look, &error).has_value()) << b.why;
    EXPECT_FALSE(error.empty()) << b.why;
  }
}

// Colour of the first MeshRenderer at or under `o`, as 0xRRGGBB.
uint32_t ColorOf(const eng::Object* o) {
  if (!o) return 0xFFFFFFFFu;
  if (auto* r = o->GetComponent<eng::MeshRenderer>()) {
    const eng::Color c = r->material->color;
    auto ch = [](float v) { return static_cast<uint32_t>(v * 255.f + 0.5f); };
    return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
  }
  for (auto& child : o->children())
    if (uint32_t c = ColorOf(child.get()); c != 0xFFFFFFFFu) return c;
  return 0xFFFFFFFFu;
}

// The tags are promises: each is a part of the body in its colour.
TEST(Looks, TheBuiltSuspectWearsWhatItsTagsSay) {
  eng::Scene scene;
  art::Kit kit;
  for (const art::Look& look : art::SuspectLooks()) {
    SCOPED_TRACE(look.name);
    const art::Outfit o = *art::ParseOutfit(look);
    art::Body body = art::BuildSuspect(kit, scene, look.name);
    ASSERT_NE(body.root, nullptr);
    ASSERT_NE(body.head, nullptr);
    EXPECT_EQ(body.head->name, "head");
    eng::Object* root = body.root;

    EXPECT_EQ(ColorOf(root->Find("torso")), o.topColor);
    EXPECT_EQ(ColorOf(root->Find("footL")), o.shoesColor);
    EXPECT_EQ(ColorOf(root->Find("footR")), o.shoesColor);
    const bool bareShins = o.legs != art::Legs::Trousers;
    EXPECT_EQ(ColorOf(root->Find("shinL")) == o.skin, bareShins);
    EXPECT_EQ(root->Find("skirt") != nullptr, o.legs == art::Legs::Skirt || o.legs == art::Legs::Bare);
    if (o.legs == art::Legs::Skirt) {
      EXPECT_EQ(ColorOf(root->Find("skirt")), o.legsColor);
    }
    if (o.top == art::Top::Dress) {
      EXPECT_EQ(ColorOf(root->Find("skirt")), o.topColor);
    }
    if (o.legs == art::Legs::Shorts) {
      EXPECT_EQ(ColorOf(root->Find("legL")), o.legsColor);
    }

    eng::Object* jacket = root->Find(o.jacketOpen ? "openJacket" : "jacket");
    EXPECT_EQ(jacket != nullptr, o.jacket);
    if (o.jacket) {
      EXPECT_EQ(ColorOf(jacket), o.jacketColor);
    }

    // Accessories that clues name hang on the head or torso of the body itself.
    EXPECT_EQ(body.head->Find("glasses") != nullptr, o.glasses);
    EXPECT_EQ(body.head->Find("sunglasses") != nullptr, o.sunglasses);
    EXPECT_EQ(body.head->Find("headBandage") != nullptr, o.headBandage);
    EXPECT_EQ(root->Find("armSling") != nullptr, o.armSling);
    // A slung arm is renamed so no clip swings it out of the sling.
    EXPECT_EQ(root->Find("armR") == nullptr, o.armSling);
    EXPECT_EQ(root->Find("slingArmR") != nullptr, o.armSling);
  }
  EXPECT_EQ(art::BuildSuspect(kit, scene, "People1").root, nullptr);
}

}  // namespace
