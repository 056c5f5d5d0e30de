/*
 * Moves the courtroom HUD by writing start values at once and queuing tweens, so an animated
 * operation returns before its motion plays. The title and conversation buttons keep beating by
 * invoking themselves by name, and the matching Kill cancels the pending call. Texts come from
 * today's case and the stored grade, dot colours from correctCounter. Closing the evidence panel
 * can hand control to Core, and the grade stamp finishes in a delayed call.
 */
#include "ui/main_ui.h"

#include "cases/level_details.h"
#include "courtroom/world.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/data_manager.h"
#include "game/globals.h"
#include "game/util.h"

using eng::Ease;
using eng::Tween;

namespace {
constexpr const char* kDotWaiting = "FFBD00";
constexpr const char* kDotRight = "6DE223";
constexpr const char* kDotWrong = "E22337";

constexpr float kLevelBarHiddenY = 0.24f;
constexpr float kLevelBarShownY = -0.626f;
constexpr float kDayCountStartY = -2.201f;
constexpr float kDayCountShownY = -3.33f;

// Timings (seconds). The sequences that span calls, from their first call:
//   verdict buttons (EnterGuiltyBtns): guilty +0, not guilty +0.1, evidence
//     +0.2, each popping in 0.3; they shrink away in 0.3 (ExitGuiltyBtns)
//   speech bubble (OpenSpeech): pops in 0.3 at +delay, closes in 0.3 at
//     +delay +closeDelay
//   day counter (OpenDayCounter): slides in 0.5, +2 shrinks away in 0.3
//   grade stamp (OpenLevelResult): drops 0.2 and turns 0.3; +0.3 it lands
//     (DelayedResultParticle: burst, knock, jingle); +2.5 shrinks away in 0.2
constexpr float kLevelBarInSeconds = 0.5f;
constexpr float kButtonPopSeconds = 0.3f;
constexpr float kButtonStaggerSeconds = 0.1f;
constexpr float kEvidenceSlideSeconds = 0.5f;
constexpr float kSpeechPopSeconds = 0.3f;
constexpr float kDayCountInSeconds = 0.5f;
constexpr float kDayCountShownSeconds = 2.f;
constexpr float kDayCountOutSeconds = 0.3f;
constexpr float kStampDropSeconds = 0.2f;
constexpr float kStampTurnSeconds = 0.3f;
constexpr float kStampLandsAt = 0.3f;  // as the turn ends
constexpr float kStampShownSeconds = 2.5f;
constexpr float kStampOutSeconds = 0.2f;

constexpr const char* kCannotSaveText = "Progress can't be saved\non this device";
constexpr const char* kOpenElsewhereText = "Gavel is open in another window:\nprogress here won't be saved";

void SetScale(eng::Object* o, float s) { o->transform.localScale = eng::Vec3(s); }

// A button shrinking away is still shown but must not act; back in, it acts again.
void SetInteractable(eng::Object* button, bool on) {
  if (auto* c = button->GetComponentInChildren<eng::Clickable>(true)) c->interactable = on;
}
}  // namespace

// The fills are uneven steps, one per count. One dot or none gives 0, and so does a count above 5,
// so a longer row of dots needs its own case here.
float MainUI::FillFor(int _amt) {
  switch (_amt) {
    case 5: return 1.0f;
    case 4: return 0.72f;
    case 3: return 0.5f;
    case 2: return 0.229f;
    default: return 0.f;
  }
}

void MainUI::ClearUI() {
  convoBtn->SetActive(false);
  guiltyBtn->SetActive(false);
  innocentBtn->SetActive(false);
  evidenceBtn->SetActive(false);
  levelBar->SetActive(false);
  SetScale(speechBubble, 0.f);
}

void MainUI::SetDots(int _amt) {
  // Visits hidden dots too, so a smaller count undoes a larger one. With _amt 2, indices 0 and 1
  // show, the rest hide, and the line fills to 0.229.
  for (size_t i = 0; i < dots.size(); ++i) {
    eng::Image* dot = dots[i];
    if (!dot) continue;
    dot->object()->SetActive(static_cast<int>(i) < _amt);
    // A dot without a counter entry keeps its colour, like an unknown value.
    const int v = i < correctCounter.size() ? correctCounter[i] : -2;
    if (v == -1)
      dot->color = Util::GetColor(kDotWaiting, 1);
    else if (v == 1)
      dot->color = Util::GetColor(kDotRight, 1);
    else if (v == 0)
      dot->color = Util::GetColor(kDotWrong, 1);
    // The dot's tick or cross says the same without colour (built by the HUD).
    if (v >= -1 && v <= 1) {
      if (eng::Object* tick = dot->object()->Find("Tick")) tick->SetActive(v == 1);
      if (eng::Object* cross = dot->object()->Find("Cross")) cross->SetActive(v == 0);
    }
  }
  if (dotFillLine) dotFillLine->fillAmount = FillFor(_amt);
}

void MainUI::Pulse() {
  Tween::Cancel(playBtn);
  // Set after the cancel, so a beat starts from 0.8 wherever the last one stopped. Its two legs
  // take 0.2 s, leaving 1.3 s of rest.
  SetScale(playBtn, 0.8f);
  Tween::Scale(playBtn, 0.9f, kPulseLegSeconds).SetLoopPingPong(2);
  Invoke("Pulse", kPulseEverySeconds);
  ShowSaveNotice();
}

void MainUI::ShowSaveNotice() {
  if (!saveNotice) return;
  const bool show = !DataManager::SavingWorks();
  if (show && saveNoticeTxt) saveNoticeTxt->text = DataManager::anotherCopyOpen ? kOpenElsewhereText : kCannotSaveText;
  saveNotice->SetActive(show);
}

void MainUI::KillPulse() {
  Tween::Cancel(playBtn);
  SetScale(playBtn, 0.2f);
  CancelInvoke("Pulse");
}

void MainUI::PulseConvo() {
  convoBtn->SetActive(true);
  Tween::Cancel(convoBtn);
  SetScale(convoBtn, 0.19f);
  Tween::Scale(convoBtn, 0.2f, kPulseLegSeconds).SetLoopPingPong(2);
  Invoke("PulseConvo", kPulseEverySeconds);
}

void MainUI::KillConvo() {
  convoBtn->SetActive(false);
  // PulseConvo shows the button again on each run, so without this the hidden button would return
  // at the next beat.
  CancelInvoke("PulseConvo");
}

void MainUI::PulseEvidence() { evidenceBtn->SetActive(true); }

void MainUI::KillEvidence() { evidenceBtn->SetActive(false); }

void MainUI::EnterLevelBar() {
  levelBar->SetActive(true);
  levelBar->transform.localPosition.y = kLevelBarHiddenY;
  Tween::MoveLocalY(levelBar, kLevelBarShownY, kLevelBarInSeconds).SetEase(Ease::OutBack);
  levelTxt->text = LevelDetails::GetLevelDetail().crime;
}

void MainUI::EnterGuiltyBtns() {
  guiltyBtn->SetActive(false);
  SetScale(guiltyBtn, 0.f);
  Tween::Scale(guiltyBtn, 0.24f, kButtonPopSeconds).SetEase(Ease::OutBack);
  innocentBtn->SetActive(false);
  SetScale(innocentBtn, 0.f);
  Tween::Scale(innocentBtn, 0.24f, kButtonPopSeconds).SetEase(Ease::OutBack).SetDelay(kButtonStaggerSeconds);
  evidenceBtn->SetActive(true);
  SetScale(evidenceBtn, 0.f);
  Tween::Scale(evidenceBtn, 0.2f, kButtonPopSeconds).SetEase(Ease::OutBack).SetDelay(2 * kButtonStaggerSeconds);
  for (eng::Object* b : {guiltyBtn, innocentBtn, evidenceBtn}) SetInteractable(b, true);
}

void MainUI::ExitGuiltyBtns() {
  for (eng::Object* b : {guiltyBtn, innocentBtn, evidenceBtn}) {
    // Drops pop-ins still waiting on their delay; otherwise the evidence button, due 0.2 s after
    // entry, could start growing during the shrink.
    Tween::Cancel(b);
    Tween::Scale(b, 0.f, kButtonPopSeconds).SetEase(Ease::InBack);
    SetInteractable(b, false);
  }
}

void MainUI::OpenEvidence() {
  const LevelDetail& level = LevelDetails::GetLevelDetail();
  const size_t count = level.details.size();
  for (size_t i = 0; i < evidenceTxt.size(); ++i) {
    eng::LogL("--- ", count, "  ", i);
    // Lines past the last detail are blanked so they do not keep an earlier day's text, and
    // details beyond the number of lines are not shown. With 3 details and 5 lines, the last 2
    // become empty.
    if (evidenceTxt[i]) evidenceTxt[i]->text = i < count ? "- " + level.details[i] : std::string();
  }
  Tween::MoveLocalY(evidence, kEvidenceOpenY, kEvidenceSlideSeconds).SetEase(Ease::OutBack);
}

void MainUI::CloseEvidence() {
  Tween::MoveLocalY(evidence, kEvidenceClosedY, kEvidenceSlideSeconds).SetEase(Ease::OutBack);
  World* world = gv::core->world;
  if (world->firstEvidenceOpen) {
    // Cleared before the call, so a close made from inside it would find the flag already down.
    world->firstEvidenceOpen = false;
    gv::core->convoProgress();
  }
}

// Both scale tweens are queued now and kept apart by their delays alone. With _dly 0.5 and
// _closeDly 2, the bubble grows from 0.5 to 0.8 s and shrinks from 2.5 to 2.8 s. Keep _closeDly at
// 0.3 or more, or the shrink starts while the bubble is still growing.
void MainUI::OpenSpeech(const std::string& _txt, const std::string& _color, float _dly, float _closeDly) {
  Tween::Cancel(speechBubble);  // the previous bubble's close must not cut this one short
  SetScale(speechBubble, 0.f);
  Tween::Scale(speechBubble, 0.2f, kSpeechPopSeconds).SetEase(Ease::OutBack).SetDelay(_dly);
  Tween::Scale(speechBubble, 0.f, kSpeechPopSeconds).SetEase(Ease::InBack).SetDelay(_dly + _closeDly);
  speechTxt->color = Util::GetColor(_color, 1);
  speechTxt->text = _txt;
}

void MainUI::OpenDayCounter() {
  // The card's last showing ended at scale 0, so its size must be restored before the slide.
  SetScale(dayCount, 0.2f);
  dayCount->transform.localPosition.y = kDayCountStartY;
  Tween::MoveLocalY(dayCount, kDayCountShownY, kDayCountInSeconds).SetEase(Ease::OutBack);
  Tween::Scale(dayCount, 0.f, kDayCountOutSeconds).SetEase(Ease::InBack).SetDelay(kDayCountShownSeconds);
  dayCountDayTxt->text = "CRIME";
  dayCountCrimeTxt->text = LevelDetails::GetLevelDetail().crime;
}

void MainUI::OpenLevelResult() {
  const SaveData& data = pd::saveData();
  // The grade must already be stored, and currentLevel not yet moved on, when this runs.
  const std::string grade = data.GradeAt(data.currentLevel);
  levelResultTxt->text = grade;
  levelResult->SetActive(true);
  const float letterX = grade == "C" ? -0.105f : 0.02f;
  levelResultTxt->object()->transform.localPosition.x = letterX;
  // The HUD draws the letter ink-centred; its mount undoes the shift.
  if (eng::Object* mount = levelResult->Find("LetterMount")) mount->transform.localPosition.x = -letterX;
  // The stamp falls from scale 2 to 0.8 over 0.2 s while turning half a circle over 0.3 s. The
  // landing call is due as the turn ends, and the shrink runs from 2.5 to 2.7 s.
  levelResult->transform.SetWorldRoll(-180.f);
  SetScale(levelResult, 2.f);
  Tween::Scale(levelResult, 0.8f, kStampDropSeconds).SetEase(Ease::InQuad);
  Tween::RotateZ(levelResult, 0.f, kStampTurnSeconds).SetEase(Ease::InQuad);
  Tween::Scale(levelResult, 0.f, kStampOutSeconds).SetDelay(kStampShownSeconds);
  Invoke("DelayedResultParticle", kStampLandsAt);
}

// The stamp lands: the burst, a heavy double knock and the grade's jingle.
void MainUI::DelayedResultParticle() {
  if (levelResultParticle) levelResultParticle->Play();
  Util::PlaySound(eng::Sound::GavelDoubleKnock);
  // Takes the letter from the label, so the jingle matches what was stamped even if the save
  // record has changed since. With no label, the empty string gets the low jingle.
  Util::PlaySound(JingleFor(levelResultTxt ? levelResultTxt->text : std::string()));
}

eng::Sound MainUI::JingleFor(const std::string& _grade) {
  if (_grade == "A" || _grade == "B") return eng::Sound::JingleHigh;
  if (_grade == "C") return eng::Sound::JingleMid;
  return eng::Sound::JingleLow;
}
