// The web front end: the game in a phone browser (emscripten, WebGL 1).
//
// main() runs once storage_pre.js has loaded the saves from IndexedDB. It
// builds the services, the App and the courtroom scene, opens a WebGL 1
// context on #canvas through GLFW, and hands the page's animation frames to
// Frame(). The browser calls Frame at display rate; the frame pacer steps
// the game at most 60 times a second and skips the refreshes in between.
// Input, lifecycle notes and canvas size come from engine/platform/web.
// URL switches for the browser tests: ?logInput logs input and notes as the
// game receives them, ?logUi where buttons rest and when the title's save
// notice shows (see e2e/README.md).
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "driver/gestures.h"
#include "engine/app.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/platform/openal_audio.h"
#include "engine/platform/system_services.h"
#include "engine/platform/web/frame_pacer.h"
#include "engine/platform/web/game_area.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/platform/web/web_input.h"
#include "engine/platform/web/web_lifecycle.h"
#include "engine/platform/web/web_page.h"
#include "engine/platform/web/web_storage.h"
#include "engine/render/renderer.h"
#include "engine/render/viewport.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/sound_set.h"
#include "scene/courtroom_scene.h"
#include "ui/main_ui.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kFontPath = "/assets/gavel-font.atlas";  // baked at build time
// Multisampling where pixels are big enough to show jagged edges; at 2x and
// more the phone's own pixels hide them and MSAA would cost fill rate.
constexpr double kMsaaBelowPixelRatio = 2.0;

// Test hook (?logUi): logs where each tappable button on screen comes to
// rest, when the swipe area opens and closes and when the save notice shows,
// so browser tests touch and read what a player would see instead of
// guessing the layout.
class UiReporter {
 public:
  void Tick(eng::Scene& scene, eng::Vec2 screen);

 private:
  static constexpr int kRestFrames = 3;  // same centre this many frames = at rest
  struct Seen {
    eng::Vec2 at{0.f};
    int still = 0;
    bool logged = false;
  };
  std::map<std::string, Seen> buttons_;
  bool swipeShown_ = false;
  bool noticeShown_ = false;
};

void CollectButtons(const eng::Object* o, std::set<std::string>& ids, bool* swipe) {
  if (!o->activeSelf()) return;
  if (auto* b = o->GetComponent<ButtonCore>()) ids.insert(b->buttonID);
  if (auto* d = o->GetComponent<eng::Draggable>(); d && d->acceptsKeySwipes) *swipe = true;
  for (auto& c : o->children()) CollectButtons(c.get(), ids, swipe);
}

void UiReporter::Tick(eng::Scene& scene, eng::Vec2 screen) {
  std::set<std::string> ids;
  bool swipe = false;
  for (auto& root : scene.roots()) CollectButtons(root.get(), ids, &swipe);
  if (swipe != swipeShown_) {
    swipeShown_ = swipe;
    eng::LogLine(swipe ? "Web: swipe area shown" : "Web: swipe area hidden");
  }
  const MainUI* ui = gv::core ? gv::core->mainUI : nullptr;
  const bool notice = ui && ui->saveNotice && ui->saveNotice->activeInHierarchy();
  if (notice != noticeShown_) {
    noticeShown_ = notice;
    if (notice) {
      std::string text = ui->saveNoticeTxt ? ui->saveNoticeTxt->text : std::string();
      std::replace(text.begin(), text.end(), '\n', ' ');
      eng::LogL("Web: save notice shown: ", text);
    } else {
      eng::LogLine("Web: save notice hidden");
    }
  }
  for (auto& [id, seen] : buttons_) ids.insert(id);
  for (const std::string& id : ids) {
    eng::Vec2 at;
    Seen& s = buttons_[id];
    const bool onScreen = FindButtonCentre(scene, id, &at) && at.x >= 0.f && at.y >= 0.f &&
                          at.x <= screen.x && at.y <= screen.y;
    if (!onScreen) {
      if (s.logged) eng::LogL("Web: button ", id, " gone");
      buttons_.erase(id);
      continue;
    }
    if (s.still > 0 && at == s.at) {
      ++s.still;
    } else {
      s = Seen{at, 1, false};
    }
    if (!s.logged && s.still >= kRestFrames) {
      s.logged = true;
      eng::LogL("Web: button ", id, " at ", eng::ToString(at));
    }
  }
}

struct WebGame {
  eng::StderrLog log;
  eng::Random random;
  eng::SystemClock clock;
  eng::web::WebStorage storage;
  eng::web::WebHaptics haptics;
  eng::LoggingAnalytics analytics;
  eng::LoggingSocial social;
  eng::OpenALAudio audio;  // silent when the browser gives no AudioContext
  std::unique_ptr<eng::App> app;

  GLFWwindow* window = nullptr;
  eng::render::Renderer renderer;
  eng::render::Viewport viewport;
  eng::web::WebPage page{kCanvas};
  eng::web::WebInput input;
  eng::web::WebLifecycle lifecycle;
  eng::web::FramePacer pacer;
  std::unique_ptr<UiReporter> uiReporter;
  bool shown = false;
  bool stopped = false;
};

WebGame* game = nullptr;  // lives as long as the page

void Relayout(WebGame& g) {
  const eng::web::CanvasLayout& l = g.page.layout();
  eng::Vec2 logical = g.app->screenSize();
  g.viewport = eng::render::FitPortraitToWidth(l.fbW, l.fbH, &logical);
  if (g.viewport.empty()) return;
  g.app->SetScreenSize(logical);
  g.input.canvasOffset = l.offset;
  g.input.SetArea(eng::web::AreaFromViewport(g.viewport.x, g.viewport.y, g.viewport.w, g.viewport.h,
                                             l.fbW, l.fbH, l.css, logical));
  const eng::web::GameArea& a = g.input.area();
  eng::LogL("Web: canvas ", l.fbW, "x", l.fbH, " px at ", l.pixelRatio, "x; game area css ",
            eng::ToString(a.cssMin), " ", eng::ToString(a.cssSize), " = ", eng::ToString(logical),
            " logical");
}

void Stop(WebGame& g, const char* what) {
  g.stopped = true;
  emscripten_cancel_main_loop();
  eng::LogL("Web: stopped: ", what);
  g.page.Fatal(std::string("The game stopped: ") + what);
}

// One game step.
void Step(WebGame& g, double dt) {
  if (g.stopped) return;
  try {
    g.app->Frame(dt);
    if (g.uiReporter) g.uiReporter->Tick(g.app->scene(), g.app->screenSize());
  } catch (const std::exception& e) {
    Stop(g, e.what());
  }
}

void Frame() {
  WebGame& g = *game;
  const int wanted = g.app->ctx().app.targetFrameRate;
  g.pacer.SetMaxFps(wanted > 0 && wanted < eng::web::FramePacer::kMaxFps ? wanted
                                                                         : eng::web::FramePacer::kMaxFps);
  double dt = 0.0;
  if (!g.pacer.Tick(emscripten_get_now() / 1000.0, &dt)) return;
  if (g.page.UpdateCanvas()) Relayout(g);
  Step(g, dt);
  if (g.stopped || g.viewport.empty()) return;
  g.renderer.Draw(g.app->ctx(), g.viewport);
  if (!g.shown) {
    g.shown = true;
    g.page.FirstFrame();
    // performance.now() counts from the start of the page's navigation.
    eng::LogL("Web: first frame drawn ", static_cast<long>(emscripten_get_now()), " ms after the page started loading");
  }
}

bool OpenWindow(WebGame& g) {
  if (!glfwInit()) return false;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_ALPHA_BITS, 0);  // an opaque canvas: the page never shows through
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, emscripten_get_device_pixel_ratio() < kMsaaBelowPixelRatio ? 4 : 0);
  g.window = glfwCreateWindow(390, 844, "Gavel", nullptr, nullptr);
  if (!g.window) return false;
  glfwMakeContextCurrent(g.window);
  return true;
}

// With ?logUi: what each save wrote, so tests can check grades and the case
// without decoding the file.
void LogSaved() {
  const SaveData& d = pd::saveData();
  std::string grades;
  for (int i = 0; i < 6; ++i) grades += (i ? "," : "") + d.GradeAt(i);
  eng::LogL("Web: saved currentLevel ", d.currentLevel, " grades ", grades);
}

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
  game = new WebGame();
  WebGame& g = *game;
  eng::Services services;
  services.log = &g.log;
  services.random = &g.random;
  services.clock = &g.clock;
  services.storage = &g.storage;
  services.haptics = &g.haptics;
  services.analytics = &g.analytics;
  services.social = &g.social;
  if (g.audio.Open(MakeSoundSet(), g.log)) eng::web::InstallWebAudio();
  services.audio = &g.audio;
  g.app = std::make_unique<eng::App>(services);
  LogStorage();
  // Saves go to IndexedDB after every write, never over stored data this
  // session could not read, and never while another tab holds the save.
  DataManager::allowWrite = eng::web::StorageWritable();
  DataManager::anotherCopyOpen = eng::web::StorageHeldElsewhere();
  DataManager::afterSave = [] {
    eng::web::CommitStorage();
    if (game->uiReporter) LogSaved();
  };
  BuildCourtroomScene(*g.app);

  if (!OpenWindow(g)) {
    eng::LogLine("Web: no WebGL 1 context");
    g.page.Fatal("This browser could not start WebGL, which Gavel needs to draw.");
    return 1;
  }
  if (!g.renderer.Init(kFontPath)) {
    eng::LogLine("Web: the renderer did not start");
    g.page.Fatal("The game could not set up its graphics.");
    return 1;
  }
  g.page.UpdateCanvas();
  Relayout(g);

  const bool logInput = eng::web::WebPage::UrlFlag("logInput");
  g.input.SetLogging(logInput);
  g.lifecycle.SetLogging(logInput);
  if (eng::web::WebPage::UrlFlag("logUi")) g.uiReporter = std::make_unique<UiReporter>();
  g.input.Install(g.app.get(), kCanvas);
  g.lifecycle.Install(g.app.get(), [] { Step(*game, 0.0); });
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
