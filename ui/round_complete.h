// RoundComplete: the day results screen. Open (called by name 2.8 s after
// the grade stamp) fills one row per case from the stored grades, pops the
// rows in and then pulses the go-on button every 1.5 s; Close hides it when
// the next day starts. Main thread only.
#pragma once
#include <vector>

#include "engine/component.h"

class DayEntry;
namespace eng {
class Object;
}

class RoundComplete : public eng::Component {
 public:
  std::vector<DayEntry*> dayEntries;  // one row per case, in case order
  eng::Object* playBtn = nullptr;     // the "next" button

  void Open();
  void PopulateDays();
  void Close();
  void Pulse();
  void KillPulse();

  ENG_INVOKABLE(RoundComplete, ENG_METHOD(RoundComplete, Open), ENG_METHOD(RoundComplete, PopulateDays),
                ENG_METHOD(RoundComplete, Close), ENG_METHOD(RoundComplete, Pulse),
                ENG_METHOD(RoundComplete, KillPulse))
};
