// DayEntry: one row of the results screen (day number, crime, grade badge,
// background and the arrow on the last graded row). SetDetail rebuilds the
// whole row from a case and its stored grade. Main thread only.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

struct LevelDetail;

class DayEntry : public eng::Component {
 public:
  eng::Text* dayTxt = nullptr;
  eng::Text* crimeTxt = nullptr;
  eng::Text* gradeTxt = nullptr;
  eng::Image* gradeColor = nullptr;
  eng::Image* barBkgd = nullptr;
  eng::Image* barBkgdCircle = nullptr;
  eng::Image* arrow = nullptr;

  // _day is 0-based; _grade "" when the case is not graded; _isActive marks
  // the row that is next to play.
  void SetDetail(const LevelDetail& _detail, int _day, const std::string& _grade, bool _showArrow,
                 bool _isActive);

  ENG_INVOKABLE(DayEntry)
};
