// The font atlas keeps only the glyphs of kUiGlyphs: every text the game
// shows, in a whole run of six days with wrong and right verdicts, the
// lesson and the settings, must be written with those alone (a character
// outside them would draw as nothing).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "courtroom/world.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scene/ui_glyphs.h"
#include "support/game_driver.h"
#include "ui/round_complete.h"

namespace {

// Every text of the scene, shown or not, that uses a character the atlas lacks.
void Collect(GameDriver& g, std::set<std::string>& bad) {
  g.t().scene().ForEachComponent([&](eng::Component* c) {
    auto* t = dynamic_cast<eng::Text*>(c);
    if (!t) return;
    for (char ch : t->text)
      if (ch != '\n' && kUiGlyphs.find(ch) == std::string_view::npos) bad.insert(t->text);
  });
}

// Frames until `done`, looking at the texts after each one.
template <class Done>
void FramesUntil(GameDriver& g, std::set<std::string>& bad, Done done, double limit = 15.0) {
  const double end = g.time() + limit;
  while (g.time() < end && !done()) {
    g.Frame();
    Collect(g, bad);
  }
}

TEST(UiGlyphs, EveryShownTextUsesOnlyTheBakedGlyphs) {
  GameDriver g;
  std::set<std::string> bad;
  g.Frame();
  Collect(g, bad);
  ASSERT_TRUE(g.Click("settings"));
  ASSERT_TRUE(g.Click("toggleSound"));  // the switch reads OFF, then ON again
  Collect(g, bad);
  ASSERT_TRUE(g.Click("toggleSound"));
  ASSERT_TRUE(g.Click("closeSettings"));
  ASSERT_GT(g.PlayToFirstHearing(), 0.0);
  auto hearing = [&] { return g.world()->hearingOpen; };
  auto results = [&] { return g.results()->object()->activeInHierarchy(); };
  for (const char* verdicts : {"RLRRL", "LLLLL", "LRLRL", "RRRRR", "RRLRR", "LLLLR", "RLRRL"}) {
    if (results()) {
      FramesUntil(g, bad, [] { return false; }, 1.0);
      ASSERT_TRUE(g.Click("next"));
      FramesUntil(g, bad, [] { return false; }, 4.6);
      ASSERT_TRUE(g.Click("exitEvidence"));
      FramesUntil(g, bad, hearing);
    }
    for (const char* v = verdicts; *v; ++v) {
      FramesUntil(g, bad, hearing);
      g.DismissTutorial();
      Collect(g, bad);
      g.Verdict(*v);
    }
    FramesUntil(g, bad, results);
    ASSERT_TRUE(results());
    FramesUntil(g, bad, [] { return false; }, 2.0);  // the rows and the stamp fill in
  }
  EXPECT_TRUE(bad.empty()) << "first text with a glyph the atlas lacks: " << (bad.empty() ? "" : *bad.begin());
}

}  // namespace
