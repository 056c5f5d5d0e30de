#include "scene/settings_hud.h"

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/core.h"
#include "scene/hud_kit.h"
#include "ui/settings_panel.h"

using eng::Object;
using eng::Vec2;
using eng::Vec3;
using namespace hud;

namespace {

constexpr const char* kGearTone = "5B6B82";  // slate: a quiet key beside the game's bright ones
constexpr float kGearPx = 54.f;
// Top right, mirroring the court's badge on the left and clear of the status bar.
const Vec2 kGearFromTopPx{160.f, -78.f};

// A round key with a white gear: a hub over four crossed bars makes eight teeth.
void BuildGearButton(Object* parent, const std::string& name) {
  Object* o = Node(parent, name);
  Framed(AddImage(o, Vec2(kGearPx), Hex(kGearTone), eng::Shape::Circle), 4.f, 5.f);
  o->AddComponent<ButtonCore>()->buttonID = "settings";
  const eng::Color white = Hex("FFFFFF");
  for (float deg : {0.f, 45.f, 90.f, 135.f})
    AddTurned(o, "Tooth", Vec2(0.f), Vec2(36.f, 9.f), deg, white, eng::Shape::RoundRect, 2.f);
  AddImageNode(o, "Hub", Vec2(0.f), Vec2(26.f), white, eng::Shape::Circle);
  AddImageNode(o, "Hole", Vec2(0.f), Vec2(10.f), Hex(kGearTone), eng::Shape::Circle);
}

// A loudspeaker: the box, the cone's step and three rising bars of sound.
void SpeakerIcon(Object* icon) {
  const eng::Color white = Hex("FFFFFF");
  AddImageNode(icon, "Box", Vec2(-9.f, 0.f), Vec2(7.f, 10.f), white, eng::Shape::Rect);
  AddImageNode(icon, "Cone", Vec2(-3.f, 0.f), Vec2(6.f, 18.f), white, eng::Shape::RoundRect, 2.f);
  for (int i = 0; i < 3; ++i)
    AddImageNode(icon, "Wave", Vec2(4.f + 4.5f * i, 0.f), Vec2(3.f, 6.f + 5.f * i), white, eng::Shape::Pill);
}

// A phone shaking: its body and a buzz line each side.
void PhoneIcon(Object* icon) {
  const eng::Color white = Hex("FFFFFF");
  eng::Image* body = AddImageNode(icon, "Phone", Vec2(0.f), Vec2(14.f, 22.f), Hex("FFFFFF", 0.f),
                                  eng::Shape::RoundRect, 3.f);
  body->outlineColor = white;
  body->outlineWidth = 3.f;
  AddImageNode(icon, "Screen", Vec2(0.f, 1.f), Vec2(4.f, 4.f), white, eng::Shape::Circle);
  for (float x : {-13.f, 13.f}) AddImageNode(icon, "Buzz", Vec2(x, 0.f), Vec2(3.f, 12.f), white, eng::Shape::Pill);
}

// One row: the whole row is the button; on the right the switch, its knob
// on the right for on, the word on the side the knob left.
SettingsPanel::Switch BuildSwitchRow(Object* card, const std::string& name, float y, const std::string& id,
                                     const char* label, const char* iconTone, void (*drawIcon)(Object*)) {
  Object* row = Node(card, name, Vec3(0.f, y, 0.f));
  eng::Image* bg = AddImage(row, Vec2(292.f, 72.f), Hex("F3E3C3"), eng::Shape::RoundRect, 20.f);
  bg->outlineColor = Hex("D9BE8C");
  bg->outlineWidth = 3.f;
  row->AddComponent<ButtonCore>()->buttonID = id;

  Object* icon = Node(row, "Icon", Vec3(-114.f, 0.f, 0.f));
  Framed(AddImage(icon, Vec2(46.f), Hex(iconTone), eng::Shape::Circle), 3.f, 0.f);
  drawIcon(icon);
  SettingsPanel::Switch s;
  eng::Image* slash = AddTurned(icon, "Slash", Vec2(0.f), Vec2(44.f, 6.f), -45.f, Hex("E22337"), eng::Shape::Pill);
  slash->outlineColor = Hex("FFFFFF");
  slash->outlineWidth = 2.f;
  s.slash = slash->object();

  AddText(row, "Label", Vec2(-84.f, 0.f), label, 21.f, Hex(kInk), eng::Align::Left);

  Object* sw = Node(row, "Switch", Vec3(93.f, 0.f, 0.f));
  s.track = Framed(AddImage(sw, Vec2(94.f, 46.f), Hex("3FAE1A"), eng::Shape::Pill), 3.f, 0.f);
  s.state = Outlined(AddText(sw, "State", Vec2(-20.f, 0.f), "ON", 18.f, Hex("FFFFFF")), kInk, 2.5f);
  s.knob = Node(sw, "Knob", Vec3(23.f, 0.f, 0.f));
  eng::Image* knob = AddImage(s.knob, Vec2(38.f), Hex("FFFFFF"), eng::Shape::Circle);
  knob->outlineColor = Hex(kInk);
  knob->outlineWidth = 3.f;
  knob->shadowColor = Hex("000000", 0.25f);
  knob->shadowOffset = 3.f;
  return s;
}

void BuildPanel(Object* popups, Core* core) {
  Object* panel = Node(popups, "Settings");
  auto* settings = panel->AddComponent<SettingsPanel>();
  panel->AddComponent<eng::InputBlocker>();  // nothing under the panel takes input
  AddImage(panel, Vec2(4000.f), Hex("1B1822", 0.6f), eng::Shape::Rect)->raycastTarget = true;

  Object* card = Node(panel, "Card", Vec3(0.f, 10.f, 0.f));
  eng::Image* bg = Framed(AddImage(card, Vec2(336.f, 330.f), Hex(kCream), eng::Shape::RoundRect, 30.f), 5.f, 8.f);
  bg->raycastTarget = true;
  Framed(AddImageNode(card, "Banner", Vec2(0.f, 165.f), Vec2(230.f, 56.f), Hex(kGearTone), eng::Shape::Pill), 4.f,
         4.f);
  Outlined(AddText(card, "Heading", Vec2(0.f, 165.f), "SETTINGS", 30.f, Hex("FFFFFF")), kInk, 3.5f);
  settings->sound = BuildSwitchRow(card, "SoundRow", 84.f, "toggleSound", "SOUND", "3A7BD5", SpeakerIcon);
  settings->vibration =
      BuildSwitchRow(card, "VibrationRow", 0.f, "toggleVibration", "VIBRATION", "8E5BD6", PhoneIcon);
  AddButton(card, "CloseSettings", Vec2(0.f, -100.f), Vec2(170.f, 66.f), "closeSettings", "DONE", "3A7BD5", 34.f);
  settings->card = card;
  panel->SetActive(false);
  core->settings = settings;
}

}  // namespace

void BuildSettingsHud(Object* logo, Object* results, Object* popups, Core* core) {
  // The logo hangs 236 px below the top edge: the title's button, a child
  // of the logo, undoes that drop.
  constexpr float kLogoDropPx = 236.f;
  BuildGearButton(Node(logo, "SettingsBtnPlace", Vec3(kGearFromTopPx.x, kGearFromTopPx.y + kLogoDropPx, 0.f)),
                  "SettingsBtn");
  // The results screen hangs from the screen's centre: an anchor finds the top.
  Object* place = results->AddChild("SettingsBtnPlace");
  auto* anchor = place->AddComponent<eng::Anchor>();
  anchor->anchor = Vec2(0.f, 0.5f);
  anchor->offset = kGearFromTopPx;
  BuildGearButton(place, "SettingsBtn");
  BuildPanel(popups, core);
}
