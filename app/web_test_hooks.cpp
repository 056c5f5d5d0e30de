/*
 * Turns the live scene into log lines that a browser test can read. Each Tick gathers button ids
 * and the swipe state from the active objects, logs flags that differ from the tick before, then
 * follows each button's centre until it rests. What it remembers between ticks is buttons_ and the
 * two flags; LogSaved stands apart and reads the save record.
 */
#include "app/web_test_hooks.h"

#include <algorithm>
#include <set>

#include "driver/gestures.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "ui/main_ui.h"

namespace {

void CollectButtons(const eng::Object* o, std::set<std::string>& ids, bool* swipe) {
  if (!o->activeSelf()) return;
  if (auto* b = o->GetComponent<ButtonCore>()) ids.insert(b->buttonID);
  if (auto* d = o->GetComponent<eng::Draggable>(); d && d->acceptsKeySwipes) *swipe = true;
  for (auto& c : o->children()) CollectButtons(c.get(), ids, swipe);
}

}  // namespace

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
  // Ids known from earlier ticks join the set, so a button that has left the scene is still
  // visited and can be reported gone.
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
    // A new entry has still at 0 and takes the else branch to 1; two more ticks at the same centre
    // make 3 and log it. Any movement clears logged, so the next resting place is logged again.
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

void LogSaved() {
  const SaveData& d = pd::saveData();
  std::string grades;
  for (int i = 0; i < 6; ++i) grades += (i ? "," : "") + d.GradeAt(i);
  eng::LogL("Web: saved currentLevel ", d.currentLevel, " grades ", grades);
}
