// SettingsPanel: the player's two switches, Sound (saveData.audioEnabled) and
// Vibration (saveData.haptics), on a modal panel that the settings button of
// the title and of the results screen opens. A switch saves at once and takes
// effect at once: sound off stops everything playing, sound on while the
// court sits brings the gallery's murmur back, vibration on buzzes once.
//
// Reached through Core's button ids ("settings", "closeSettings",
// "toggleSound", "toggleVibration"). Main thread only; safe from callbacks.
#pragma once
#include "engine/component.h"
#include "engine/ui.h"

class SettingsPanel : public eng::Component {
 public:
  // One switch as drawn: the knob slides to the right for on, the track
  // changes colour and the word reads ON or OFF; the slash crosses the icon
  // while off.
  struct Switch {
    eng::Object* knob = nullptr;
    eng::Image* track = nullptr;
    eng::Text* state = nullptr;
    eng::Object* slash = nullptr;
  };

  // Scene bindings. The panel is this component's object, which carries an
  // InputBlocker: nothing under it takes input while it is shown.
  eng::Object* card = nullptr;  // pops in when the panel opens
  Switch sound;
  Switch vibration;

  void Open();
  void Close();
  void ToggleSound();
  void ToggleVibration();
  // Draws both switches from the save record.
  void Refresh();
  bool isOpen() const;

  ENG_INVOKABLE(SettingsPanel, ENG_METHOD(SettingsPanel, Open), ENG_METHOD(SettingsPanel, Close),
                ENG_METHOD(SettingsPanel, Refresh))
};
