// gavel: the desktop game.
//
//   gavel [--data-dir DIR] [--msaa N]      play in a window (mouse = finger,
//                                          Left/Right = swipes, Esc quits)
//   gavel --screenshot OUT.png --at SECONDS [--verdicts LRRLR] [--size WxH]
//         [--data-dir DIR] [--seed S]      no window: plays by script on the
//         [--tap ID]...                    simulated clock, as gavel-sim does,
//                                          and writes the frame at SECONDS
//                                          (after tapping the buttons ID, in
//                                          order, at SECONDS)
//
// Without --data-dir the window game keeps its save in the user's data
// directory and a screenshot uses a fresh temporary one. A second copy of the
// game on the same folder plays without saving and says so on its title.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "app/cli_args.h"
#include "app/screenshot.h"
#include "engine/app.h"
#include "engine/platform/data_lock.h"
#include "engine/platform/front_end_services.h"
#include "engine/platform/glfw/desktop.h"
#include "engine/platform/openal_audio.h"
#include "engine/platform/system_services.h"
#include "game/data_manager.h"
#include "game/sound_set.h"
#include "scene/courtroom_scene.h"

namespace {

constexpr double kMaxShotSeconds = 3600.0;  // an hour of play, some ninety days

int Usage(const char* why) {
  std::fprintf(stderr,
               "gavel: %s\n"
               "usage: gavel [--data-dir DIR] [--msaa N]\n"
               "       gavel --screenshot OUT.png --at SECONDS [--verdicts LRRLR] [--size WxH]\n"
               "             [--data-dir DIR] [--seed S] [--tap ID]...\n",
               why);
  return 2;
}

std::string FontPath(const char* argv0) {
  // The atlas baked next to the binary at build time, else a font file there
  // (installed copy), else the system font.
  const std::filesystem::path dir = std::filesystem::path(argv0).parent_path();
  for (const char* name : {"gavel-font.atlas", "Comfortaa-Bold.ttf"})
    if (std::filesystem::exists(dir / name)) return (dir / name).string();
  return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

// Two copies saving into one folder would overwrite each other's days: the
// copy that comes second plays on without saving.
void LockDataDir(eng::DataLock& lock, const std::string& dir) {
  std::string why;
  switch (lock.Take(dir, &why)) {
    case eng::DataLock::Result::Held: break;
    case eng::DataLock::Result::Busy:
      DataManager::allowWrite = false;
      DataManager::anotherCopyOpen = true;
      std::fprintf(stderr, "gavel: another copy of Gavel is using %s (%s); playing without saving\n", dir.c_str(),
                   why.c_str());
      break;
    case eng::DataLock::Result::Failed:
      std::fprintf(stderr, "gavel: the data folder cannot be locked (%s); playing on\n", why.c_str());
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto startedAt = std::chrono::steady_clock::now();
  int msaa = -1;  // the window chooses
  ShotOptions shot;
  std::string dataDir;
  bool screenshot = false;
  double quitAfter = 0;
  std::string shotOnly, windowOnly;  // a flag given that only the other mode uses
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    auto bad = [&](const char* wanted) { return Usage((a + " '" + v + "': " + wanted).c_str()); };
    if (a == "--at" || a == "--verdicts" || a == "--size" || a == "--seed" || a == "--tap") shotOnly = a;
    if (a == "--quit-after" || a == "--msaa") windowOnly = a;
    uint64_t whole = 0;
    if (a == "--screenshot" && v) {
      screenshot = true;
      shot.out = argv[++i];
      if (shot.out.empty()) return bad("needs a file name");
    } else if (a == "--at" && v) {
      if (!cli::ParseNumber(argv[++i], 0.0, kMaxShotSeconds, &shot.at))
        return bad("needs seconds of play, from 0 to 3600");
    } else if (a == "--verdicts" && v) {
      shot.verdicts = argv[++i];
      if (!AutoPlay::ValidVerdicts(shot.verdicts)) return bad("takes only L and R");
    } else if (a == "--size" && v) {
      if (!cli::ParseSize(argv[++i], 16, 8192, &shot.width, &shot.height))
        return bad("needs WxH from 16 to 8192, e.g. 390x844");
    } else if (a == "--seed" && v) {
      if (!cli::ParseWhole(argv[++i], 0, UINT32_MAX, &whole)) return bad("needs a whole number from 0 to 4294967295");
      shot.seed = static_cast<uint32_t>(whole);
    } else if (a == "--tap" && v) {
      shot.taps.push_back(argv[++i]);
      if (shot.taps.back().empty()) return bad("needs a button id");
    } else if (a == "--data-dir" && v) {
      dataDir = argv[++i];
      if (dataDir.empty()) return bad("needs a folder name");
    } else if (a == "--msaa" && v) {  // samples of multisampling, 0 = off
      if (!cli::ParseWhole(argv[++i], 0, 16, &whole)) return bad("needs a whole number of samples from 0 to 16");
      msaa = static_cast<int>(whole);
    } else if (a == "--quit-after" && v) {  // smoke tests: close the window after N s
      if (!cli::ParseNumber(argv[++i], 0.0, 1e6, &quitAfter)) return bad("needs seconds, from 0 to 1000000");
    } else {
      return Usage(("unknown or incomplete option " + a).c_str());
    }
  }
  shot.fontPath = FontPath(argv[0]);
  if (screenshot && !windowOnly.empty()) return Usage((windowOnly + " is for the window, not --screenshot").c_str());
  if (!screenshot && !shotOnly.empty()) return Usage((shotOnly + " goes with --screenshot").c_str());

  eng::DataLock lock;
  if (screenshot) {
    if (!dataDir.empty()) LockDataDir(lock, eng::DirStorage(dataDir).DataDir());
    shot.dataDir = dataDir;
    return TakeScreenshot(shot);
  }

  // The clips are made on a worker while the window opens, and the sound
  // device opens once the first frame is up: neither holds that frame back.
  // Nothing sounds before the player's first press. (Where no thread can be
  // started, the clips are made then instead.)
  std::future<eng::SoundSet> sounds = std::async(std::launch::async | std::launch::deferred, MakeSoundSet);
  eng::StderrLog log;
  eng::Random random;
  eng::SystemClock clock;
  eng::DirStorage storage = dataDir.empty() ? eng::DirStorage() : eng::DirStorage(dataDir);
  LockDataDir(lock, storage.DataDir());
  eng::OpenALAudio audio;  // outlives the app; silent without a sound device
  eng::FrontEndServices services;  // desktops have no haptic motor
  eng::App app(services.Fill({.log = &log, .random = &random, .clock = &clock, .storage = &storage, .audio = &audio}));
  BuildCourtroomScene(app);
  eng::glfw::DesktopOptions options;
  options.fontPath = shot.fontPath;
  options.quitAfterSeconds = quitAfter;
  options.msaa = msaa;
  options.startedAt = startedAt;
  options.afterFirstFrame = [&] { audio.Open(sounds.get(), log); };
  const int rc = eng::glfw::Run(app, options);
  if (rc != 0)
    std::fprintf(stderr, "gavel: no display here; try `gavel --screenshot out.png --at 12` or `./play --web`\n");
  return rc;
}
