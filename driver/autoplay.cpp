/*
 * Plays the game unattended by starting taps and swipes from what is on screen. Each Tick lets a
 * running gesture continue first, then acts on the first state that applies: results, tutorial,
 * open hearing, evidence, title. State kept between ticks times the hearing, counts graded days
 * and picks the next verdict.
 */
#include "driver/autoplay.h"

#include <cmath>

#include "courtroom/world.h"
#include "engine/app.h"
#include "engine/object.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/touch_layer.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace {
constexpr int kEvidenceRestFrames = 2;  // open place held this many frames

bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

bool AutoPlay::ValidVerdicts(const std::string& verdicts) {
  // Tick takes a remainder by the string's length, which must not be zero.
  if (verdicts.empty()) return false;
  for (char c : verdicts)
    if (c != 'L' && c != 'R') return false;
  return true;
}

AutoPlay::AutoPlay(eng::App& app, std::string verdicts, int days)
    : app_(app), gestures_(app), verdicts_(std::move(verdicts)), days_(days) {}

bool AutoPlay::TryClick(const std::string& id) {
  eng::Vec2 at;
  if (!FindButtonCentre(app_.scene(), id, &at)) return false;
  gestures_.StartTap(at);
  return true;
}

void AutoPlay::Tick() {
  if (gestures_.Continue()) return;
  Core* core = gv::core;
  if (!core || !core->isLoaded || finished()) return;
  MainUI* ui = core->mainUI;
  const double now = app_.time();

  const bool resultsOpen = Shown(core->complete->object());
  // Counts only the change from closed to open, so results shown over many ticks add one day.
  if (resultsOpen && !resultsWereOpen_) ++daysGraded_;
  resultsWereOpen_ = resultsOpen;
  if (finished()) return;
  if (resultsOpen) {
    TryClick("next");
    return;
  }
  if (Shown(core->tutorialPopup)) {
    TryClick("okTutorial");
    return;
  }
  if (Shown(core->touchLayer->object())) {
    // A negative value means no hearing is being timed.
    if (hearingSince_ < 0.0) hearingSince_ = now;
    if (now - hearingSince_ + 1e-9 >= kLookSeconds) {
      // The string repeats: with "LR", a count of 2 gives index 0, so L again.
      const char v = verdicts_[verdictsGiven_ % verdicts_.size()];
      ++verdictsGiven_;
      hearingSince_ = -1.0;
      const eng::Vec2 from = app_.screenSize() * 0.5f;
      gestures_.StartSwipe(from, from + eng::Vec2(v == 'L' ? -kSwipePx : kSwipePx, 0.f));
    }
    return;
  }
  hearingSince_ = -1.0;

  const bool evidenceOpen = std::fabs(ui->evidence->transform.localPosition.y - MainUI::kEvidenceOpenY) < 1e-3f;
  evidenceRestFrames_ = evidenceOpen ? evidenceRestFrames_ + 1 : 0;
  if (core->world->firstEvidenceOpen && evidenceRestFrames_ >= kEvidenceRestFrames) {
    TryClick("exitEvidence");
    return;
  }
  if (Shown(ui->gameLogo) && Shown(ui->playBtn)) TryClick("playGame");
}
