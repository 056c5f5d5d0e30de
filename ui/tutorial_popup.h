// TutorialPopup: marks the tutorial panel. It has no behaviour of its own:
// the courtroom shows the panel at the first hearing of a run and the panel's
// "okTutorial" button hides it again (through Core).
#pragma once
#include "engine/component.h"

class TutorialPopup : public eng::Component {
 public:
  ENG_INVOKABLE(TutorialPopup)
};
