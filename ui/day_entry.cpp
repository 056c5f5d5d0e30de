/*
 * Turns a case and its grade into the look of one results row: texts, colours and letter position.
 * The active flag is tested first and the empty grade second, so exactly one of the three looks
 * applies. Each call writes them afresh, which lets a row be filled again later with another
 * state.
 */
#include "ui/day_entry.h"

#include "cases/level_details.h"
#include "engine/object.h"
#include "game/util.h"

namespace {
struct RowLook {
  const char* bar;    // barBkgd and barBkgdCircle
  const char* badge;  // gradeColor
  const char* crime;  // crimeTxt colour
};
constexpr RowLook kNextToPlay{"FFEF53", "E7641D", "D46100"};
constexpr RowLook kUpcoming{"898989", "545454", "F8F8F8"};
constexpr RowLook kGraded{"FFFFFF", "E7A01D", "0095D4"};
constexpr const char* kArrowColor = "F86B53";
constexpr float kGradeX = 0.479f;
constexpr float kGradeXForC = 0.463f;  // the wide "C" sits a little left
}  // namespace

void DayEntry::SetDetail(const LevelDetail& _detail, int _day, const std::string& _grade, bool _showArrow,
                         bool _isActive) {
  dayTxt->text = "DAY " + std::to_string(_day + 1);
  crimeTxt->text = _detail.crime;
  arrow->color = Util::GetColor(kArrowColor, 1);
  arrow->object()->SetActive(_showArrow);

  const RowLook& look = _isActive ? kNextToPlay : _grade.empty() ? kUpcoming : kGraded;
  const std::string letter = _isActive ? "?" : _grade.empty() ? "-" : _grade;
  eng::Transform& gradeT = gradeTxt->object()->transform;
  // Starts from the common X so a row that showed a C before does not keep that shift. The mount
  // gets the opposite value, -0.479 here or -0.463 for a C.
  gradeT.localPosition.x = kGradeX;
  barBkgd->color = Util::GetColor(look.bar, 1);
  barBkgdCircle->color = Util::GetColor(look.bar, 1);
  gradeColor->color = Util::GetColor(look.badge, 1);
  crimeTxt->color = Util::GetColor(look.crime, 1);
  gradeTxt->text = letter;
  if (!_isActive && _grade == "C") gradeT.localPosition.x = kGradeXForC;
  // The HUD draws the letter ink-centred on its badge; its mount undoes the X.
  if (eng::Object* mount = object()->Find("GradeMount")) mount->transform.localPosition.x = -gradeT.localPosition.x;
}
