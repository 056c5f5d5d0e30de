#include "scene/hud_scene.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "cases/level_details.h"
#include "engine/object.h"
#include "engine/render_data.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/core.h"
#include "game/touch_layer.h"
#include "scene/hud_kit.h"
#include "scene/settings_hud.h"
#include "ui/day_entry.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"
#include "ui/round_complete.h"
#include "ui/tip_animator.h"
#include "ui/tutorial_popup.h"

using eng::Object;
using eng::Vec2;
using eng::Vec3;

namespace {

using namespace hud;

Object* AddAnchor(Object* canvas, const std::string& name, Vec2 anchor) {
  Object* o = canvas->AddChild(name);
  o->AddComponent<eng::Anchor>()->anchor = anchor;
  return o;
}

constexpr float kUnitPx = 100.f;  // HUD frame units (the values the game tweens), in pixels

// A node kept `belowTopPx` under the screen's top edge, in a parent on the
// screen's centre: what hangs from it keeps its distance to the top bar's
// dots on every screen height.
Object* HangFromTop(Object* centred, const std::string& name, float belowTopPx) {
  Object* o = centred->AddChild(name);
  auto* a = o->AddComponent<eng::Anchor>();
  a->anchor = Vec2(0.f, 0.5f);
  a->offset = Vec2(0.f, -belowTopPx);
  return o;
}

void BuildTouchLayer(Object* canvas, Core* core) {
  Object* o = canvas->AddChild("TouchLayer");
  o->AddComponent<eng::Anchor>()->anchor = Vec2(0.5f);
  auto* layer = o->AddComponent<TouchLayer>();
  layer->size = Vec2(4000.f);  // any screen, whatever its size
  // The marker that follows the finger draws nothing: the thumb covers it on
  // a phone, and the layer cannot hide it when the drag ends, so a visible
  // one would be left lying where the last swipe stopped.
  Object* cursor = Node(o, "CursorDragger");
  layer->cursorDragger = cursor;
  o->SetActive(false);  // a hearing turns it on
  core->touchLayer = layer;
}

// The title's logo hangs over the ceiling of the intro view.
void BuildLogo(Object* top, MainUI* ui) {
  Object* logo = Node(top, "GameLogo", Vec3(0.f, -236.f, 0.f));
  // A wooden sign behind the word. The word is the logo's first Text (tests
  // and tools look for it), so it has no dark copy drawn before it.
  Framed(AddImageNode(logo, "Sign", Vec2(0.f, -4.f), Vec2(330.f, 132.f), Hex("B8743C"), eng::Shape::RoundRect, 30.f),
         5.f, 8.f);
  AddImageNode(logo, "SignInset", Vec2(0.f, -4.f), Vec2(306.f, 108.f), Hex("CB8748"), eng::Shape::RoundRect, 20.f);
  for (float x : {-140.f, 140.f}) {
    eng::Image* nail = AddImageNode(logo, "Nail", Vec2(x, 44.f), Vec2(12.f), Hex("F2C14E"), eng::Shape::Circle);
    nail->outlineColor = Hex(kInk);
    nail->outlineWidth = 2.f;
  }
  Outlined(AddText(logo, "Title", Vec2(0.f, 2.f), "GAVEL", 96.f, Hex("FFE962")), kInk, 10.f);
  Framed(AddImageNode(logo, "Ribbon", Vec2(0.f, -84.f), Vec2(270.f, 42.f), Hex("D95046"), eng::Shape::Pill), 4.f, 4.f);
  Outlined(AddText(logo, "Tagline", Vec2(0.f, -84.f), "ORDER IN THE COURT!", 22.f, Hex("FFFFFF")), kInk, 3.f);
  ui->gameLogo = logo;
}

// The red "!" disc at the left end of a cream plate (the level bar, the
// save notice).
void AddAlertTag(Object* plate, float x, float diameter, float markPx) {
  Framed(AddImageNode(plate, "Tag", Vec2(x, 0.f), Vec2(diameter), Hex("D95046"), eng::Shape::Circle), 3.f, 0.f);
  Outlined(AddText(plate, "TagMark", Vec2(x, 1.f), "!", markPx, Hex("FFFFFF")), kInk, 2.f);
}

// The title's notice that progress is not being saved: a card under the play
// button. It hangs from the logo, so it leaves with the title; its anchor
// (y -1 screen plus the logo's drop) undoes the logo's place and measures
// from the bottom edge.
void BuildSaveNotice(Object* logo, MainUI* ui) {
  constexpr float kLogoDropPx = 236.f;     // the logo's distance below the top edge
  constexpr float kAboveBottomPx = 128.f;  // clear of the play button and the home bar
  Object* notice = logo->AddChild("SaveNotice");
  auto* anchor = notice->AddComponent<eng::Anchor>();
  anchor->anchor = Vec2(0.f, -1.f);
  anchor->offset = Vec2(0.f, kLogoDropPx + kAboveBottomPx);
  Framed(AddImage(notice, Vec2(332.f, 62.f), Hex(kCream), eng::Shape::Pill), 4.f, 5.f);
  AddAlertTag(notice, -134.f, 38.f, 26.f);
  ui->saveNoticeTxt = AddText(notice, "SaveNoticeTxt", Vec2(18.f, 0.f), "", 16.f, Hex(kInk));
  notice->SetActive(false);
  ui->saveNotice = notice;
}

// The court's badge: gold scales on a blue disc.
void BuildCourtSymbol(Object* top, MainUI* ui) {
  Object* symbol = Node(top, "CourtSymbol", Vec3(-161.f, -75.f, 0.f));
  eng::Image* disc = Framed(AddImage(symbol, Vec2(50.f), Hex("2C5AA0"), eng::Shape::Circle), 4.f, 4.f);
  disc->outlineColor = Hex("F2C14E");
  const eng::Color gold = Hex("F2C14E");
  AddImageNode(symbol, "Post", Vec2(0.f, -2.f), Vec2(4.f, 26.f), gold, eng::Shape::Rect);
  AddImageNode(symbol, "Foot", Vec2(0.f, -15.f), Vec2(16.f, 4.f), gold, eng::Shape::Pill);
  AddImageNode(symbol, "Beam", Vec2(0.f, 9.f), Vec2(30.f, 4.f), gold, eng::Shape::Pill);
  AddImageNode(symbol, "Knob", Vec2(0.f, 12.f), Vec2(7.f), gold, eng::Shape::Circle);
  for (float x : {-12.f, 12.f}) {
    AddImageNode(symbol, "Cord", Vec2(x, 3.f), Vec2(2.f, 11.f), gold, eng::Shape::Rect);
    AddImageNode(symbol, "Pan", Vec2(x, -3.f), Vec2(14.f, 6.f), gold, eng::Shape::Pill);
  }
  ui->courtSymbol = symbol;
}

void BuildLevelBar(Object* top, MainUI* ui) {
  // 0.24 units (hidden above the edge) to -0.626 (just below the status bar).
  constexpr float kBarUnitPx = 120.f;
  Object* frame = Node(top, "LevelBarFrame", Vec3(0.f), kBarUnitPx);
  Object* bar = Node(frame, "LevelBar", Vec3(0.f, 0.24f, 0.f));
  Object* content = PixelContent(bar, kBarUnitPx);
  // A little right of the middle, clear of the court's badge on the left.
  Object* plate = Node(content, "Plate", Vec3(14.f, 0.f, 0.f));
  Framed(AddImage(plate, Vec2(264.f, 52.f), Hex(kCream), eng::Shape::Pill), 4.f, 5.f);
  AddAlertTag(plate, -106.f, 40.f, 28.f);
  ui->levelTxt = AddText(plate, "LevelTxt", Vec2(18.f, 0.f), "", 24.f, Hex(kInk));
  bar->SetActive(false);
  ui->levelBar = bar;
}

// A tick and a cross inside a dot, so a verdict reads without its colour;
// MainUI::SetDots shows the one that fits (found by these names).
void AddDotMarks(Object* dot) {
  using Strokes = std::initializer_list<std::pair<Vec2, Vec2>>;
  auto mark = [dot](const char* name, Strokes strokes) {
    Object* m = Node(dot, name);
    // Dark strokes first, the white ones over them: one outline round the whole mark.
    for (auto [width, color] : {std::pair{8.f, Hex(kInk)}, std::pair{5.f, Hex("FFFFFF")}}) {
      for (auto [from, to] : strokes) {
        const Vec2 d = to - from;
        AddTurned(m, "Stroke", (from + to) * 0.5f, Vec2(std::sqrt(d.x * d.x + d.y * d.y) + width, width),
                  std::atan2(d.y, d.x) * 57.29578f, color, eng::Shape::Pill, width * 0.5f);
      }
    }
    m->SetActive(false);
  };
  mark("Tick", {{Vec2(-7.f, 0.5f), Vec2(-2.5f, -4.5f)}, {Vec2(-2.5f, -4.5f), Vec2(7.f, 5.5f)}});
  mark("Cross", {{Vec2(-5.f, -5.f), Vec2(5.f, 5.f)}, {Vec2(-5.f, 5.f), Vec2(5.f, -5.f)}});
}

void BuildDots(Object* top, MainUI* ui) {
  Object* dots = Node(top, "Dots", Vec3(0.f, -136.f, 0.f));
  // No backing: on short screens the row crosses the top of the suspect's head.
  eng::Image* line = AddImageNode(dots, "DotLine", Vec2(0.f), Vec2(206.f, 14.f), Hex("2A1A10", 0.55f), eng::Shape::Pill);
  line->outlineColor = Hex("FFFFFF", 0.8f);
  line->outlineWidth = 2.f;
  ui->dotFillLine = AddImageNode(dots, "DotFillLine", Vec2(0.f), Vec2(200.f, 8.f), Hex("FFFFFF"), eng::Shape::Rect);
  for (int i = 0; i < LevelDetails::kSuspectsPerDay; ++i) {
    eng::Image* dot = AddImageNode(dots, "Dot" + std::to_string(i), Vec2(-100.f + 50.f * i, 0.f), Vec2(30.f),
                                   Hex("FFBD00"), eng::Shape::Circle);
    dot->outlineColor = Hex("FFFFFF");
    dot->outlineWidth = 4.f;
    dot->shadowColor = Hex("000000", 0.3f);
    dot->shadowOffset = 3.f;
    AddDotMarks(dot->object());
    ui->dots.push_back(dot);
  }
}

void BuildSpeechBubble(Object* bottom, MainUI* ui) {
  // Low on the right, under the right hand's rest and clear of the gestures,
  // the strike and the evidence button; the tail points down at the judge.
  Object* frame = Node(bottom, "SpeechFrame", Vec3(0.f), kUnitPx);
  Object* bubble = Node(frame, "SpeechBubble", Vec3(0.92f, 1.02f, 0.f), 0.f);
  Object* content = PixelContent(bubble, kUnitPx * 0.2f);
  const eng::Color fill = Hex("2E2A36"), edge = Hex("FFFFFF");
  // Children draw in order: the tail, then the body over the tail's top half.
  eng::Image* tail = AddTurned(content, "Tail", Vec2(40.f, -34.f), Vec2(30.f), 45.f, fill);
  tail->outlineColor = edge;
  tail->outlineWidth = 4.f;
  eng::Image* body = AddImageNode(content, "Body", Vec2(0.f), Vec2(170.f, 78.f), fill, eng::Shape::Pill);
  body->outlineColor = edge;
  body->outlineWidth = 4.f;
  body->shadowColor = Hex("000000", 0.3f);
  body->shadowOffset = 6.f;
  // Covers the body's outline where the tail leaves it.
  AddImageNode(content, "TailJoin", Vec2(40.f, -38.f), Vec2(16.f, 8.f), fill, eng::Shape::Rect);
  ui->speechTxt = Outlined(AddText(content, "SpeechTxt", Vec2(0.f, 1.f), "", 40.f, Hex("FFFFFF")), "14121A", 4.f);
  ui->speechBubble = bubble;
}

void BuildDayCounter(Object* centre, MainUI* ui) {
  // The card rests 302 px down, clear of the dots: -3.33 units in a frame
  // 31 px above the top edge (120 px above the centre on a 390x844 screen).
  Object* frame = HangFromTop(centre, "DayCountFrame", -31.f);
  frame->transform.localScale = Vec3(kUnitPx);
  Object* card = Node(frame, "DayCount", Vec3(0.f, -2.201f, 0.f), 0.f);
  Object* content = PixelContent(card, kUnitPx * 0.2f);
  Framed(AddImage(content, Vec2(330.f, 150.f), Hex(kCream), eng::Shape::RoundRect, 28.f), 5.f, 8.f);
  // A red tab carries the heading above the crime.
  Framed(AddImageNode(content, "Tab", Vec2(0.f, 66.f), Vec2(150.f, 44.f), Hex("D95046"), eng::Shape::Pill), 4.f, 0.f);
  ui->dayCountDayTxt =
      Outlined(AddText(content, "DayCountDayTxt", Vec2(0.f, 66.f), "CRIME", 26.f, Hex("FFFFFF")), kInk, 3.f);
  ui->dayCountCrimeTxt =
      Outlined(AddText(content, "DayCountCrimeTxt", Vec2(0.f, -10.f), "", 40.f, Hex("D95046")), "B23A31", 1.5f);
  AddImageNode(content, "Rule", Vec2(0.f, -48.f), Vec2(200.f, 4.f), Hex("E8D9B8"), eng::Shape::Pill);
  ui->dayCount = card;
}

void BuildGradeStamp(Object* centre, MainUI* ui) {
  constexpr float kStampUnitPx = kUnitPx * 0.8f;  // at its resting scale
  // Under the wrong-verdict word (BuildResultOverlay), 382 px down: on the
  // centre 40 px up on a 390x844 screen, lower on shorter ones.
  Object* frame = HangFromTop(centre, "StampFrame", 422.f);
  frame->transform.localScale = Vec3(kUnitPx);
  Object* stamp = Node(frame, "LevelResult", Vec3(0.f, 0.4f, 0.f), 0.f);
  // The burst comes first so its confetti flies out from behind the stamp.
  Object* burst = Node(stamp, "LevelResultParticle", Vec3(0.f), 1.f / kStampUnitPx);
  auto* p = burst->AddComponent<eng::ParticleBurst>();
  p->count = 36;
  p->lifetime = 0.9f;
  p->speed = 520.f;
  p->size = 18.f;
  p->gravity = -800.f;
  p->colorA = Hex("FFE962");
  p->colorB = Hex("FF7462");
  p->seed = 11;
  ui->levelResultParticle = p;
  // A rubber stamp: a red disc with a ring and its word round the top.
  Object* face = Node(stamp, "StampFace", Vec3(0.f), 1.f / kStampUnitPx);
  Framed(AddImage(face, Vec2(220.f), Hex("D95046"), eng::Shape::Circle), 6.f, 8.f);
  eng::Image* ring = AddImageNode(face, "Ring", Vec2(0.f), Vec2(188.f), Hex("D95046"), eng::Shape::Circle);
  ring->outlineColor = Hex("FFFFFF");
  ring->outlineWidth = 5.f;
  Outlined(AddText(face, "Word", Vec2(0.f, 62.f), "GRADE", 24.f, Hex("FFFFFF")), kInk, 2.f);
  // The letter's X is set in stamp units, shifted per letter for a font with
  // other side bearings; ours is drawn ink-centred, so its mount takes the
  // shift back (MainUI::OpenLevelResult) and every letter lands in the middle.
  Object* mount = Node(stamp, "LetterMount", Vec3(-0.02f, 0.f, 0.f));
  Object* letter = Node(mount, "LevelResultTxt", Vec3(0.02f, -0.1f, 0.f), 1.f / kStampUnitPx);
  auto* txt = letter->AddComponent<eng::Text>();
  txt->fontSize = 120.f;
  txt->color = Hex("FFFFFF");
  txt->centreInk = true;
  Outlined(txt, kInk, 8.f);
  ui->levelResultTxt = txt;
  stamp->SetActive(false);
  ui->levelResult = stamp;
}

void BuildHints(Object* centre, MainUI* ui) {
  // The hints drift between X 0.261 and 0.666 at Y -3.982: at 225 px per
  // unit that is 59..150 px out from the middle, 60 px below the centre,
  // beside the suspect's knees.
  constexpr float kHintUnitPx = 225.f;
  Object* tips = Node(centre, "GuiltyTips", Vec3(0.f, 836.f, 0.f), kHintUnitPx);
  for (bool left : {true, false}) {
    Object* hint = Node(tips, left ? "TipLeft" : "TipRight", Vec3(left ? -0.261f : 0.261f, -3.982f, -3.990001f), 0.f);
    hint->AddComponent<TipAnimator>()->isLeft = left;
    Object* content = PixelContent(hint, kHintUnitPx * 0.2f);
    const char* tone = left ? "E22337" : "3FAE1A";
    Framed(AddImage(content, Vec2(76.f), Hex(tone), eng::Shape::Circle), 4.f, 5.f);
    AddChevron(content, Vec2(left ? -4.f : 4.f, 0.f), 34.f, 11.f, left, Hex("FFFFFF"));
    Outlined(AddText(content, "Label", Vec2(0.f, -58.f), left ? "GUILTY" : "NOT GUILTY", 22.f, Hex("FFFFFF")), tone,
             3.f);
  }
  tips->SetActive(false);
  ui->guiltyTips = tips;
}

void BuildResultOverlay(Object* flash, Core* core) {
  Object* o = Node(flash, "ResultOverlay");
  auto* overlay = o->AddComponent<ResultOverlay>();
  // Bands along both edges of the screen (390 px wide on every aspect), tall
  // enough for the tallest one, that fade out toward the middle like a
  // vignette: full at the screen's edge, gone 150 px in.
  for (bool left : {true, false}) {
    eng::Image* fade = AddImageNode(o, left ? "FadeLeft" : "FadeRight", Vec2(left ? -195.f : 195.f, 0.f),
                                    Vec2(150.f, 1100.f), Hex("D95046", 0.f), eng::Shape::Rect);
    fade->feather = 150.f;
    (left ? overlay->fadeLeft : overlay->fadeRight) = fade;
  }
  // Just under the dots on every screen, so it never hides them (215 px
  // above the centre on a 390x844 one), and above the stamp.
  Object* label = Node(HangFromTop(o, "ResultTxtPlace", 207.f), "ResultTxt", Vec3(0.f), 0.f);
  // Each word is a dark copy dropped below, then the word itself on top.
  auto word = [label](const char* name, const char* text, const char* color) {
    Object* w = Node(label, name);
    Outlined(AddText(w, "Shadow", Vec2(0.f, -7.f), text, 80.f, Hex(kInk)), kInk, 10.f);
    Outlined(AddText(w, "Face", Vec2(0.f), text, 80.f, Hex(color)), "FFFFFF", 9.f);
    return w;
  };
  overlay->oops = word("Oops", "OOPS!", "E22337");
  overlay->nice = word("Nice", "NICE!", "6DE223");
  overlay->nice->SetActive(false);
  overlay->resultTxt = label;
  o->SetActive(false);
  core->resultOverlay = overlay;
}

// A button the game scales: the scaled object, and its pixel content.
Object* ScaledButton(Object* frame, const std::string& name, Vec2 posUnits, float restScale, Vec2 sizePx,
                     const std::string& id, const std::string& label, const char* color, float fontSize) {
  Object* o = Node(frame, name, Vec3(posUnits, 0.f), restScale);
  AddButton(PixelContent(o, kUnitPx * restScale), "Button", Vec2(0.f), sizePx, id, label, color, fontSize);
  return o;
}

void BuildButtons(Object* bottom, MainUI* ui) {
  Object* frame = Node(bottom, "ButtonFrame", Vec3(0.f), kUnitPx);
  // The title's play button pulses between 0.8 and 0.9: laid out at 0.8.
  ui->playBtn = ScaledButton(frame, "PlayBtn", Vec2(0.f, 2.3f), 0.8f, Vec2(236.f, 92.f), "playGame", "PLAY",
                             "3FAE1A", 50.f);
  ui->evidenceBtn = ScaledButton(frame, "EvidenceBtn", Vec2(-1.04f, 0.9f), 0.2f, Vec2(168.f, 62.f), "evidence",
                                 "EVIDENCE", "3A7BD5", 24.f);
  ui->convoBtn = ScaledButton(frame, "ConvoBtn", Vec2(1.08f, 0.86f), 0.2f, Vec2(168.f, 62.f), "convo",
                              "CALL IN", "8E5BD6", 24.f);
  ui->guiltyBtn = ScaledButton(frame, "GuiltyBtn", Vec2(-1.f, 1.7f), 0.24f, Vec2(160.f, 64.f), "guilty",
                               "GUILTY", "E22337", 26.f);
  ui->innocentBtn = ScaledButton(frame, "InnocentBtn", Vec2(1.f, 1.7f), 0.24f, Vec2(160.f, 64.f), "notGuilty",
                                 "NOT GUILTY", "3FAE1A", 22.f);
  for (Object* b : {ui->evidenceBtn, ui->convoBtn, ui->guiltyBtn, ui->innocentBtn}) {
    b->transform.localScale = Vec3(0.f);
    b->SetActive(false);
  }
}

void BuildEvidencePanel(Object* bottom, MainUI* ui) {
  // Open at MainUI::kEvidenceOpenY (-4.336) and closed at kEvidenceClosedY
  // (-5.27) units: at 480 px per unit in a frame
  // 2311 px above the bottom edge, the open panel's centre is 230 px up and
  // the closed panel lies wholly below the screen.
  constexpr float kPanelUnitPx = 480.f;
  Object* frame = Node(bottom, "EvidenceFrame", Vec3(0.f, 2311.3f, 0.f), kPanelUnitPx);
  Object* panel = Node(frame, "Evidence", Vec3(0.f, MainUI::kEvidenceClosedY, 0.f));
  Object* content = PixelContent(panel, kPanelUnitPx);
  // A case folder: its tab, the folder, and a sheet of paper in it.
  Framed(AddImageNode(content, "FolderTab", Vec2(-92.f, 170.f), Vec2(140.f, 50.f), Hex("E0A458"),
                      eng::Shape::RoundRect, 16.f), 4.f, 0.f);
  eng::Image* bg = Framed(AddImageNode(content, "Folder", Vec2(0.f), Vec2(350.f, 360.f), Hex("E0A458"),
                                       eng::Shape::RoundRect, 26.f), 5.f, 8.f);
  bg->raycastTarget = true;  // the open panel is a surface: nothing under it takes the tap
  eng::Image* sheet = AddImageNode(content, "Sheet", Vec2(0.f, 6.f), Vec2(314.f, 300.f), Hex(kCream),
                                   eng::Shape::RoundRect, 16.f);
  sheet->outlineColor = Hex("C98A3E");
  sheet->outlineWidth = 3.f;
  Outlined(AddText(content, "Heading", Vec2(-92.f, 172.f), "EVIDENCE", 22.f, Hex("FFFFFF")), kInk, 3.f);
  AddText(content, "Lead", Vec2(0.f, 124.f), "The culprit has:", 24.f, Hex("8A5A14"));
  AddImageNode(content, "Rule", Vec2(0.f, 100.f), Vec2(250.f, 4.f), Hex("E8D9B8"), eng::Shape::Pill);
  for (int i = 0; i < 3; ++i)
    ui->evidenceTxt.push_back(
        AddText(content, "EvidenceTxt" + std::to_string(i), Vec2(0.f, 64.f - 44.f * i), "", 28.f, Hex("2E2A36")));
  AddButton(content, "ExitEvidence", Vec2(0.f, -118.f), Vec2(220.f, 70.f), "exitEvidence", "GOT IT", "3A7BD5",
            32.f);
  ui->evidence = panel;
}

// The first-hearing lesson: two swipe cards and the OK button.
void BuildTutorial(Object* popups, Core* core) {
  Object* panel = Node(popups, "Tutorial", Vec3(0.f, -20.f, 0.f));
  panel->AddComponent<TutorialPopup>();
  panel->AddComponent<eng::InputBlocker>();  // nothing under the lesson takes input
  eng::Image* bg = Framed(AddImage(panel, Vec2(340.f, 380.f), Hex(kCream), eng::Shape::RoundRect, 30.f), 5.f, 8.f);
  bg->raycastTarget = true;
  Framed(AddImageNode(panel, "Banner", Vec2(0.f, 190.f), Vec2(260.f, 56.f), Hex("FFBD00"), eng::Shape::Pill), 4.f, 4.f);
  Outlined(AddText(panel, "Heading", Vec2(0.f, 190.f), "HOW TO JUDGE", 30.f, Hex("FFFFFF")), kInk, 3.5f);
  AddText(panel, "Swipe", Vec2(0.f, 128.f), "Swipe the suspect:", 24.f, Hex("545454"));
  struct Side {
    float x;
    bool left;
    const char* tone;
    const char* word;
    const char* way;
  };
  for (const Side& side : {Side{-80.f, true, "E22337", "GUILTY", "LEFT"}, Side{80.f, false, "3FAE1A", "NOT GUILTY", "RIGHT"}}) {
    Object* card = Node(panel, side.left ? "LeftCard" : "RightCard", Vec3(side.x, 30.f, 0.f));
    Framed(AddImage(card, Vec2(144.f, 150.f), Hex(side.tone), eng::Shape::RoundRect, 22.f), 4.f, 5.f);
    AddChevron(card, Vec2(side.left ? -4.f : 4.f, 34.f), 34.f, 11.f, side.left, Hex("FFFFFF"));
    Outlined(AddText(card, "Way", Vec2(0.f, -6.f), side.way, 22.f, Hex("FFFFFF")), kInk, 2.5f);
    // One line each: the longer word is set smaller to fit the card's width.
    Outlined(AddText(card, "Word", Vec2(0.f, -44.f), side.word, side.left ? 24.f : 19.f, Hex("FFFFFF")), kInk, 2.5f);
  }
  AddText(panel, "Clue", Vec2(0.f, -72.f), "Check the evidence first!", 20.f, Hex("8A5A14"));
  AddButton(panel, "OkTutorial", Vec2(0.f, -134.f), Vec2(170.f, 66.f), "okTutorial", "OK", "FFBD00", 36.f);
  panel->SetActive(false);
  core->tutorialPopup = panel;
}

DayEntry* BuildResultRow(Object* rows, int i) {
  constexpr float kRowUnitPx = 1200.f * 0.24f;  // row units at the resting scale
  Object* row = Node(rows, "Day" + std::to_string(i + 1), Vec3(0.f, (2.5f - i) * 68.f / 1200.f, 0.f), 0.f);
  auto* entry = row->AddComponent<DayEntry>();
  Object* content = PixelContent(row, kRowUnitPx);
  // The marker of the last graded day, a diamond pointing at its row.
  entry->arrow = AddTurned(content, "Arrow", Vec2(-170.f, 0.f), Vec2(20.f), 45.f, Hex("F86B53"));
  entry->arrow->outlineColor = Hex("FFFFFF");
  entry->arrow->outlineWidth = 3.f;
  entry->barBkgd = Framed(AddImageNode(content, "BarBkgd", Vec2(-4.f, 0.f), Vec2(306.f, 58.f), Hex("898989"),
                                       eng::Shape::Pill), 4.f, 5.f);
  entry->barBkgdCircle = Framed(AddImageNode(content, "BarBkgdCircle", Vec2(138.f, 0.f), Vec2(70.f), Hex("898989"),
                                             eng::Shape::Circle), 4.f, 0.f);
  entry->gradeColor =
      AddImageNode(content, "GradeColor", Vec2(138.f, 0.f), Vec2(54.f), Hex("545454"), eng::Shape::Circle);
  entry->dayTxt = AddText(content, "DayTxt", Vec2(-136.f, 13.f), "", 17.f, Hex("3A2618", 0.8f), eng::Align::Left);
  entry->crimeTxt = AddText(content, "CrimeTxt", Vec2(-136.f, -10.f), "", 25.f, Hex("F8F8F8"), eng::Align::Left);
  // The letter's X is set in row units, shifted for "C" like the stamp's
  // (BuildGradeStamp): drawn ink-centred on a mount that takes the X back
  // (DayEntry::SetDetail), it lands in the middle of its badge.
  Object* mount = Node(Node(row, "GradePlace", Vec3(138.f / kRowUnitPx, 0.f, 0.f)), "GradeMount",
                       Vec3(-0.479f, 0.f, 0.f));
  Object* letter = Node(mount, "GradeTxt", Vec3(0.479f, 0.f, 0.f), 1.f / kRowUnitPx);
  auto* txt = letter->AddComponent<eng::Text>();
  txt->fontSize = 38.f;
  txt->color = Hex("FFFFFF");
  txt->centreInk = true;
  Outlined(txt, kInk, 3.f);
  entry->gradeTxt = txt;
  return entry;
}

void BuildResultsScreen(Object* popups, Core* core) {
  Object* screen = Node(popups, "ResultsScreen");
  auto* complete = screen->AddComponent<RoundComplete>();
  screen->AddComponent<eng::InputBlocker>();
  AddImage(screen, Vec2(4000.f), Hex("1B1822", 0.72f), eng::Shape::Rect)->raycastTarget = true;
  Object* heading = Node(screen, "Heading", Vec3(0.f, 264.f, 0.f));
  Framed(AddImage(heading, Vec2(260.f, 62.f), Hex("D95046"), eng::Shape::Pill), 4.f, 6.f);
  Outlined(AddText(heading, "Text", Vec2(0.f), "CASE FILES", 38.f, Hex("FFE962")), kInk, 4.f);
  constexpr float kRowsUnitPx = 1200.f;
  // Shifted right a little: the grade badges stand out past the bars' right end.
  Object* rows = Node(screen, "Rows", Vec3(4.f, 12.f, 0.f), kRowsUnitPx);
  for (int i = 0; i < 6; ++i) complete->dayEntries.push_back(BuildResultRow(rows, i));
  Object* next = Node(rows, "NextBtn", Vec3(-4.f / kRowsUnitPx, -272.f / kRowsUnitPx, 0.f), 0.3f);
  AddButton(PixelContent(next, kRowsUnitPx * 0.3f), "Button", Vec2(0.f), Vec2(236.f, 80.f), "next", "NEXT DAY",
            "3FAE1A", 36.f);
  next->SetActive(false);
  complete->playBtn = next;
  screen->SetActive(false);
  core->complete = complete;
}

}  // namespace

void BuildHud(eng::Scene& scene, Core* core) {
  Object* canvas = scene.CreateObject("HUD");
  canvas->AddComponent<eng::Canvas>();
  auto* ui = canvas->AddComponent<MainUI>();
  core->mainUI = ui;

  // Drawing order is hit-test order: the touch layer lies under everything.
  BuildTouchLayer(canvas, core);
  // The wrong-verdict flash tints the room, not the HUD over it: the day's
  // dots keep their colours through it.
  BuildResultOverlay(AddAnchor(canvas, "Flash", Vec2(0.5f, 0.5f)), core);
  Object* top = AddAnchor(canvas, "Top", Vec2(0.5f, 1.f));
  BuildLogo(top, ui);
  BuildSaveNotice(ui->gameLogo, ui);
  BuildCourtSymbol(top, ui);
  BuildLevelBar(top, ui);
  BuildDots(top, ui);
  Object* centre = AddAnchor(canvas, "Centre", Vec2(0.5f, 0.5f));
  BuildHints(centre, ui);
  BuildDayCounter(centre, ui);
  // The flash's word lingers past the stamp's landing: the stamp comes after
  // it, so the grade always reads.
  BuildGradeStamp(centre, ui);
  Object* bottom = AddAnchor(canvas, "Bottom", Vec2(0.5f, 0.f));
  BuildButtons(bottom, ui);
  BuildSpeechBubble(bottom, ui);
  BuildEvidencePanel(bottom, ui);
  Object* popups = AddAnchor(canvas, "Popups", Vec2(0.5f, 0.5f));
  BuildTutorial(popups, core);
  BuildResultsScreen(popups, core);
  BuildSettingsHud(ui->gameLogo, core->complete->object(), popups, core);
}
