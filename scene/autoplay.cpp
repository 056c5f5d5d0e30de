/*
 * Drives the game one frame at a time from what the scene currently shows. Tick first moves on a
 * gesture already under way; otherwise it tests results, tutorial, hearing, evidence and title in
 * that order and starts at most one tap or swipe. A press is queued in one Tick and its release in
 * a later one, so the gesture fields carry over between calls. Buttons are looked up afresh for
 * each tap.
 */
#include "scene/autoplay.h"

#include <cmath>

#include "courtroom/world.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/touch_layer.h"
#include "ui/main_ui.h"
#include "ui/round_complete.h"

namespace {
constexpr int kEvidenceRestFrames = 2;  // open place held this many frames
constexpr float kMinButtonPx = 4.f;
constexpr int kSwipeMoves = 4;

// Searches depth first and skips an inactive object with its whole subtree, so of several buttons
// sharing an id the first active one is found.
ButtonCore* FindButton(eng::Object* o, const std::string& id) {
  if (!o->activeSelf()) return nullptr;
  if (auto* b = o->GetComponent<ButtonCore>(); b && b->buttonID == id) return b;
  for (auto& c : o->children())
    if (ButtonCore* b = FindButton(c.get(), id)) return b;
  return nullptr;
}

eng::Vec2 HitSize(const eng::Object* o, const eng::Clickable* c) {
  if (c->size.x > 0.f && c->size.y > 0.f) return c->size;
  if (auto* img = o->GetComponent<eng::Image>()) return img->size;
  return c->size;
}

bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

bool FindButtonCentre(eng::Scene& scene, const std::string& id, eng::Vec2* centre) {
  for (auto& root : scene.roots()) {
    ButtonCore* b = FindButton(root.get(), id);
    if (!b || !b->object()->activeInHierarchy()) continue;
    const eng::Rect r = eng::ScreenRect(b->object(), HitSize(b->object(), b));
    const eng::Vec2 size = r.max - r.min;
    if (size.x < kMinButtonPx || size.y < kMinButtonPx) return false;
    const eng::Vec2 c = (r.min + r.max) * 0.5f;
    if (eng::Ctx().events.RaycastTop(c) != b->object()) return false;
    *centre = c;
    return true;
  }
  return false;
}

bool AutoPlay::ValidVerdicts(const std::string& verdicts) {
  if (verdicts.empty()) return false;
  for (char c : verdicts)
    if (c != 'L' && c != 'R') return false;
  return true;
}

AutoPlay::AutoPlay(eng::App& app, std::string verdicts, int days)
    : app_(app), verdicts_(std::move(verdicts)), days_(days) {}

void AutoPlay::StartClick(eng::Vec2 at) {
  app_.Queue({eng::InputEvent::PointerDown, at});
  gesture_ = Gesture::ClickUp;
  gestureAt_ = at;
}

void AutoPlay::StartSwipe(bool left) {
  const eng::Vec2 from = app_.screenSize() * 0.5f;
  app_.Queue({eng::InputEvent::PointerDown, from});
  gesture_ = Gesture::Swipe;
  gestureAt_ = from;
  gestureTo_ = from + eng::Vec2(left ? -kSwipePx : kSwipePx, 0.f);
  gestureStep_ = 0;
}

// Moves a gesture on by one frame; true while it is still under way.
bool AutoPlay::ContinueGesture() {
  switch (gesture_) {
    case Gesture::None: return false;
    case Gesture::ClickUp:
      app_.Queue({eng::InputEvent::PointerUp, gestureAt_});
      gesture_ = Gesture::None;
      return true;
    case Gesture::Swipe: {
      ++gestureStep_;
      // With 160 px and 4 moves the pointer travels 40, 80, 120, then 160 px; on the fifth call f
      // is 1.25, capped to 1, and the release is queued.
      const float f = static_cast<float>(gestureStep_) / kSwipeMoves;
      const eng::Vec2 p = gestureAt_ + (gestureTo_ - gestureAt_) * std::fmin(f, 1.f);
      if (gestureStep_ <= kSwipeMoves) {
        app_.Queue({eng::InputEvent::PointerMove, p});
      } else {
        app_.Queue({eng::InputEvent::PointerUp, gestureTo_});
        gesture_ = Gesture::None;
      }
      return true;
    }
  }
  return false;
}

bool AutoPlay::TryClick(const std::string& id) {
  eng::Vec2 at;
  if (!FindButtonCentre(app_.scene(), id, &at)) return false;
  StartClick(at);
  return true;
}

void AutoPlay::Tick() {
  // Comes before the core and loading tests, so a press already queued gets its release even while
  // the game is not ready.
  if (ContinueGesture()) return;
  Core* core = gv::core;
  if (!core || !core->isLoaded || finished()) return;
  MainUI* ui = core->mainUI;
  const double now = app_.time();

  const bool resultsOpen = Shown(core->complete->object());
  // Counts the opening, not the frames it stays open. With days = 1 the first opening ends the
  // run, before "next" is tapped.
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
    if (hearingSince_ < 0.0) hearingSince_ = now;
    if (now - hearingSince_ + 1e-9 >= kLookSeconds) {
      // The remainder wraps round the script: "LR" gives L, R, L. It needs a non-empty string,
      // which ValidVerdicts checks.
      const char v = verdicts_[verdictsGiven_ % verdicts_.size()];
      ++verdictsGiven_;
      // Clearing the start time gives the next hearing its own full look, even if the touch layer
      // stays shown in between.
      hearingSince_ = -1.0;
      StartSwipe(v == 'L');
    }
    return;
  }
  hearingSince_ = -1.0;

  const bool evidenceOpen = std::fabs(ui->evidence->transform.localPosition.y - MainUI::kEvidenceOpenY) < 1e-3f;
  // A frame away from the open place sets the count back to 0, so the rest frames must be
  // consecutive.
  evidenceRestFrames_ = evidenceOpen ? evidenceRestFrames_ + 1 : 0;
  if (core->world->firstEvidenceOpen && evidenceRestFrames_ >= kEvidenceRestFrames) {
    TryClick("exitEvidence");
    return;
  }
  if (Shown(ui->gameLogo) && Shown(ui->playBtn)) TryClick("playGame");
}
