// The settings HUD: the gear button on the title and on the results screen,
// and the panel of the two switches (Sound, Vibration) that it opens. Built
// with the rest of the HUD, before the first frame.
#pragma once

class Core;
namespace eng {
class Object;
}

// `logo` carries the title's button (it leaves with the title), `results` the
// results screen's; the panel goes last under `popups`, over both.
void BuildSettingsHud(eng::Object* logo, eng::Object* results, eng::Object* popups, Core* core);
