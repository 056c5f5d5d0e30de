// The desktop game in a real window under Xvfb: a click on the play button
// and a drag injected with xdotool, then Escape, which closes the window the
// way the window manager's close does; the game must exit cleanly with its
// play time logged and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/data_manager.h"
#include "game/save_data.h"
#include "driver/autoplay.h"
#include "scene/courtroom_scene.h"
#include "support/test_app.h"

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DesktopSmoke, ClickDragAndCloseInARealWindow) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps)";

  // Where the play button is, from the same scene the game builds.
  eng::Vec2 play;
  {
    test::TestApp probe;
    BuildCourtroomScene(probe.app());
    probe.Step(0.5);
    ASSERT_TRUE(FindButtonCentre(probe.scene(), "playGame", &play));
  }
  const int px = static_cast<int>(play.x), py = static_cast<int>(844.f - play.y);  // window y goes down

  const std::string dir = test::MakeTempDir();
  const std::string log = dir + "/game.log";
  std::ostringstream script;
  script << "'" << GAVEL_BIN << "' --data-dir '" << dir << "' --quit-after 60 2>'" << log << "' & pid=$!; "
         << "for i in $(seq 100); do wid=$(xdotool search --name '^Gavel$' 2>/dev/null | head -n1); "
         << "[ -n \"$wid\" ] && break; sleep 0.1; done; sleep 1.5; "
         << "xdotool mousemove --window $wid " << px << " " << py << " click 1; sleep 0.5; "
         << "xdotool mousemove --window $wid 300 400 mousedown 1 mousemove --window $wid 250 405 "
         << "mousemove --window $wid 150 410 mouseup 1; sleep 1.5; "
         << "xdotool key --window $wid Escape; wait $pid";
  const std::string cmd = "xvfb-run -a -s '-screen 0 600x900x24' sh -c \"" + [&] {
    std::string s = script.str(), out;
    for (char c : s) {
      if (c == '"' || c == '$' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }() + "\"";
  const int rc = std::system(cmd.c_str());
  const std::string text = Slurp(log);
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("Button Clicked: playGame"), std::string::npos) << text;
  // The sound device opens after the first frame, so as not to hold it back
  // (a machine without one says so then; one with a device says nothing).
  const size_t firstFrame = text.find("Desktop: first frame drawn"), audio = text.find("Audio: ");
  EXPECT_NE(firstFrame, std::string::npos) << text;
  if (audio != std::string::npos) {
    EXPECT_GT(audio, firstFrame) << text;
  }

  SaveData saved;
  std::string why;
  eng::DirStorage disk(dir);
  ASSERT_EQ(DataManager::ReadFile(disk, DataManager::FilePath(dir), saved, &why), DataManager::ReadResult::Ok) << why;
  EXPECT_GE(saved.secondsPlayedGame, 1) << "the quit path logs play time and saves";
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
