/*
 * Flips two flags in the shared save record and draws the switches from that record, keeping no
 * copy of their state here. A toggle changes its flag, applies the effect, saves and then redraws.
 * Opening redraws too, so a change made while the panel was hidden shows up.
 */
#include "ui/settings_panel.h"

#include "characters/crowd_controller.h"
#include "engine/context.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/save_data.h"
#include "game/util.h"

using eng::Ease;
using eng::Tween;

namespace {
constexpr const char* kTrackOn = "3FAE1A";
constexpr const char* kTrackOff = "9A8F80";
constexpr float kKnobTravelPx = 23.f;  // from the track's middle
constexpr float kStateTextPx = 20.f;   // the word sits on the side the knob left
constexpr float kCardPopSeconds = 0.2f;

const char* OnOff(bool on) { return on ? "on" : "off"; }

// A switch may lack parts, and a null one is skipped. On puts the knob at +23 and the word at -20;
// off mirrors both.
void Draw(const SettingsPanel::Switch& s, bool on) {
  if (s.knob) s.knob->transform.localPosition.x = on ? kKnobTravelPx : -kKnobTravelPx;
  if (s.track) s.track->color = Util::GetColor(on ? kTrackOn : kTrackOff, 1);
  if (s.state) {
    s.state->text = on ? "ON" : "OFF";
    s.state->object()->transform.localPosition.x = on ? -kStateTextPx : kStateTextPx;
  }
  if (s.slash) s.slash->SetActive(!on);
}
}  // namespace

// Reads false as well when a parent is hidden, even if the panel itself was opened.
bool SettingsPanel::isOpen() const { return object()->activeInHierarchy(); }

void SettingsPanel::Open() {
  object()->SetActive(true);
  Refresh();
  const SaveData& d = pd::saveData();
  eng::LogL("Settings: sound ", OnOff(d.audioEnabled), ", vibration ", OnOff(d.haptics));
  if (card) {
    Tween::Cancel(card);
    card->transform.localScale = eng::Vec3(0.6f);
    Tween::Scale(card, 1.f, kCardPopSeconds).SetEase(Ease::OutBack);
  }
}

void SettingsPanel::Close() { object()->SetActive(false); }

void SettingsPanel::ToggleSound() {
  SaveData& d = pd::saveData();
  // Flipped before the branch below, which acts on the new value.
  d.audioEnabled = !d.audioEnabled;
  eng::LogL("Settings: sound ", OnOff(d.audioEnabled));
  if (!d.audioEnabled) {
    Util::StopAllSounds();
  } else {
    Util::PlaySound(eng::Sound::Tap);  // the tap of this press was still muted
    // Switching off ended the murmur loop, so it needs an explicit restart; with no crowd, or one
    // not seated, nothing is restarted.
    if (CrowdController* crowd = gv::core->crowd; crowd && crowd->seated) Util::StartLoop(eng::Sound::Murmur);
  }
  pd::save();
  Refresh();
}

void SettingsPanel::ToggleVibration() {
  SaveData& d = pd::saveData();
  d.haptics = !d.haptics;
  eng::LogL("Settings: vibration ", OnOff(d.haptics));
  if (d.haptics) Util::Vibrate(HapticKind::Selection);  // the press itself could not buzz
  pd::save();
  Refresh();
}

void SettingsPanel::Refresh() {
  const SaveData& d = pd::saveData();
  Draw(sound, d.audioEnabled);
  Draw(vibration, d.haptics);
}
