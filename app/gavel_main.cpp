// gavel: the desktop game.
//
//   gavel [--data-dir DIR]                 play in a window (mouse = finger,
//                                          Left/Right = swipes, Esc quits)
//   gavel --screenshot OUT.png --at SECONDS [--verdicts LRRLR] [--size WxH]
//         [--data-dir DIR] [--seed S]      no window: plays by script on the
//                                          simulated clock, as gavel-sim does,
//                                          and writes the frame at SECONDS
//
// Without --data-dir the window game keeps its save in the user's data
// directory and a screenshot uses a fresh temporary one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/screenshot.h"
#include "engine/app.h"
#include "engine/platform/glfw/desktop.h"
#include "scene/courtroom_scene.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "gavel: %s\n"
               "usage: gavel [--data-dir DIR]\n"
               "       gavel --screenshot OUT.png --at SECONDS [--verdicts LRRLR] [--size WxH]\n"
               "             [--data-dir DIR] [--seed S]\n",
               why);
  return 2;
}

std::string FontPath(const char* argv0) {
  // Next to the binary (installed copy), else the system font.
  const std::filesystem::path local = std::filesystem::path(argv0).parent_path() / "Comfortaa-Bold.ttf";
  if (std::filesystem::exists(local)) return local.string();
  return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

}  // namespace

int main(int argc, char** argv) {
  ShotOptions shot;
  std::string dataDir;
  bool screenshot = false;
  double quitAfter = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--screenshot" && v) {
      screenshot = true;
      shot.out = argv[++i];
    } else if (a == "--at" && v) {
      shot.at = std::atof(argv[++i]);
    } else if (a == "--verdicts" && v) {
      shot.verdicts = argv[++i];
    } else if (a == "--size" && v) {
      if (std::sscanf(argv[++i], "%dx%d", &shot.width, &shot.height) != 2 || shot.width < 16 ||
          shot.height < 16 || shot.width > 8192 || shot.height > 8192)
        return Usage("--size needs WxH, e.g. 390x844");
    } else if (a == "--seed" && v) {
      shot.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--data-dir" && v) {
      dataDir = argv[++i];
    } else if (a == "--quit-after" && v) {  // smoke tests: close the window after N s
      quitAfter = std::atof(argv[++i]);
    } else {
      return Usage(("unknown or incomplete option " + a).c_str());
    }
  }
  shot.fontPath = FontPath(argv[0]);

  if (screenshot) {
    if (shot.at < 0) return Usage("--at needs a time in seconds");
    if (!AutoPlay::ValidVerdicts(shot.verdicts)) return Usage("--verdicts takes only L and R");
    shot.dataDir = dataDir;
    return TakeScreenshot(shot);
  }

  eng::StderrLog log;
  eng::Random random;
  eng::SystemClock clock;
  eng::DirStorage storage = dataDir.empty() ? eng::DirStorage() : eng::DirStorage(dataDir);
  eng::NullHaptics haptics;  // desktops have no haptic motor
  eng::LoggingAnalytics analytics;
  eng::LoggingSocial social;
  eng::Services services{&log, &random, &clock, &storage, &haptics, &analytics, &social};
  eng::App app(services);
  BuildCourtroomScene(app);
  eng::glfw::DesktopOptions options;
  options.fontPath = shot.fontPath;
  options.quitAfterSeconds = quitAfter;
  const int rc = eng::glfw::Run(app, options);
  if (rc != 0)
    std::fprintf(stderr, "gavel: no display here; try `gavel --screenshot out.png --at 12` or `./play --web`\n");
  return rc;
}
