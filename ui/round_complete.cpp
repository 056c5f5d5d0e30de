/*
 * Brings in the results rows one after another, then keeps the go-on button beating until the
 * screen closes. Row states are derived from neighbouring stored grades, so the day's grade must
 * be stored before Open runs. Pulse queues itself again by name, and Close ends that chain through
 * KillPulse.
 */
#include "ui/round_complete.h"

#include <algorithm>

#include "cases/level_details.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/util.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"

using eng::Ease;
using eng::Tween;

namespace {
constexpr float kRowScale = 0.24f;
constexpr float kRowPopSeconds = 0.3f;
constexpr float kRowStaggerSeconds = 0.1f;
}  // namespace

void RoundComplete::Open() {
  object()->SetActive(true);
  PopulateDays();
  for (size_t i = 0; i < dayEntries.size(); ++i) {
    eng::Object* row = dayEntries[i]->object();
    row->transform.localScale = eng::Vec3(0.f);
    Tween::Scale(row, kRowScale, kRowPopSeconds).SetEase(Ease::OutBack).SetDelay(kRowStaggerSeconds * i);
    // A pop as the row starts in: a 0 s tween on the row, due with its growth.
    Tween::Value(row, 0.f, 1.f, 0.f, [](float) { Util::PlaySound(eng::Sound::RowPop); })
        .SetDelay(kRowStaggerSeconds * i);
  }
  gv::core->mainUI->levelBar->SetActive(false);
  playBtn->SetActive(false);
  // The button waits for the rows: with 5 of them the last starts at 0.4 s and ends at 0.7 s, and
  // the first beat comes at 0.8 s.
  Invoke("Pulse", kRowStaggerSeconds * dayEntries.size() + kRowPopSeconds);
  gv::core->mainUI->ExitGuiltyBtns();
}

void RoundComplete::PopulateDays() {
  const SaveData& data = pd::saveData();
  const size_t rows = std::min(dayEntries.size(), LevelDetails::levels.size());
  if (rows < dayEntries.size())
    eng::LogL("RoundComplete: ", dayEntries.size(), " rows for ", LevelDetails::levels.size(),
              " cases; the extra rows are left as they are");
  for (size_t i = 0; i < rows; ++i) {
    const int day = static_cast<int>(i);
    const std::string grade = data.GradeAt(day);
    // The last case's row never carries the arrow: play goes back to the first.
    const bool showArrow = !grade.empty() && data.GradeAt(day + 1).empty() && day != LevelDetails::LastCase();
    // Active means ungraded right after a graded case. With grades A, B and then nothing, row 1
    // carries the arrow, row 2 is active and row 3 is upcoming.
    const bool isActive = grade.empty() && !data.GradeAt(day - 1).empty();
    dayEntries[i]->SetDetail(LevelDetails::levels[i], day, grade, showArrow, isActive);
  }
}

void RoundComplete::Close() {
  object()->SetActive(false);
  KillPulse();
}

void RoundComplete::Pulse() {
  playBtn->SetActive(true);
  Tween::Cancel(playBtn);
  playBtn->transform.localScale = eng::Vec3(0.27f);
  Tween::Scale(playBtn, 0.3f, MainUI::kPulseLegSeconds).SetLoopPingPong(2);
  Invoke("Pulse", MainUI::kPulseEverySeconds);
}

void RoundComplete::KillPulse() {
  Tween::Cancel(playBtn);
  playBtn->transform.localScale = eng::Vec3(0.3f);
  // Also drops the first beat queued by Open, so closing during the pop-in does not bring the
  // button back later.
  CancelInvoke("Pulse");
}
