// The web front end: the game in a phone browser (emscripten, WebGL 1).
//
// main() runs once storage_pre.js has loaded the saves from IndexedDB. It
// builds the services, the App and the courtroom scene, then hands them to
// eng::web::Run, which owns the canvas, the loop and the page's input.
// URL switches for the browser tests: ?logInput logs input and notes as the
// game receives them, ?logUi where buttons rest, when the title's save
// notice shows and what each save wrote (app/web_test_hooks.h).
#include <cstddef>
#include <memory>
#include <utility>

#include "app/web_test_hooks.h"
#include "engine/app.h"
#include "engine/platform/front_end_services.h"
#include "engine/platform/openal_audio.h"
#include "engine/platform/system_services.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/platform/web/web_page.h"
#include "engine/platform/web/web_run.h"
#include "engine/platform/web/web_storage.h"
#include "game/data_manager.h"
#include "game/sound_set.h"
#include "scene/courtroom_scene.h"

namespace {

constexpr const char* kFontPath = "/assets/gavel-font.atlas";  // baked at build time

// Everything the App's services point at; lives as long as the page.
struct WebDevice {
  eng::StderrLog log;
  eng::Random random;
  eng::SystemClock clock;
  eng::web::WebStorage storage;
  eng::web::WebHaptics haptics;
  eng::OpenALAudio audio;  // silent when the browser gives no AudioContext
  eng::FrontEndServices services;
  // The clips, made one a frame after the first frame (a page has no
  // threads to make them beside it); the sound opens with the last one. The
  // page's audio only starts on a tap anyway.
  eng::SoundSet sounds;
  std::size_t soundsMade = 0;
  void MakeNextSound() {
    if (soundsMade == eng::kSoundCount) return;
    sounds[soundsMade] = MakeSound(static_cast<eng::Sound>(soundsMade));
    if (++soundsMade < eng::kSoundCount) return;
    if (audio.Open(sounds, log)) eng::web::InstallWebAudio();
    sounds = {};  // the sound device has its copies
  }
};

void LogStorage() {
  if (eng::web::StorageWritable()) {
    eng::LogLine("Web storage: loaded from IndexedDB");
  } else if (eng::web::StorageHeldElsewhere()) {
    eng::LogLine("Web storage: Gavel is open in another tab or window; this one saves nothing");
  } else {
    eng::LogL("Web storage: ", eng::web::StorageState(), " (", eng::web::StorageProblem(),
              "); running from memory, nothing is saved this session");
  }
}

}  // namespace

int main() {
  auto* d = new WebDevice();
  auto* app = new eng::App(d->services.Fill(
      {.log = &d->log, .random = &d->random, .clock = &d->clock, .storage = &d->storage, .haptics = &d->haptics,
       .audio = &d->audio}));
  LogStorage();
  static std::unique_ptr<UiReporter> uiReporter;
  if (eng::web::WebPage::UrlFlag("logUi")) uiReporter = std::make_unique<UiReporter>();
  // Saves go to IndexedDB after every write, never over stored data this
  // session could not read, and never while another tab holds the save.
  DataManager::allowWrite = eng::web::StorageWritable();
  DataManager::anotherCopyOpen = eng::web::StorageHeldElsewhere();
  DataManager::afterSave = [] {
    eng::web::CommitStorage();
    if (uiReporter) LogSaved();
  };
  BuildCourtroomScene(*app);

  eng::web::WebOptions options;
  options.fontPath = kFontPath;
  options.logInput = eng::web::WebPage::UrlFlag("logInput");
  options.afterFrame = [d] { d->MakeNextSound(); };
  if (uiReporter) options.afterStep = [](eng::App& a) { uiReporter->Tick(a.scene(), a.screenSize()); };
  return eng::web::Run(*app, std::move(options));
}
