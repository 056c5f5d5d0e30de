// TutorialPopup: marks the tutorial panel. It has no behaviour of its own:
// the courtroom shows the panel once per run, half a second into the first
// hearing not judged sooner, and the panel's "okTutorial" button hides it
// again (through Core). While shown it is modal (an eng::InputBlocker).
#pragma once
#include "engine/component.h"

class TutorialPopup : public eng::Component {
 public:
  ENG_INVOKABLE(TutorialPopup)
};
