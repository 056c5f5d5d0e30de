// The title's notice that progress can't be saved: when it shows and what it
// says, that it leaves with the title, that it follows a save failing while
// the title is up, and where it sits on short and tall phones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/data_manager.h"
#include "driver/autoplay.h"
#include "support/game_driver.h"
#include "ui/main_ui.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCannotSave = "Progress can't be saved\non this device";
constexpr const char* kOpenElsewhere = "Gavel is open in another window:\nprogress here won't be saved";

struct TempDir {
  std::string path = test::MakeTempDir();
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

struct RestoreSwitches {
  ~RestoreSwitches() {
    DataManager::allowWrite = true;
    DataManager::anotherCopyOpen = false;
  }
};

bool Shown(MainUI* ui) { return ui->saveNotice->activeInHierarchy(); }

}  // namespace

TEST(SaveNotice, TheTitleSaysWhenProgressCannotBeSavedAndTheDayTakesItAway) {
  const struct {
    const char* what;
    std::function<std::string(const TempDir&)> prepare;  // returns the data folder
    const char* text;                                     // nullptr: no notice
  } cases[] = {
      {"saving works", [](const TempDir& d) { return d.path; }, nullptr},
      {"the front end switched saving off (storage refused)",
       [](const TempDir& d) {
         DataManager::allowWrite = false;
         return d.path;
       },
       kCannotSave},
      {"another copy holds the folder",
       [](const TempDir& d) {
         DataManager::allowWrite = false;
         DataManager::anotherCopyOpen = true;
         return d.path;
       },
       kOpenElsewhere},
      {"the folder cannot be written (a file stands where it should be)",
       [](const TempDir& d) {
         std::ofstream(d.path + "/file") << "x";
         return d.path + "/file/gavel";
       },
       kCannotSave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreSwitches restore;
    TempDir dir;
    GameDriver g(c.prepare(dir));
    g.Step(0.5);
    MainUI* ui = g.ui();
    ASSERT_NE(ui->saveNotice, nullptr);
    EXPECT_EQ(Shown(ui), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(ui->saveNoticeTxt->text, c.text);
    }

    // A quick thumb on PLAY: the notice goes with the title, and the title's
    // pulse running on through the day never brings it back.
    ASSERT_TRUE(g.Click("playGame"));
    EXPECT_FALSE(Shown(ui));
    g.Step(4.0);
    EXPECT_FALSE(Shown(ui));
  }
}

TEST(SaveNotice, ASaveThatFailsWhileTheTitleIsUpShowsItAndOneThatWorksClearsIt) {
  GameDriver g;
  g.Step(0.5);
  MainUI* ui = g.ui();
  ASSERT_FALSE(Shown(ui));

  g.t().doubles().storage.failWrites = "no space left on device";
  g.app().Notify(eng::Note::FocusLost);
  g.Frame();
  ASSERT_FALSE(DataManager::SavingWorks());
  g.Step(1.6);  // the title's next pulse
  EXPECT_TRUE(Shown(ui));
  EXPECT_EQ(ui->saveNoticeTxt->text, kCannotSave);

  g.t().doubles().storage.failWrites.clear();
  g.app().Notify(eng::Note::FocusGained);
  g.app().Notify(eng::Note::FocusLost);
  g.Frame();
  ASSERT_TRUE(DataManager::SavingWorks());
  g.Step(1.6);
  EXPECT_FALSE(Shown(ui));
}

TEST(SaveNotice, SitsBetweenThePlayButtonAndTheHomeBarOnShortAndTallPhones) {
  RestoreSwitches restore;
  DataManager::allowWrite = false;
  GameDriver g;
  g.Step(0.5);
  MainUI* ui = g.ui();
  ASSERT_TRUE(Shown(ui));
  const eng::Vec2 card = ui->saveNotice->GetComponent<eng::Image>()->size;
  constexpr float kHomeBarPx = 35.f;
  constexpr float kPlayPulseHalfHeightPx = 52.f;  // at the pulse's largest scale
  for (float height : {693.f, 844.f, 910.f}) {
    SCOPED_TRACE(height);
    g.app().SetScreenSize(eng::Vec2(390.f, height));
    g.Frame();
    const eng::Rect r = eng::ScreenRect(ui->saveNotice, card);
    eng::Vec2 play;
    ASSERT_TRUE(FindButtonCentre(g.t().scene(), "playGame", &play));
    EXPECT_GE(r.min.x, 0.f);
    EXPECT_LE(r.max.x, 390.f);
    EXPECT_GE(r.min.y, kHomeBarPx);
    EXPECT_LE(r.max.y, play.y - kPlayPulseHalfHeightPx);
    EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, 195.f, 0.5f);
  }
}
