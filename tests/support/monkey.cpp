/*
 * Plays the game with seeded random input and stops at the first broken rule. Run takes steps from
 * a script that ChooseNext refills; a step holds the acts that come before one frame, and an empty
 * step is a frame without input. Frame advances the device clock and the game, then Check compares
 * the log, the world, the screen and the save file with what Seen remembers. A restart drops the
 * game but keeps the data folder, so the next start-up can be compared with the record last read
 * from disk. Record keeps the recent input and Report turns it into the failure text.
 */
#include "support/monkey.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "cases/level_details.h"
#include "characters/person.h"
#include "courtroom/world.h"
#include "driver/gestures.h"
#include "engine/component.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/touch_layer.h"
#include "support/game_driver.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace {

constexpr int kSuspectsPerDay = LevelDetails::kSuspectsPerDay;
constexpr int kCases = 6;
constexpr float kEvidenceClosedY = MainUI::kEvidenceClosedY;
// The officer walks at under 4 units a second, and an arrest called the
// moment he comes in takes him 3.2 units in 0.35 s; faster is a jump.
constexpr float kOfficerMaxSpeed = 10.f;
// The verdict's speech bubble is fully open 0.3 s after the verdict and
// starts to close 1 s after it.
constexpr double kBubbleUpFrom = 0.4, kBubbleUpTo = 0.95;
constexpr float kBubbleOpenScale = 0.15f;  // it rests at 0.2
// Report prints at most this many steps. Record lets the list grow to four times as many before it
// cuts, so the trimming is rare.
constexpr size_t kReportSteps = 60;
constexpr size_t kReportLogLines = 30;

// Log lines the game writes only when something is wrong: the scene, the
// pool, a save it could not write or a record it had to repair.
const char* const kFaultLines[] = {"Invoke: ",   "Resources: ",      "Tween refused", "World: no suspect",
                                   "people movers", "must carry",    "Characters: ",  "CrowdController: ",
                                   "Hair: ",     "SaveData: ",       "DataManager: ", "RoundComplete: "};

const char* const kButtonIds[] = {"playGame", "exitEvidence", "evidence", "okTutorial",
                                  "next",     "convo",        "guilty",   "notGuilty"};

const eng::Vec2 kPhoneSizes[] = {{390.f, 844.f}, {430.f, 932.f}, {360.f, 780.f}, {320.f, 568.f}};
// OddScreen follows one of these with a phone size, so play does not stay stuck on a screen with
// no usable area.
const eng::Vec2 kOddSizes[] = {{844.f, 390.f}, {1.f, 1.f}, {0.f, 0.f}, {2000.f, 3000.f}, {100.f, 2000.f}};

bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }

bool Finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One walk, parents before children, gathers what Check needs. The first non-finite object is
// kept, so a bad parent is named before its children.
struct SceneWalk {
  int objects = 0;
  int suspects = 0;
  const eng::Object* nonFinite = nullptr;

  void Visit(const eng::Object* o) {
    ++objects;
    suspects += o->GetComponent<Person>() != nullptr;
    const eng::Transform& t = o->transform;
    if (!nonFinite && (!Finite(t.localPosition) || !Finite(t.localEulerAngles) || !Finite(t.localScale)))
      nonFinite = o;
    for (auto& c : o->children()) Visit(c.get());
  }
};

// Names are put in front while climbing to the root, which gives "root/child/leaf" for the failure
// text.
std::string Path(const eng::Object* o) {
  std::string p = o->name;
  for (o = o->parent(); o; o = o->parent()) p = o->name + "/" + p;
  return p;
}

// Hashes the raw bytes of the local transforms and the active flags, depth first. Two runs with
// the same seed can be compared by this number; names and component state do not enter it, so a
// difference there shows only once it moves or hides something.
void Digest(const eng::Object* o, uint64_t& h) {
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const eng::Transform& t = o->transform;
  mix(&t.localPosition, sizeof t.localPosition);
  mix(&t.localEulerAngles, sizeof t.localEulerAngles);
  mix(&t.localScale, sizeof t.localScale);
  const bool on = o->activeSelf();
  mix(&on, 1);
  for (auto& c : o->children()) Digest(c.get(), h);
}

// An empty grade is valid: it stands for a case not graded yet, and Check skips such rows on the
// results screen.
bool ValidGrade(const std::string& g) {
  return g.empty() || g == "A" || g == "B" || g == "C" || g == "D" || g == "F";
}

// The format must contain exactly one conversion for a double. Text beyond 63 characters is cut
// off.
std::string Fmt(const char* f, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

std::string Point(const char* what, eng::Vec2 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s(%.1f,%.1f)", what, p.x, p.y);
  return buf;
}

const char* NoteName(eng::Note n) {
  switch (n) {
    case eng::Note::FocusGained: return "focus-gained";
    case eng::Note::FocusLost: return "focus-lost";
    case eng::Note::Paused: return "paused";
    case eng::Note::Resumed: return "resumed";
    case eng::Note::Quit: return "quit";
  }
  return "?";
}

}  // namespace

// One thing done to the game before a frame.
struct Monkey::Act {
  // The kind decides which of the fields below count; the others keep their defaults.
  enum Kind { Input, Note, Screen, Away, Restart } kind;
  eng::InputEvent input{};
  eng::Note note = eng::Note::FocusGained;
  eng::Vec2 size{0.f};
  double seconds = 0.0;  // Away: time that passes with no frames
  bool quit = false;     // Restart: the platform's quit comes first

  std::string Text() const {
    switch (kind) {
      case Input:
        switch (input.kind) {
          case eng::InputEvent::PointerDown: return Point("down", input.pos);
          case eng::InputEvent::PointerMove: return Point("move", input.pos);
          case eng::InputEvent::PointerUp: return Point("up", input.pos);
          case eng::InputEvent::KeyLeft: return "key-left";
          case eng::InputEvent::KeyRight: return "key-right";
        }
        break;
      case Note: return NoteName(note);
      case Screen: return Point("screen", size);
      case Away: return Fmt("away %.2f s", seconds);
      case Restart: return quit ? "quit, then restart" : "restart (killed)";
    }
    return "?";
  }
};

namespace {
// Key events are built here too; they leave the position at its default.
Monkey::Act Pointer(eng::InputEvent::Kind kind, eng::Vec2 at = eng::Vec2(0.f)) {
  Monkey::Act a{Monkey::Act::Input};
  a.input = {kind, at};
  return a;
}
}  // namespace

// What the checks remember between frames of one game run.
struct Monkey::Seen {
  // Counted from the game's log lines, not from its counters, so that Check has two separate
  // sources to compare.
  int dayVerdicts = 0;
  int dayRight = 0;
  int32_t level = -1;  // currentLevel after the last frame; -1 before start-up
  double lastDayEnd = 0.0;
  int32_t played = 0;
  int32_t playedBase = -1;  // secondsPlayedGame right after start-up
  double foreground = 0.0;  // real seconds of frames since start-up
  bool hearingOpen = false;
  // Game time of the latest verdict; negative while this run has had none, which switches the
  // speech bubble check off.
  double verdictAt = -1.0;
  bool officerShown = false;
  eng::Vec3 officerAt{0.f};
  std::string inputBreach;  // input that acted under a blocking panel
  bool inputThisFrame = false;
  bool tutorialUp = false;
  int tutorials = 0;     // times the tutorial came up in this run
  int startObjects = 0;  // objects in the scene at the first walk
  bool haveDisk = false;
  SaveData disk;  // the record last read back from the file
};

// The seed is kept beside the generator because StartGame derives the game's own seed from it and
// Report prints it. The folder is made once and outlives each restart.
Monkey::Monkey(uint32_t seed) : seed_(seed), rng_(seed), dir_(test::MakeTempDir()), seen_(std::make_unique<Seen>()) {}

// The game goes first, while its data folder still exists. The error_code overload reports a
// failed removal without throwing from the destructor.
Monkey::~Monkey() {
  game_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Monkey::SaveBytes() const {
  std::ifstream in(DataManager::FilePath(dir_), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

float Monkey::Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
int Monkey::Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
bool Monkey::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

// Each empty step becomes one frame without input; a count of zero adds nothing.
void Monkey::Wait(int frames) {
  for (int i = 0; i < frames; ++i) script_.push_back({});
}

// The braces fix the order of the draws, x before y, so a seed gives the same point whichever
// compiler built the test.
eng::Vec2 Monkey::RandomPoint() {
  if (Chance(0.9)) return {Uniform(0.f, screen_.x), Uniform(0.f, screen_.y)};
  return {Uniform(-200.f, screen_.x + 200.f), Uniform(-200.f, screen_.y + 200.f)};  // partly off screen
}

// ---- Running the game ------------------------------------------------------------

namespace {
// The results screen's own buttons: "next", and the settings gear with its panel.
bool OnTheResultsScreen(const std::string& id) {
  for (const char* own : {"next", "settings", "closeSettings", "toggleSound", "toggleVibration"})
    if (id == own) return true;
  return false;
}
}  // namespace

// Seeding and screen size come before the first frame, because the game's start-up runs in that
// frame. The log lines kept for the report are not cleared, so after a restart they can still show
// the end of the previous run.
void Monkey::StartGame() {
  game_ = std::make_unique<GameDriver>(dir_);
  // Each restart gets its own game seed, yet one that follows from the monkey's: seed 5 gives 5 at
  // first and 5 + 2 * 7919 = 15843 after two restarts. Unsigned arithmetic lets large seeds wrap.
  game_->t().doubles().random.Seed(seed_ + 7919u * static_cast<uint32_t>(restarts_));
  game_->app().SetScreenSize(screen_);
  // What was learned about the old run does not hold for the new one, whose game time and counters
  // start over. Only the disk record carries across.
  Seen fresh;
  fresh.disk = seen_->disk;  // what the last run saved, for start-up to load
  fresh.haveDisk = seen_->haveDisk;
  *seen_ = fresh;
  steps_.clear();
  leftOut_ = 0;
  idleFrames_ = 0;
  idleSeconds_ = 0.0;
  // Steps still waiting were aimed at the old game's buttons and state.
  script_.clear();

  Core* core = game_->core();
  // This hook runs in the middle of a frame and cannot return a failure, so it leaves the first
  // breach in Seen, where Check finds it after the frame.
  core->inputTrace = [this](const char* method, const std::string& arg) {
    // Only left and right count as swipes; a drag reported with another argument is not held
    // against the game.
    const bool swipe = std::strcmp(method, "PassDragDirection") == 0 && (arg == "left" || arg == "right");
    const bool click = std::strcmp(method, "ButtonClick") == 0;
    Core* c = game_->core();
    if (seen_->inputBreach.empty()) {
      if (Shown(c->tutorialPopup) && (swipe || (click && arg != "okTutorial")))
        seen_->inputBreach = std::string(swipe ? "a swipe " + arg : "a tap on '" + arg + "'") +
                             " reached the game under the tutorial";
      else if (Shown(c->complete->object()) && (swipe || (click && !OnTheResultsScreen(arg))))
        seen_->inputBreach = std::string(swipe ? "a swipe " + arg : "a tap on '" + arg + "'") +
                             " reached the game under the results screen";
    }
    if (trace) trace(Fmt("%.4f", game_->time()) + " Core." + method + " " + arg);
  };
  // The scheduler belongs to the game, so the hook is installed again on each start. For the first
  // start, trace must be set before Run is called.
  if (trace) {
    eng::Scheduler& s = game_->t().ctx().scheduler;
    s.traceUser = this;
    s.trace = [](void* self, double now, const eng::Component* target, const char* name) {
      static_cast<Monkey*>(self)->trace(Fmt("%.4f ", now) + target->methods().className + "." + name);
    };
  }
  Record(restarts_ == 0 ? "start-up" : "start-up again on the same data folder");
}

void Monkey::Restart() {
  // Count first: StartGame reads the number for the random seed and for the recorded text.
  ++restarts_;
  // The old game must be gone before the new one is built. Otherwise make_unique would finish the
  // new game before the assignment destroyed the old one, and two games would share the data
  // folder.
  game_.reset();
  StartGame();
}

// Returns an empty string on success, else the report. The day count runs on across calls and
// restarts, so `days` is a total: a second call with the same number returns at once.
std::string Monkey::Run(int days) {
  if (!game_) StartGame();
  while (daysGraded_ < days) {
    if (script_.empty()) ChooseNext();
    Step step = std::move(script_.front());
    script_.pop_front();
    std::string did;
    const Act* restart = nullptr;
    for (const Act& a : step) {
      did += (did.empty() ? "" : ", ") + a.Text();
      // Only a pointer is kept here, since replacing the game has to wait until the whole step has
      // been described.
      if (a.kind == Act::Restart) restart = &a;
    }
    if (restart) {
      Record(did);
      // With a quit, the old game gets the notification and one more checked frame, so what it
      // saves then becomes the record the next start-up must load. Without it the game is dropped
      // as it stands, like a killed process.
      if (restart->quit) {
        game_->app().Notify(eng::Note::Quit);
        if (std::string f = Frame(1.0 / 60.0); !f.empty()) return Report(f);
      }
      Restart();
      continue;
    }
    // The frame length comes from the same generator as the input. Adding, removing or reordering
    // a draw anywhere changes the rest of a seed's run, so seeds noted earlier no longer replay
    // the same play.
    const double dt = ChooseDt();
    for (const Act& a : step) Apply(a);
    seen_->inputThisFrame = !step.empty();
    // Frames without input are only counted here; Record or Report later prints them as a single
    // line.
    if (did.empty()) {
      ++idleFrames_;
      idleSeconds_ += dt;
    } else {
      // This is recorded before the frame runs, so the printed time is the game time at which the
      // input arrived.
      Record(Fmt("+%.3f s: ", dt) + did);
    }
    if (std::string f = Frame(dt); !f.empty()) return Report(f);
  }
  return "";
}

std::string Monkey::Frame(double dt) {
  // The device's clock moves by the real step; the game clamps its own.
  game_->t().doubles().clock.Advance(dt);
  // Check gets the game time that passed, not `dt`: after a long stall the game may move on by
  // less, and the officer's speed has to be judged by the game's own step.
  const double before = game_->time();
  game_->app().Frame(dt);
  ++frames_;
  seen_->foreground += dt;
  return Check(game_->time() - before);
}

// Out of a hundred frames about 45 last 1/60 s and 15 last 1/30 s; 15 are shorter than 0.1 s, 10
// lie between 0.1 and 0.3 s, 5 have no length and 10 stall. A draw of 0.62 falls in the third band
// and takes a second draw for the length.
double Monkey::ChooseDt() {
  const float r = Uniform(0.f, 1.f);
  if (r < 0.45f) return 1.0 / 60.0;
  if (r < 0.60f) return 1.0 / 30.0;
  if (r < 0.75f) return Uniform(0.f, 0.1f);
  if (r < 0.85f) return Uniform(0.1f, 0.3f);
  // A frame of zero length still delivers input, so things happen while no time passes.
  if (r < 0.90f) return 0.0;
  return Uniform(0.3f, 2.f);  // a stall
}

void Monkey::Apply(const Act& a) {
  eng::App& app = game_->app();
  switch (a.kind) {
    case Act::Input: app.Queue(a.input); break;
    case Act::Note: app.Notify(a.note); break;
    case Act::Screen:
      // The monkey's copy must follow the app's size: random points and verdict swipes are
      // computed from it, and StartGame hands it to the next game.
      screen_ = a.size;
      app.SetScreenSize(a.size);
      break;
    // Only the device clock moves, not the foreground total in Seen. Play time that counts this
    // gap can therefore go over the limit at the end of Check.
    case Act::Away: game_->t().doubles().clock.Advance(a.seconds); break;
    // Run handles a restart before it applies any act, so none arrives here.
    case Act::Restart: break;
  }
}

// ---- Choosing what to do ------------------------------------------------------------

void Monkey::ChooseNext() {
  // The names must stay in the order of kWeights, because the distribution returns an index into
  // it. The weights add up to 95.65: playing along comes up in about 31 of 100 choices, a restart
  // in about one of 640.
  enum { Along, Idle, HastyTap, RandomTap, RandomDrag, QuickSwipe, Key, Bad, NoteAct, AwayAct, OddScreenAct, RestartAct };
  static const double kWeights[] = {30, 20, 10, 8, 8, 5, 4, 6, 2, 1.5, 1, 0.15};
  std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
  switch (pick(rng_)) {
    case Along:
      // When there is no sensible move, for example while an animation runs, a few idle frames let
      // the game go on.
      if (!PlayAlong()) Wait(Between(1, 10));
      break;
    case Idle: Wait(Between(1, 20)); break;
    case HastyTap:
      // A button that cannot be hit now is replaced by a tap at a random place, so the choice
      // still produces input.
      if (!TapButton(RandomButton())) Tap(RandomPoint(), 1);
      break;
    case RandomTap: Tap(RandomPoint(), Between(0, 3)); break;
    // One drag in twenty is never released, and the next press then arrives while the pointer is
    // still down.
    case RandomDrag: Drag(RandomPoint(), RandomPoint(), Between(1, 8), Chance(0.95)); break;
    case QuickSwipe: {
      const eng::Vec2 from = RandomPoint();
      Drag(from, from + eng::Vec2(Chance(0.5) ? -150.f : 150.f, Uniform(-60.f, 60.f)), 2, true);
      break;
    }
    case Key: script_.push_back({Pointer(Chance(0.5) ? eng::InputEvent::KeyLeft : eng::InputEvent::KeyRight)}); break;
    case Bad: Malformed(); break;
    case NoteAct: {
      Act a{Act::Note};
      // A single notification, which may come without its counterpart or repeat the last one. The
      // cast relies on the enum's five values being numbered 0 to 4.
      a.note = static_cast<eng::Note>(Between(0, 4));
      script_.push_back({a});
      break;
    }
    case AwayAct: AwayAndBack(); break;
    case OddScreenAct: OddScreen(); break;
    case RestartAct: {
      Act a{Act::Restart};
      a.quit = Chance(0.5);
      script_.push_back({a});
      break;
    }
  }
  // Run takes the front of the script straight after this call, so it must not be empty.
  if (script_.empty()) Wait(1);
}

const char* Monkey::RandomButton() { return kButtonIds[Between(0, std::size(kButtonIds) - 1)]; }

bool Monkey::PlayAlong() {
  // A quick thumb taps some button the moment its move is made (a second
  // "next", the evidence as the verdict goes in).
  eng::Vec2 mashAt{0.f};
  // The position is read before the move is scripted. By the time the tap plays, the button may
  // have moved or gone, and the tap lands where it used to be.
  const bool mash = Chance(0.3) && ButtonCentre(RandomButton(), &mashAt);
  if (!PlayerMove()) return false;
  if (mash) {
    Wait(Between(0, 12));
    Tap(mashAt, Between(0, 2));
  }
  return true;
}

// What a player would do next, if anything: go on from the results, close
// the tutorial and the evidence, judge an open hearing, press play.
bool Monkey::PlayerMove() {
  Core* core = game_->core();
  // Before start-up has finished, the objects looked at below may not be ready.
  if (!core->isLoaded) return false;
  // The covering screens are asked first, since input that reaches the game beneath them counts as
  // a breach. While "next" cannot be hit yet this returns false, and ChooseNext waits instead.
  if (Shown(core->complete->object())) return TapButton("next");
  if (Shown(core->tutorialPopup)) return TapButton("okTutorial");
  // The evidence is closed when it holds things up (before the line-up, or
  // over a hearing), not in between, so a panel left open shows.
  const bool evidenceUp = core->mainUI->evidence->transform.localPosition.y > kEvidenceClosedY + 0.1f;
  if (evidenceUp && (core->world->firstEvidenceOpen || core->world->hearingOpen) && TapButton("exitEvidence"))
    return true;
  if (core->world->hearingOpen && Shown(core->touchLayer->object())) {
    Wait(Between(0, 40));  // a glance first, or none
    const eng::Vec2 c = screen_ * 0.5f;
    // Starts at the middle and goes 160 units sideways with up to 40 of slope, so the swipe is not
    // perfectly level but stays clearly horizontal.
    Drag(c, c + eng::Vec2(Chance(0.5) ? -160.f : 160.f, Uniform(-40.f, 40.f)), 4, true);
    return true;
  }
  if (Shown(core->mainUI->gameLogo) && Shown(core->mainUI->playBtn)) return TapButton("playGame");
  return false;
}

// The hold is counted in frames from press to release: 1 releases on the next frame, 3 leaves two
// empty frames between them, and 0 puts both events into one step.
void Monkey::Tap(eng::Vec2 at, int holdFrames) {
  const Act down = Pointer(eng::InputEvent::PointerDown, at), up = Pointer(eng::InputEvent::PointerUp, at);
  if (holdFrames <= 0) {
    script_.push_back({down, up});  // press and release within one frame
    return;
  }
  script_.push_back({down});
  Wait(holdFrames - 1);
  script_.push_back({up});
}

bool Monkey::ButtonCentre(const char* id, eng::Vec2* at) {
  return FindButtonCentre(game_->t().scene(), id, at);
}

// The centre is taken when the tap is scripted, not when it plays. If the button cannot be hit,
// the script stays as it was and the caller may choose something else.
bool Monkey::TapButton(const char* id) {
  eng::Vec2 at;
  if (!ButtonCentre(id, &at)) return false;
  Tap(at, Between(1, 3));
  return true;
}

// One event per frame. With 4 moves from x = 0 to x = 160 the pointer visits 40, 80, 120 and 160;
// the last move lands on `to`, and the release follows there a frame later.
void Monkey::Drag(eng::Vec2 from, eng::Vec2 to, int moves, bool release) {
  script_.push_back({Pointer(eng::InputEvent::PointerDown, from)});
  for (int i = 1; i <= moves; ++i)
    script_.push_back({Pointer(eng::InputEvent::PointerMove, from + (to - from) * (static_cast<float>(i) / moves))});
  if (!release) return;  // the next press comes without a release
  script_.push_back({Pointer(eng::InputEvent::PointerUp, to)});
}

void Monkey::Malformed() {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Values that are not numbers, not finite, or finite but so large that later arithmetic can
  // overflow.
  static const float kOdd[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, std::numeric_limits<float>::max(), -1e6f, 1e6f};
  auto oddPoint = [&] {
    // One coordinate stays ordinary, so code that tests only x or only y is put to the test as
    // well.
    eng::Vec2 p = RandomPoint();
    (Chance(0.5) ? p.x : p.y) = kOdd[Between(0, std::size(kOdd) - 1)];
    return p;
  };
  using K = eng::InputEvent;
  const eng::Vec2 c = screen_ * 0.5f;
  switch (Between(0, 6)) {
    case 0: script_.push_back({Pointer(K::PointerUp, RandomPoint())}); break;  // up without down
    case 1:  // two downs, then one up
      script_.push_back({Pointer(K::PointerDown, RandomPoint())});
      script_.push_back({Pointer(K::PointerDown, RandomPoint())});
      script_.push_back({Pointer(K::PointerUp, RandomPoint())});
      break;
    case 2:  // moves with no press
      for (int i = 0; i < 3; ++i) script_.push_back({Pointer(K::PointerMove, RandomPoint())});
      break;
    case 3: {  // a drag that runs far off screen, or starts there
      const eng::Vec2 far{Chance(0.5) ? -600.f : screen_.x + 600.f, Uniform(-300.f, screen_.y + 300.f)};
      if (Chance(0.5))
        Drag(c, far, 3, true);
      else
        Drag(far, c, 3, true);
      break;
    }
    case 4: {  // one bad coordinate somewhere in a drag
      // Exactly one of the three events is bad; the other two belong to an ordinary 160-unit swipe
      // to the left.
      const int bad = Between(0, 2);
      script_.push_back({Pointer(K::PointerDown, bad == 0 ? oddPoint() : c)});
      script_.push_back({Pointer(K::PointerMove, bad == 1 ? oddPoint() : c + eng::Vec2(-80.f, 0.f))});
      script_.push_back({Pointer(K::PointerUp, bad == 2 ? oddPoint() : c + eng::Vec2(-160.f, 0.f))});
      break;
    }
    case 5: {  // a whole gesture within one frame
      const eng::Vec2 p = RandomPoint();
      // All three events share one step, so the game sees press, move and release in a single
      // frame.
      script_.push_back({Pointer(K::PointerDown, p), Pointer(K::PointerMove, p + eng::Vec2(Uniform(-200.f, 200.f), 0.f)),
                         Pointer(K::PointerUp, p + eng::Vec2(Uniform(-200.f, 200.f), 0.f))});
      break;
    }
    default: {  // a slow drag held while the game goes on underneath
      const eng::Vec2 from = RandomPoint();
      Drag(from, from + eng::Vec2(Uniform(-200.f, 200.f), Uniform(-100.f, 100.f)), Between(30, 120), true);
      break;
    }
  }
}

// The app goes to the background for a while and comes back, with the
// notifications of one platform kind: web (both kinds, either order),
// desktop (focus) or phone (pause).
void Monkey::AwayAndBack() {
  using N = eng::Note;
  // Builds the act for one notification, so the sequences below read in the order they are sent.
  auto note = [](N n) {
    Act a{Act::Note};
    a.note = n;
    return a;
  };
  Step leave, back;
  Act away{Act::Away};
  away.seconds = Uniform(1.5f, 20.f);
  // The gap opens the second step. The leaving notes have then had a frame of their own, and the
  // clock has already jumped when the returning notes arrive.
  back.push_back(away);
  switch (Between(0, 2)) {
    case 0:
      leave = Chance(0.5) ? Step{note(N::FocusLost), note(N::Paused)} : Step{note(N::Paused), note(N::FocusLost)};
      if (Chance(0.5)) {
        back.push_back(note(N::Resumed));
        back.push_back(note(N::FocusGained));
      } else {
        back.push_back(note(N::FocusGained));
        back.push_back(note(N::Resumed));
      }
      break;
    case 1:
      leave = {note(N::FocusLost)};
      back.push_back(note(N::FocusGained));
      break;
    default:
      leave = {note(N::Paused)};
      back.push_back(note(N::Resumed));
      break;
  }
  script_.push_back(leave);
  script_.push_back(back);
}

void Monkey::OddScreen() {
  Act a{Act::Screen};
  auto phone = [this] { return kPhoneSizes[Between(0, std::size(kPhoneSizes) - 1)]; };
  a.size = Chance(0.5) ? kOddSizes[Between(0, std::size(kOddSizes) - 1)] : phone();
  script_.push_back({a});
  // The odd size lasts up to 30 frames, so layout and input run on it before a phone size, drawn
  // anew, replaces it.
  Wait(Between(1, 30));
  a.size = phone();
  script_.push_back({a});
}

// ---- Checks ------------------------------------------------------------------------

std::string Monkey::Check(double gameDt) {
  // The checks return at the first failure, so their order decides which one is reported. Values
  // in Seen are updated on the way, each after the checks that need its previous value.
  Seen& s = *seen_;
  GameDriver& g = *game_;
  Core* core = g.core();
  World* world = g.world();
  MainUI* ui = g.ui();
  const double now = g.time();

  // The log: the verdicts given this frame, and lines that mean a fault.
  int verdicts = 0, right = 0;
  // Not const: the list is emptied below, so that a verdict line is counted in one frame only.
  std::vector<std::string>& lines = g.t().log().lines;
  std::string faultLine;
  for (const std::string& l : lines) {
    if (l.rfind("== CHECK RESULT ", 0) == 0) {
      ++verdicts;
      // The line carries two flags, and a verdict is right when they agree, whether both are True
      // or both are False.
      right += l.find("True  True") != std::string::npos || l.find("False  False") != std::string::npos;
    }
    for (const char* f : kFaultLines)
      if (faultLine.empty() && l.find(f) != std::string::npos) faultLine = l;
    recentLog_.push_back(l);
  }
  lines.clear();
  g.t().haptics().played.clear();  // the double keeps every pattern; nothing here reads them
  // Once more than 60 lines are held, only the last 30 are kept, so a long run does not pile up
  // its log in memory.
  if (recentLog_.size() > 2 * kReportLogLines)
    recentLog_.erase(recentLog_.begin(), recentLog_.end() - kReportLogLines);
  if (trace) {
    // One hash of the whole scene per frame. When two traces of the same seed differ, the first
    // differing line shows the frame where they parted.
    uint64_t h = 1469598103934665603ull;
    for (auto& r : g.t().scene().roots()) Digest(r.get(), h);
    trace(Fmt("%.4f frame ", now) + std::to_string(h));
  }
  if (!core->isLoaded) return "";  // start-up has not run yet

  // Start-up: the game goes on from what it last saved.
  const SaveData& d = g.save();
  // Taken once per start, on the first frame after loading. With a record from an earlier run,
  // grades and case index must match it; the play time may already be higher but not lower.
  if (s.level < 0) {
    if (s.haveDisk && (d.grades != s.disk.grades || d.currentLevel != s.disk.currentLevel))
      return "start-up did not load the record last saved (grades or currentLevel differ)";
    if (s.haveDisk && d.secondsPlayedGame < s.disk.secondsPlayedGame)
      return "start-up lost saved play time: " + std::to_string(s.disk.secondsPlayedGame) + " s became " +
             std::to_string(d.secondsPlayedGame) + " s";
    // These are the baselines for the rest of the run; play time and day length are measured from
    // here.
    s.level = d.currentLevel;
    s.playedBase = s.played = d.secondsPlayedGame;
    s.foreground = 0.0;
    s.lastDayEnd = now;
  }
  if (!faultLine.empty()) return "the game logged: " + faultLine;
  if (!s.inputBreach.empty()) return s.inputBreach;

  // One verdict per hearing, in hearing order, at most five a day.
  const std::vector<int32_t>& cc = ui->correctCounter;
  if (cc.size() != kSuspectsPerDay) return "correctCounter holds " + std::to_string(cc.size()) + " entries";
  // Counts the judged suspects and requires them to form an unbroken prefix. With {1, 0, -1, 1,
  // -1} the count is 2 at index 3, so suspect 3 was judged before suspect 2.
  int judged = 0;
  for (int i = 0; i < kSuspectsPerDay; ++i) {
    if (cc[i] != -1 && cc[i] != 0 && cc[i] != 1) return "correctCounter[" + std::to_string(i) + "] is " + std::to_string(cc[i]);
    if (cc[i] != -1 && judged != i) return "suspect " + std::to_string(i) + " was judged before suspect " + std::to_string(judged);
    judged += cc[i] != -1;
  }
  // Both conditions are needed. A verdict that marked nobody leaves `judged` at 0, but it must
  // stay in the count so that the comparison below catches it.
  if (judged == 0 && verdicts == 0) s.dayVerdicts = s.dayRight = 0;  // a new day, or the title
  s.dayVerdicts += verdicts;
  s.dayRight += right;
  if (verdicts > 0) s.verdictAt = now;
  if (s.dayVerdicts > kSuspectsPerDay) return std::to_string(s.dayVerdicts) + " verdicts in one day";
  if (judged != s.dayVerdicts)
    return std::to_string(s.dayVerdicts) + " verdicts given today but " + std::to_string(judged) +
           " suspects judged (a second verdict in one hearing, or one that judged nobody)";
  if (world->PersonCounter < 0 || world->PersonCounter > kSuspectsPerDay)
    return "PersonCounter is " + std::to_string(world->PersonCounter);

  // Grades, the case index, and each graded day.
  for (size_t i = 0; i < d.grades.size(); ++i)
    if (!ValidGrade(d.grades[i])) return "grades[" + std::to_string(i) + "] is '" + d.grades[i] + "'";
  if (d.currentLevel < 0 || d.currentLevel >= kCases) return "currentLevel is " + std::to_string(d.currentLevel);
  // A changed case index is the sign that a day was graded. The index wraps, so after case 5 comes
  // case 0.
  if (d.currentLevel != s.level) {
    if (d.currentLevel != (s.level + 1) % kCases)
      return "currentLevel went from " + std::to_string(s.level) + " to " + std::to_string(d.currentLevel);
    if (s.dayVerdicts != kSuspectsPerDay) return "a day was graded after " + std::to_string(s.dayVerdicts) + " verdicts";
    // The grade is worked out again from the right verdicts counted in the log and compared with
    // the entry of the case just left, which `s.level` still names.
    const std::string earned = Core::GradeFor(s.dayRight);
    if (d.GradeAt(s.level) != earned)
      return "case " + std::to_string(s.level) + " was graded '" + d.GradeAt(s.level) + "' but its verdicts earn '" +
             earned + "'";
    ++daysGraded_;
    s.lastDayEnd = now;
    s.level = d.currentLevel;
  }
  // Measured in game time, so time away does not count. This turns a game that is stuck, with no
  // way on to the next grade, into a failure instead of an endless run.
  if (now - s.lastDayEnd > kDayBoundSeconds)
    return "no day was graded in " + Fmt("%.0f", kDayBoundSeconds) + " s of play";

  // The results screen lists the grades the save holds.
  if (Shown(core->complete->object()))
    for (size_t i = 0; i < core->complete->dayEntries.size(); ++i) {
      // Rows without a saved grade are not compared, whatever text they show.
      const std::string grade = d.GradeAt(static_cast<int>(i));
      const std::string& shown = core->complete->dayEntries[i]->gradeTxt->text;
      if (!grade.empty() && shown != grade)
        return "results row " + std::to_string(i) + " shows '" + shown + "' for a case graded '" + grade + "'";
    }

  // What is on screen agrees with the hearing.
  if (Shown(ui->guiltyTips) && !world->hearingOpen) return "the swipe hints are up with no hearing open";
  if (Shown(core->tutorialPopup) && !world->hearingOpen) return "the tutorial is up with no hearing open";
  const bool tutorialUp = Shown(core->tutorialPopup);
  // The count goes up only in the frame the popup appears, not in the frames it stays up.
  if (tutorialUp && !s.tutorialUp && ++s.tutorials > 1) return "the tutorial came up a second time in one run";
  s.tutorialUp = tutorialUp;
  // Looked at only in the frame the hearing opens; the player may raise the panel again later in
  // the same hearing.
  if (world->hearingOpen && !s.hearingOpen && ui->evidence->transform.localPosition.y > kEvidenceClosedY + 0.05f)
    return "a hearing opened with the evidence panel open (y " + Fmt("%.3f", ui->evidence->transform.localPosition.y) + ")";
  s.hearingOpen = world->hearingOpen;
  // The bubble is judged between 0.4 and 0.95 s after the verdict, inside the stretch where it is
  // fully open. The margins on both sides allow for uneven frame lengths.
  const double sinceVerdict = now - s.verdictAt;
  if (s.verdictAt >= 0.0 && sinceVerdict >= kBubbleUpFrom && sinceVerdict <= kBubbleUpTo &&
      ui->speechBubble->transform.localScale.x < kBubbleOpenScale)
    return "the verdict's speech bubble closed " + Fmt("%.2f", sinceVerdict) + " s after the verdict";
  eng::Object* cop = world->policeMan;
  const bool copShown = Shown(cop);
  const eng::Vec3 copAt = cop->transform.localPosition;
  // The officer must have been shown in both frames; being placed at his starting point when he
  // appears is no jump.
  if (copShown && s.officerShown) {
    const float moved = glm::length(copAt - s.officerAt);
    // The slack covers rounding and frames of no length. At 1/60 s of game time he may move 10 /
    // 60 + 0.05, about 0.22 units.
    if (moved > kOfficerMaxSpeed * static_cast<float>(gameDt) + 0.05f)
      return "the officer jumped " + Fmt("%.2f", moved) + " units in a frame of " + Fmt("%.3f", gameDt) + " s";
  }
  s.officerShown = copShown;
  s.officerAt = copAt;
  // The whole scene is a few thousand objects: walked after every frame that
  // carried input, and every tenth frame besides. A day brings five suspects
  // with their parts; anything more is a leak.
  if (s.inputThisFrame || frames_ % 10 == 0) {
    SceneWalk walk;
    for (auto& r : g.t().scene().roots()) walk.Visit(r.get());
    if (walk.nonFinite) return "'" + Path(walk.nonFinite) + "' has a non-finite transform";
    if (walk.suspects > kSuspectsPerDay) return std::to_string(walk.suspects) + " suspects in the courtroom";
    // The first walk sets the measure. Twice that number leaves room for a day's suspects and
    // effects while still catching steady growth.
    if (s.startObjects == 0) s.startObjects = walk.objects;
    if (walk.objects > 2 * s.startObjects)
      return "the scene grew from " + std::to_string(s.startObjects) + " to " + std::to_string(walk.objects) + " objects";
  }

  // The pool and the save.
  if (int refused = g.t().ctx().tweens.refused()) return std::to_string(refused) + " tweens refused";
  // The file must read back, holding the record the game holds.
  SaveData onDisk;
  std::string why;
  // Reads into a local record first, so a failed read does not disturb the last good one in Seen.
  if (DataManager::ReadFile(DataManager::FilePath(), onDisk, &why) != DataManager::ReadResult::Ok)
    return "the save does not read back (" + (why.empty() ? std::string("missing") : why) + ")";
  s.disk = onDisk;
  s.haveDisk = true;
  // The whole record is compared after the frame, so a change the game makes must reach the file
  // within that same frame.
  if (!(s.disk == d))
    return "the save file holds " + SaveDataToJson(s.disk) + " but the game holds " + SaveDataToJson(d);

  // Play time never goes down and never counts more than the time played.
  if (d.secondsPlayedGame < s.played)
    return "play time went down from " + std::to_string(s.played) + " s to " + std::to_string(d.secondsPlayedGame) + " s";
  s.played = d.secondsPlayedGame;
  // The limit is the real length of the frames run since start-up. If 3 s of frames and 10 s away
  // added 13 s of play time, the time away was counted.
  if (s.played - s.playedBase > s.foreground + 1e-6)
    return "play time grew by " + std::to_string(s.played - s.playedBase) + " s in " + Fmt("%.2f", s.foreground) +
           " s of frames since start-up (time away counted)";
  return "";
}

// ---- Reports -----------------------------------------------------------------------

void Monkey::Record(const std::string& what) {
  // The pending idle frames are written first, so the list keeps the order in which things
  // happened.
  if (idleFrames_ > 0) {
    steps_.push_back("  ... " + std::to_string(idleFrames_) + " frames with no input, " + Fmt("%.3f s", idleSeconds_));
    if (echo) std::fprintf(stderr, "%s\n", steps_.back().c_str());
    idleFrames_ = 0;
    idleSeconds_ = 0.0;
  }
  steps_.push_back(Fmt("t=%.3f ", game_ ? game_->time() : 0.0) + what);
  // The 241st entry triggers the cut: the last 60 stay and 181 are added to the number left out.
  if (steps_.size() > 4 * kReportSteps) {
    leftOut_ += steps_.size() - kReportSteps;
    steps_.erase(steps_.begin(), steps_.end() - kReportSteps);
  }
  if (echo) std::fprintf(stderr, "%s\n", steps_.back().c_str());
}

std::string Monkey::Report(const std::string& failure) const {
  std::string r = "monkey seed " + std::to_string(seed_) + ": " + failure + "\n";
  r += "  after " + std::to_string(daysGraded_) + " graded days, " + std::to_string(restarts_) + " restarts, " +
       std::to_string(frames_) + " frames; game time " + Fmt("%.3f s", game_->time()) + " since the last start\n";
  // The failure came after the last graded day, so the replay has to ask for one day more than
  // were graded.
  r += "  again: scripts/monkey " + std::to_string(daysGraded_ + 1) + " " + std::to_string(seed_) + "\n";
  r += "  input since the game last started (times are game time before the frame):\n";
  // Steps dropped here and steps Record dropped earlier are added up. With 100 held, 40 are
  // skipped and the last 60 printed.
  const size_t from = steps_.size() > kReportSteps ? steps_.size() - kReportSteps : 0;
  if (from + leftOut_ > 0) r += "    (" + std::to_string(from + leftOut_) + " earlier steps left out)\n";
  for (size_t i = from; i < steps_.size(); ++i) r += "    " + steps_[i] + "\n";
  // Idle frames since the last recorded input are not in the list yet, and this const method
  // cannot flush them, so they are printed separately.
  if (idleFrames_ > 0)
    r += "    ... " + std::to_string(idleFrames_) + " frames with no input, " + Fmt("%.3f s", idleSeconds_) + "\n";
  r += "  latest log lines:\n";
  const size_t logFrom = recentLog_.size() > kReportLogLines ? recentLog_.size() - kReportLogLines : 0;
  for (size_t i = logFrom; i < recentLog_.size(); ++i) r += "    " + recentLog_[i] + "\n";
  return r;
}
