// gavel-sim: the whole game headless, on the real scene and a simulated
// clock, played by script. This is the game's scripted-play interface; keep
// its options and output stable.
//
//   gavel-sim --data-dir DIR [--days N --verdicts LRRLR...] [--fps 60]
//             [--seed S] [--trace] [--dump-save] [--seconds N] [--log]
//             [--audio-wav OUT.wav] [--record OUT.tape]
//   gavel-sim --data-dir DIR --replay IN.tape [--trace] [--dump-save] [--log]
//             [--audio-wav OUT.wav]
//
// With --days it plays N days (taps, swipes and all, see driver/autoplay.h)
// and stops once the N-th results screen has opened; without it, it runs
// --seconds of the game from start-up (default 5). Then it sends the quit
// notification as a platform would, so play time is logged and saved.
// --trace prints "<seconds, 3 decimals> <Class>.<Method>" for every delayed
// call run, and "<seconds> Core.ButtonClick <id>" / "<seconds>
// Core.PassDragDirection <dir>" for every click and swipe ("" for an empty
// direction). --dump-save then prints the save file's record as one JSON
// object. --log echoes the game's diagnostic log to stderr. --audio-wav
// writes what the run sounds like (the real OpenAL mix on the simulated
// clock, see app/audio_wav.h) and says its length, peak and RMS on stderr.
// --record writes every input event of the run, by frame, with the seed
// (one from the device when --seed is not given) and the frame rate, to an
// input tape (driver/input_tape.h); --replay plays a tape back instead of the
// script, frame for frame, so the run is the recorded one again: the same
// trace and the same save (given the data folder the recording started from).
// Exit codes: 0 done, 1 the days were not graded in time (or --dump-save
// could not read the save, or the WAV or the tape could not be completed),
// 2 bad options (or no loopback mix / an unwritable --audio-wav / a tape that
// cannot be read), 3 another copy of the game is
// using the data folder (nothing was played).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/audio_wav.h"
#include "app/cli_args.h"
#include "driver/autoplay.h"
#include "driver/input_tape.h"
#include "engine/app.h"
#include "engine/component.h"
#include "engine/context.h"
#include "engine/platform/data_lock.h"
#include "engine/platform/front_end_services.h"
#include "engine/testing/doubles.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/sound_set.h"
#include "scene/courtroom_scene.h"

namespace {

constexpr double kSecondsPerDayLimit = 90.0;  // a scripted day takes about 40 s

struct Options {
  std::string dataDir;
  int days = 0;
  std::string verdicts;
  double fps = 60.0;
  bool seeded = false;
  uint32_t seed = 0;
  bool trace = false;
  bool dumpSave = false;
  bool log = false;
  double seconds = 5.0;
  bool secondsGiven = false;
  bool fpsGiven = false;
  std::string audioWav;
  std::string record;
  std::string replay;
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "gavel-sim: %s\n"
               "usage: gavel-sim --data-dir DIR [--days N --verdicts LRRLR...] [--fps 60] [--seed S]\n"
               "                 [--trace] [--dump-save] [--seconds N] [--log] [--audio-wav OUT.wav]\n"
               "                 [--record OUT.tape | --replay IN.tape]\n",
               why);
  return 2;
}

// Returns 0 when parsed; otherwise the exit code.
int Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char** out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    uint64_t whole = 0;
    if (a == "--trace") {
      o->trace = true;
    } else if (a == "--dump-save") {
      o->dumpSave = true;
    } else if (a == "--log") {
      o->log = true;
    } else if (a == "--data-dir") {
      if (!value(&v) || !*v) return Usage("--data-dir needs a directory (not an empty name)");
      o->dataDir = v;
    } else if (a == "--verdicts") {
      if (!value(&v)) return Usage("--verdicts needs a string of L and R");
      o->verdicts = v;
    } else if (a == "--days") {
      if (!value(&v) || !cli::ParseWhole(v, 1, 10000, &whole)) return Usage("--days needs a whole number from 1 to 10000");
      o->days = static_cast<int>(whole);
    } else if (a == "--fps") {
      if (!value(&v) || !cli::ParseNumber(v, 1.0, 1000.0, &o->fps)) return Usage("--fps needs 1..1000");
      o->fpsGiven = true;
    } else if (a == "--seed") {
      if (!value(&v) || !cli::ParseWhole(v, 0, UINT32_MAX, &whole))
        return Usage("--seed needs a whole number from 0 to 4294967295");
      o->seeded = true;
      o->seed = static_cast<uint32_t>(whole);
    } else if (a == "--audio-wav") {
      if (!value(&v) || !cli::ParseOutFile(v, ".wav")) return Usage("--audio-wav needs a file name ending in .wav");
      o->audioWav = v;
    } else if (a == "--seconds") {
      if (!value(&v) || !cli::ParseNumber(v, 0.0, 1e6, &o->seconds)) return Usage("--seconds needs 0..1000000");
      o->secondsGiven = true;
    } else if (a == "--record") {
      if (!value(&v) || !cli::ParseOutFile(v, ".tape")) return Usage("--record needs a file name ending in .tape");
      o->record = v;
    } else if (a == "--replay") {
      if (!value(&v) || !cli::ParseInFile(v, ".tape")) return Usage("--replay needs a file name ending in .tape");
      o->replay = v;
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  if (o->dataDir.empty()) return Usage("--data-dir is required (the save file goes there)");
  if (o->days > 0 && !AutoPlay::ValidVerdicts(o->verdicts))
    return Usage("--days needs --verdicts, a string of L (guilty) and R (not guilty)");
  if (o->days == 0 && !o->verdicts.empty()) return Usage("--verdicts goes with --days");
  // The tape holds the script, the seed and the frame rate of the run.
  if (!o->replay.empty() && (o->days > 0 || o->seeded || o->fpsGiven || o->secondsGiven || !o->record.empty()))
    return Usage("--replay takes the run from the tape: no --days, --verdicts, --seed, --fps, --seconds or --record");
  return 0;
}

void TraceCall(void* /*user*/, double now, const eng::Component* target, const char* name) {
  std::printf("%.3f %s.%s\n", now, target->methods().className, name);
}

// The tape to play back, or a fresh one for --record; nothing has run yet.
bool PrepareTape(Options& opt, InputTape* tape) {
  if (!opt.replay.empty()) {
    std::error_code ec;
    std::string why;
    if (!std::filesystem::exists(opt.replay, ec)) {
      why = "there is no such file";
    } else if (!std::filesystem::is_regular_file(opt.replay, ec)) {
      why = "it is not a file";
    } else {
      std::ifstream in(opt.replay, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (!in)
        why = "it cannot be read";
      else
        InputTape::Decode(text.str(), tape, &why);
    }
    if (!why.empty()) {
      std::fprintf(stderr, "gavel-sim: --replay %s: %s\n", opt.replay.c_str(), why.c_str());
      return false;
    }
    opt.seeded = true;
    opt.seed = tape->seed;
    opt.fps = tape->fps;
  } else if (!opt.record.empty()) {
    // A replay needs the seed, so a run without one gets one now.
    if (!opt.seeded) opt.seed = std::random_device{}();
    opt.seeded = true;
    tape->seed = opt.seed;
    tape->fps = opt.fps;
  }
  return true;
}

bool WriteTape(const std::string& path, const InputTape& tape) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << tape.Encode();
  out.close();
  if (!out) {
    std::fprintf(stderr, "gavel-sim: --record %s: the tape could not be written\n", path.c_str());
    return false;
  }
  std::fprintf(stderr, "gavel-sim: recorded %zu input events over %lld frames (seed %u) to %s\n", tape.events.size(),
               static_cast<long long>(tape.frames), static_cast<unsigned>(tape.seed), path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = Parse(argc, argv, &opt)) return rc;
  InputTape tape;
  if (!PrepareTape(opt, &tape)) return 2;

  eng::MemoryLog log;
  log.echo = opt.log;
  std::unique_ptr<eng::Random> random =
      opt.seeded ? std::make_unique<eng::Random>(opt.seed) : std::make_unique<eng::Random>();
  eng::ManualClock clock;
  clock.now = std::chrono::system_clock::now();
  const eng::TimePoint clockStart = clock.now;
  eng::DirStorage storage(opt.dataDir);
  // A run whose saves another copy would overwrite (or that would overwrite
  // another copy's) proves nothing: refuse it.
  eng::DataLock lock;
  std::string lockWhy;
  switch (lock.Take(storage.DataDir(), &lockWhy)) {
    case eng::DataLock::Result::Held: break;
    case eng::DataLock::Result::Busy:
      std::fprintf(stderr, "gavel-sim: another copy of Gavel is using %s (%s); close it or use another --data-dir\n",
                   opt.dataDir.c_str(), lockWhy.c_str());
      return 3;
    case eng::DataLock::Result::Failed:
      std::fprintf(stderr, "gavel-sim: the data folder cannot be locked (%s); playing on\n", lockWhy.c_str());
      break;
  }
  eng::FrontEndServices::Device device{.log = &log, .random = random.get(), .clock = &clock, .storage = &storage};
  AudioWav wav;
  if (!opt.audioWav.empty()) {
    std::string why;
    if (!wav.Open(opt.audioWav, MakeSoundSet(), log, &why)) {
      std::fprintf(stderr, "gavel-sim: --audio-wav: %s\n", why.c_str());
      return 2;
    }
    device.audio = wav.audio();
  }

  eng::FrontEndServices services;
  eng::App app(services.Fill(device));
  BuildCourtroomScene(app);
  if (opt.trace) {
    app.ctx().scheduler.trace = &TraceCall;
    Core* core = app.scene().FindRoot("GameController")->GetComponent<Core>();
    core->inputTrace = [&app](const char* method, const std::string& arg) {
      std::printf("%.3f Core.%s %s\n", app.time(), method, arg.empty() ? "\"\"" : arg.c_str());
    };
  }

  // The UTC clock follows the game clock, as it would on a device.
  auto frame = [&] {
    wav.RenderTo(app.time() + std::min(1.0 / opt.fps, eng::kMaxFrameSeconds));
    app.Frame(1.0 / opt.fps);
    clock.now = clockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(app.time()));
  };

  // A frame of play: on a tape being recorded, the next events go to the next frame.
  auto play = [&] {
    frame();
    tape.EndFrame();
  };

  int rc = 0;
  if (!opt.replay.empty()) {
    for (int64_t k = 0; k < tape.frames; ++k) {
      tape.Queue(app, k);
      frame();
    }
  } else if (opt.days > 0) {
    AutoPlay bot(app, opt.verdicts, opt.days);
    if (!opt.record.empty()) bot.Record(&tape);
    const double limit = kSecondsPerDayLimit * opt.days;
    play();
    while (!bot.finished() && app.time() < limit) {
      bot.Tick();
      play();
    }
    if (!bot.finished()) {
      std::fprintf(stderr, "gavel-sim: only %d of %d days were graded within %.0f s of play\n",
                   bot.daysGraded(), opt.days, limit);
      rc = 1;
    }
  } else {
    play();
    while (app.time() + 1e-9 < opt.seconds) play();
  }

  app.Notify(eng::Note::Quit);
  frame();
  if (!opt.record.empty() && !WriteTape(opt.record, tape)) rc = 1;
  if (!opt.audioWav.empty()) {
    std::string why;
    if (!wav.Close(&why)) {
      std::fprintf(stderr, "gavel-sim: --audio-wav %s: %s\n", opt.audioWav.c_str(), why.c_str());
      rc = 1;
    } else {
      std::fprintf(stderr, "gavel-sim: wrote %s: %.2f s, peak %.4f, RMS %.5f\n", opt.audioWav.c_str(), wav.seconds(),
                 wav.peak(), wav.rms());
    }
  }

  if (opt.dumpSave) {
    SaveData record;
    std::string why;
    const std::string path = DataManager::FilePath();
    if (DataManager::ReadFile(path, record, &why) != DataManager::ReadResult::Ok) {
      std::fprintf(stderr, "gavel-sim: cannot read the save file %s%s%s\n", path.c_str(),
                   why.empty() ? "" : ": ", why.c_str());
      return 1;
    }
    std::printf("%s\n", SaveDataToJson(record).c_str());
  }
  std::fflush(stdout);
  return rc;
}
