// The HUD, built in code: one canvas of logical pixels with top, centre and
// bottom anchors and a layer of popups over them. Chunky rounded shapes with
// a dark warm outline and a drop shadow, and outlined text, so everything
// reads over the bright room. The canvas is always 390 logical pixels wide
// and 693 (9:16) to 910 (9:21) tall: things hang from an anchor and keep
// clear of the phone's status bar (~50 px) and home bar (~35 px). Objects
// the game animates by its own fixed values sit in frames that turn those
// values into pixels; their contents are laid out in pixels again.
#pragma once

class Core;
namespace eng {
class Scene;
}

// Builds the HUD and hands its components to `core` (mainUI, touchLayer,
// resultOverlay, tutorialPopup, complete) and to its MainUI. Call once, while
// the scene is built, after the courtroom.
void BuildHud(eng::Scene& scene, Core* core);
