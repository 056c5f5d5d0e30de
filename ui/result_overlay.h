// ResultOverlay: the wrong-verdict flash. ShowResult (called by name 1 s
// after a wrong verdict) turns both edge fades red and fades them out over
// 1 s, and pops the "oops" label in and out; afterwards the overlay stays
// active but invisible. Main thread only.
#pragma once
#include "engine/component.h"
#include "engine/ui.h"

class ResultOverlay : public eng::Component {
 public:
  eng::Image* fadeLeft = nullptr;
  eng::Image* fadeRight = nullptr;
  eng::Object* oops = nullptr;
  eng::Object* nice = nullptr;
  eng::Object* resultTxt = nullptr;

  void ShowResult();

  ENG_INVOKABLE(ResultOverlay, ENG_METHOD(ResultOverlay, ShowResult))

 private:
  void Fade(float alpha);
};
