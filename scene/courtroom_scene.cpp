#include "scene/courtroom_scene.h"

#include <cstdio>
#include <memory>
#include <string>

#include "characters/crowd_controller.h"
#include "characters/crowd_walker.h"
#include "characters/face.h"
#include "characters/hair.h"
#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/app.h"
#include "engine/context.h"
#include "engine/render_data.h"
#include "engine/ui.h"
#include "game/button_core.h"
#include "game/cam_shake_simple.h"
#include "game/core.h"
#include "game/touch_layer.h"
#include "game/util.h"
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

// ---- Small builders ------------------------------------------------------------

Object* Node(Object* parent, const std::string& name, Vec3 pos = Vec3(0.f), float scale = 1.f) {
  Object* o = parent->AddChild(name);
  o->transform.localPosition = pos;
  o->transform.localScale = Vec3(scale);
  return o;
}

eng::Color Hex(const char* hex, float alpha = 1.f) { return Util::GetColor(hex, alpha); }

// A child whose scale undoes `unitPx`, so what it holds is laid out in
// logical pixels while its parent moves and scales by design values.
Object* PixelContent(Object* parent, float unitPx) {
  return Node(parent, "Content", Vec3(0.f), 1.f / unitPx);
}

eng::Image* AddImage(Object* o, Vec2 size, eng::Color color, eng::Shape shape = eng::Shape::RoundRect,
                     float corner = 16.f) {
  auto* img = o->AddComponent<eng::Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
  img->cornerRadius = corner;
  return img;
}

eng::Image* AddImageNode(Object* parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color color,
                         eng::Shape shape = eng::Shape::RoundRect, float corner = 16.f) {
  return AddImage(Node(parent, name, Vec3(pos, 0.f)), size, color, shape, corner);
}

eng::Text* AddText(Object* parent, const std::string& name, Vec2 pos, const std::string& text, float size,
                   eng::Color color, eng::Align align = eng::Align::Center) {
  auto* t = Node(parent, name, Vec3(pos, 0.f))->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->align = align;
  return t;
}

ButtonCore* AddButton(Object* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& id,
                      const std::string& label, const char* color, float fontSize) {
  Object* o = Node(parent, name, Vec3(pos, 0.f));
  eng::Image* img = AddImage(o, size, Hex(color), eng::Shape::Pill);
  img->shadowColor = Hex("000000", 0.25f);
  img->shadowOffset = 4.f;
  auto* b = o->AddComponent<ButtonCore>();
  b->buttonID = id;
  AddText(o, "Label", Vec2(0.f), label, fontSize, Hex("FFFFFF"));
  return b;
}

Object* AddAnchor(Object* canvas, const std::string& name, Vec2 anchor) {
  Object* o = canvas->AddChild(name);
  o->AddComponent<eng::Anchor>()->anchor = anchor;
  return o;
}

// ---- Animation controllers and templates ----------------------------------------

const std::vector<ControllerStates> kControllers = {
    {kSuspectController,
     {"walk", "angry", "angry_idle", "sad_walking", "happy_exit", "happy_exit_girl", "laugh_exit"}},
    {kOfficerController, {"walkNear", "walkToStand", "walkOut"}},
    {kHandsController, {"Point", "ThumbUp", "GrabStickUp"}},
    {kSpectatorController, {"walk", "sit0", "sit1", "sit2", "sit3", "sit4", "sit5", "stand0", "stand1"}},
};

// Clips are empty poses here; the art gives them their motion.
void RegisterControllers(eng::Resources& res) {
  for (const ControllerStates& c : kControllers) {
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->name = c.controller;
    for (const std::string& state : c.states) controller->states.push_back({state, eng::Clip{}});
    res.RegisterController(controller);
  }
}

constexpr int kFirstSuspect = 2, kLastSuspect = 30;
// Head node height in character units (characters stand at scale 2).
constexpr float kHeadHeight = 0.8f;

// A character body: the object carries the animator, its "Head" child takes
// the face and hair parts.
Object* BuildBody(Object* root, Object** head) {
  Node(root, "Body");
  *head = Node(root, "Head", Vec3(0.f, kHeadHeight, 0.f));
  return root;
}

void RegisterSuspectTemplates(eng::Resources& res) {
  for (int n = kFirstSuspect; n <= kLastSuspect; ++n) {
    const std::string name = "People" + std::to_string(n);
    res.RegisterTemplate(name, [name, n](eng::Scene& scene) {
      Object* root = scene.CreateObject(name);
      Object* head = nullptr;
      BuildBody(root, &head);
      auto* person = root->AddComponent<Person>();
      person->head = head;
      person->isFemale = IsFemaleSuspect(n);
      root->AddComponent<eng::Animator>();
      return root;
    });
  }
}

void AddVariants(Object* root, const char* prefix, int count, std::vector<Object*>& list) {
  for (int i = 0; i < count; ++i) list.push_back(Node(root, prefix + std::to_string(i)));
}

void RegisterFaceTemplate(eng::Resources& res) {
  res.RegisterTemplate("Face", [](eng::Scene& scene) {
    Object* root = scene.CreateObject("Face");
    auto* face = root->AddComponent<Face>();
    AddVariants(root, "Happy", 2, face->happyFaces);
    AddVariants(root, "HappyGuilty", 2, face->happyGuiltyFaces);
    AddVariants(root, "Sad", 2, face->sadFaces);
    AddVariants(root, "Angry", 2, face->angryFaces);
    AddVariants(root, "Basic", 3, face->basicFaces);
    AddVariants(root, "BasicWoman", 3, face->basicFacesWoman);
    return root;
  });
}

void RegisterHairTemplate(eng::Resources& res) {
  // Shared by every hair part, like materials in an asset library.
  static const std::vector<eng::MaterialPtr> colours = {
      eng::MakeMaterial("HairBlack", Hex("2B2522")), eng::MakeMaterial("HairBrown", Hex("6B4226")),
      eng::MakeMaterial("HairBlonde", Hex("E5C07B")), eng::MakeMaterial("HairRed", Hex("B5472B")),
      eng::MakeMaterial("HairGrey", Hex("A7A7A7"))};
  res.RegisterTemplate("Hair", [](eng::Scene& scene) {
    Object* root = scene.CreateObject("Hair");
    auto* hair = root->AddComponent<Hair>();
    for (int i = 0; i < 4; ++i) {
      Object* boy = Node(root, "Boy" + std::to_string(i));
      boy->AddComponent<eng::MeshRenderer>();
      hair->boyHair.push_back(boy);
      Object* girl = Node(root, "Girl" + std::to_string(i));
      girl->AddComponent<eng::MeshRenderer>();
      hair->girlHair.push_back(girl);
    }
    hair->hairMaterials = colours;
    return root;
  });
}

eng::Animator* AddAnimator(Object* o, const char* controller) {
  auto* a = o->AddComponent<eng::Animator>();
  a->SetController(eng::Ctx().resources.Controller(controller));
  return a;
}

// ---- The courtroom ---------------------------------------------------------------

void BuildRoom(Object* courtroom) {
  // Walls, bench, pews and doors come with the art; the node keeps their place.
  Node(courtroom, "Room");
}

void BuildMovers(Object* courtroom, World* world) {
  Object* movers = Node(courtroom, "PeopleMovers");
  for (int i = 0; i < 5; ++i) {
    Object* m = Node(movers, "Mover" + std::to_string(i), Vec3(-8.88f, -1.45f, -5.38f));
    m->SetActive(false);
    world->peopleMovers.push_back(m);
  }
}

void BuildOfficer(Object* courtroom, World* world) {
  Object* officer = Node(courtroom, "PoliceMan", Vec3(-2.39f, -1.57f, -3.61f), 2.f);
  officer->transform.localEulerAngles = Vec3(0.f, 4.516f, 0.f);
  Object* head = nullptr;
  BuildBody(officer, &head);
  AddAnimator(officer, kOfficerController);
  officer->SetActive(false);  // off stage until the first line-up
  world->policeMan = officer;
}

// Seats of the gallery: three pews on each side of the aisle, three places
// each, all facing the bench (+X). The gallery's parent has no offset, so
// world positions are the local places the walk-in uses.
void BuildGallery(CrowdController* crowd) {
  Object* gallery = crowd->object();
  const float pewX[] = {-3.6f, -5.2f, -6.8f};
  const float seatZ[] = {1.5f, 2.6f, 3.7f};
  int n = 0;
  for (float x : pewX)
    for (int side = -1; side <= 1; side += 2)
      for (float z : seatZ) {
        char name[24];
        std::snprintf(name, sizeof name, "Spectator%02d", n);
        Object* s = Node(gallery, name, Vec3(x, -1.58f, side * z), 2.f);
        s->transform.localEulerAngles = Vec3(0.f, 90.f, 0.f);
        Object* head = nullptr;
        BuildBody(s, &head);
        auto* walker = s->AddComponent<CrowdWalker>();
        walker->isLeft = side < 0;  // the left door is at -Z
        walker->isFemale = (n % 3) != 1;
        walker->head = head;
        crowd->crowd.push_back(AddAnimator(s, kSpectatorController));
        ++n;
      }
}

// The bench view: the camera sits at the rig's X + 0.71, 1.25 up. The hands
// and the gavel stay at the bench, so the title view (10.5 units back) does
// not show them.
void BuildJudgeDesk(Object* rig, World* world) {
  Object* hands = Node(rig, "HandsFrame", Vec3(-4.09f, -0.69f, -0.87f));
  world->handGavel = Node(hands, "HandGavel", Vec3(3.501f, 1.292f, 1.317f));
  world->handLeft = Node(hands, "HandLeft", Vec3(3.55f, 1.24f, 0.37f));
  world->handRight = Node(hands, "HandRight", Vec3(3.55f, 1.24f, 1.07f));
  for (Object* h : {world->handGavel, world->handLeft, world->handRight}) AddAnimator(h, kHandsController);
  world->handGavel->transform.SetEulerAngles(Vec3(-76.223f, -184.188f, -61.739f));
  world->handLeft->transform.SetEulerAngles(Vec3(21.183f, -58.114f, -245.5f));
  world->handRight->transform.SetEulerAngles(Vec3(-23.797f, 57.975f, -258.789f));

  Object* bench = Node(rig, "BenchTop", Vec3(-1.39f, -0.52f, 0.78f));
  world->gavel = Node(bench, "Gavel", Vec3(0.75f, 0.874f, -0.08f));
  Object* burst = Node(bench, "GavelExplode", Vec3(0.6f, 0.9f, -0.2f));
  auto* p = burst->AddComponent<eng::ParticleBurst>();
  p->count = 20;
  p->lifetime = 0.6f;
  p->speed = 2.f;
  p->size = 0.05f;
  p->gravity = -4.f;
  world->gavelExplode = p;
}

eng::Camera* BuildCameraRig(eng::Scene& scene, World* world) {
  Object* rig = scene.CreateObject("CameraRig");
  rig->transform.localPosition = Vec3(3.f, 0.f, 0.f);
  Object* mover = Node(rig, "CameraMover", Vec3(-9.79f, 0.f, 0.f));
  world->cameraMover = mover;
  Object* camObj = Node(mover, "MainCamera", Vec3(0.f, 1.25f, 0.f));
  camObj->transform.localEulerAngles = Vec3(7.101f, -90.f, 0.f);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->fieldOfView = 55.f;
  cam->background = Hex("2E2A36");
  BuildJudgeDesk(rig, world);
  return cam;
}

void BuildLight(eng::Scene& scene) {
  Object* sun = scene.CreateObject("Sun");
  sun->transform.localEulerAngles = Vec3(50.f, -120.f, 0.f);
  sun->AddComponent<eng::Light>();
}

// ---- The HUD --------------------------------------------------------------------

constexpr float kUnitPx = 100.f;  // design units of the HUD frames, in pixels

void BuildTouchLayer(Object* canvas, Core* core) {
  Object* o = canvas->AddChild("TouchLayer");
  o->AddComponent<eng::Anchor>()->anchor = Vec2(0.5f);
  auto* layer = o->AddComponent<TouchLayer>();
  layer->size = Vec2(4000.f);  // any screen, whatever its size
  Object* cursor = Node(o, "CursorDragger");
  AddImage(cursor, Vec2(44.f), Hex("FFFFFF", 0.35f), eng::Shape::Circle);
  layer->cursorDragger = cursor;
  o->SetActive(false);  // a hearing turns it on
  core->touchLayer = layer;
}

void BuildTitleAndTopBar(Object* top, MainUI* ui) {
  Object* logo = Node(top, "GameLogo", Vec3(0.f, -250.f, 0.f));
  eng::Text* title = AddText(logo, "Title", Vec2(0.f), "GAVEL", 96.f, Hex("FFE962"));
  title->outlineColor = Hex("5A2E0C");
  title->outlineWidth = 6.f;
  AddText(logo, "Tagline", Vec2(0.f, -70.f), "ORDER IN THE COURT!", 24.f, Hex("FFFFFF"));
  ui->gameLogo = logo;

  Object* symbol = Node(top, "CourtSymbol", Vec3(-160.f, -62.f, 0.f));
  eng::Image* disc = AddImage(symbol, Vec2(52.f), Hex("F2C94C"), eng::Shape::Circle);
  disc->outlineColor = Hex("8A5A14");
  disc->outlineWidth = 4.f;
  ui->courtSymbol = symbol;

  Object* barFrame = Node(top, "LevelBarFrame", Vec3(0.f), kUnitPx);
  Object* bar = Node(barFrame, "LevelBar", Vec3(0.f, 0.24f, 0.f));
  Object* barContent = PixelContent(bar, kUnitPx);
  AddImage(barContent, Vec2(240.f, 50.f), Hex("FFFFFF"), eng::Shape::Pill)->shadowOffset = 4.f;
  ui->levelTxt = AddText(barContent, "LevelTxt", Vec2(0.f), "", 28.f, Hex("2E2A36"));
  bar->SetActive(false);
  ui->levelBar = bar;

  Object* dots = Node(top, "Dots", Vec3(0.f, -122.f, 0.f));
  AddImageNode(dots, "DotLine", Vec2(0.f), Vec2(200.f, 8.f), Hex("000000", 0.35f), eng::Shape::Rect);
  ui->dotFillLine =
      AddImageNode(dots, "DotFillLine", Vec2(0.f), Vec2(200.f, 8.f), Hex("FFFFFF"), eng::Shape::Rect);
  for (int i = 0; i < 5; ++i) {
    eng::Image* dot = AddImageNode(dots, "Dot" + std::to_string(i), Vec2(-100.f + 50.f * i, 0.f), Vec2(26.f),
                                   Hex("FFBD00"), eng::Shape::Circle);
    dot->outlineColor = Hex("FFFFFF");
    dot->outlineWidth = 3.f;
    ui->dots.push_back(dot);
  }
}

void BuildSpeechBubble(Object* centre, MainUI* ui) {
  Object* frame = Node(centre, "SpeechFrame", Vec3(0.f), kUnitPx);
  Object* bubble = Node(frame, "SpeechBubble", Vec3(0.85f, -0.9f, 0.f), 0.f);
  Object* content = PixelContent(bubble, kUnitPx * 0.2f);
  AddImage(content, Vec2(170.f, 70.f), Hex("FFFFFF"), eng::Shape::Pill)->shadowOffset = 4.f;
  ui->speechTxt = AddText(content, "SpeechTxt", Vec2(0.f), "", 36.f, Hex("FFFFFF"));
  ui->speechTxt->outlineColor = Hex("2E2A36");
  ui->speechTxt->outlineWidth = 4.f;
  ui->speechBubble = bubble;
}

void BuildDayCounter(Object* centre, MainUI* ui) {
  // The card rests 120 px above the centre: -3.33 units in a frame 453 px up.
  Object* frame = Node(centre, "DayCountFrame", Vec3(0.f, 453.f, 0.f), kUnitPx);
  Object* card = Node(frame, "DayCount", Vec3(0.f, -2.201f, 0.f), 0.f);
  Object* content = PixelContent(card, kUnitPx * 0.2f);
  eng::Image* bg = AddImage(content, Vec2(300.f, 130.f), Hex("FFFFFF"));
  bg->shadowColor = Hex("000000", 0.3f);
  bg->shadowOffset = 6.f;
  ui->dayCountDayTxt = AddText(content, "DayCountDayTxt", Vec2(0.f, 32.f), "CRIME", 26.f, Hex("898989"));
  ui->dayCountCrimeTxt = AddText(content, "DayCountCrimeTxt", Vec2(0.f, -16.f), "", 40.f, Hex("D95046"));
  ui->dayCount = card;
}

void BuildGradeStamp(Object* centre, MainUI* ui) {
  constexpr float kStampUnitPx = kUnitPx * 0.8f;  // at its resting scale
  Object* frame = Node(centre, "StampFrame", Vec3(0.f), kUnitPx);
  Object* stamp = Node(frame, "LevelResult", Vec3(0.f, 0.4f, 0.f), 0.f);
  Object* face = Node(stamp, "StampFace", Vec3(0.f), 1.f / kStampUnitPx);
  eng::Image* disc = AddImage(face, Vec2(210.f), Hex("D95046"), eng::Shape::Circle);
  disc->outlineColor = Hex("FFFFFF");
  disc->outlineWidth = 8.f;
  // The letter sits directly on the stamp: its X is set in stamp units.
  Object* letter = Node(stamp, "LevelResultTxt", Vec3(0.02f, 0.f, 0.f), 1.f / kStampUnitPx);
  auto* txt = letter->AddComponent<eng::Text>();
  txt->fontSize = 140.f;
  txt->color = Hex("FFFFFF");
  ui->levelResultTxt = txt;
  Object* burst = Node(stamp, "LevelResultParticle", Vec3(0.f), 1.f / kStampUnitPx);
  auto* p = burst->AddComponent<eng::ParticleBurst>();
  p->count = 30;
  p->lifetime = 0.8f;
  p->speed = 420.f;
  p->size = 16.f;
  p->gravity = -700.f;
  ui->levelResultParticle = p;
  stamp->SetActive(false);
  ui->levelResult = stamp;
}

void BuildHints(Object* centre, MainUI* ui) {
  // The hints drift between X 0.261 and 0.666 at Y -3.982: at 225 px per
  // unit that is 59..150 px out from the middle, 60 px below the centre.
  constexpr float kHintUnitPx = 225.f;
  Object* tips = Node(centre, "GuiltyTips", Vec3(0.f, 836.f, 0.f), kHintUnitPx);
  for (bool left : {true, false}) {
    Object* hint = Node(tips, left ? "TipLeft" : "TipRight", Vec3(left ? -0.261f : 0.261f, -3.982f, -3.990001f), 0.f);
    hint->AddComponent<TipAnimator>()->isLeft = left;
    Object* content = PixelContent(hint, kHintUnitPx * 0.2f);
    AddImage(content, Vec2(84.f), Hex("FFFFFF", 0.85f), eng::Shape::Circle);
    AddText(content, "Arrow", Vec2(0.f, 2.f), left ? "<" : ">", 54.f, Hex(left ? "E22337" : "6DE223"));
    AddText(content, "Label", Vec2(0.f, -64.f), left ? "GUILTY" : "NOT GUILTY", 22.f, Hex("FFFFFF"));
  }
  tips->SetActive(false);
  ui->guiltyTips = tips;
}

void BuildResultOverlay(Object* centre, Core* core) {
  Object* o = Node(centre, "ResultOverlay");
  auto* overlay = o->AddComponent<ResultOverlay>();
  overlay->fadeLeft = AddImageNode(o, "FadeLeft", Vec2(-150.f, 0.f), Vec2(120.f, 2000.f), Hex("D95046", 0.f),
                                   eng::Shape::Rect);
  overlay->fadeRight = AddImageNode(o, "FadeRight", Vec2(150.f, 0.f), Vec2(120.f, 2000.f), Hex("D95046", 0.f),
                                    eng::Shape::Rect);
  Object* label = Node(o, "ResultTxt", Vec3(0.f, 225.f, 0.f), 0.f);  // above the grade stamp
  eng::Text* oops = AddText(label, "Oops", Vec2(0.f), "OOPS!", 76.f, Hex("E22337"));
  oops->outlineColor = Hex("FFFFFF");
  oops->outlineWidth = 6.f;
  eng::Text* nice = AddText(label, "Nice", Vec2(0.f), "NICE!", 76.f, Hex("6DE223"));
  nice->outlineColor = Hex("FFFFFF");
  nice->outlineWidth = 6.f;
  nice->object()->SetActive(false);
  overlay->oops = oops->object();
  overlay->nice = nice->object();
  overlay->resultTxt = label;
  o->SetActive(false);
  core->resultOverlay = overlay;
}

// A design-scaled button: the object the game scales, and its pixel content.
Object* ScaledButton(Object* frame, const std::string& name, Vec2 posUnits, float restScale, Vec2 sizePx,
                     const std::string& id, const std::string& label, const char* color, float fontSize) {
  Object* o = Node(frame, name, Vec3(posUnits, 0.f), restScale);
  AddButton(PixelContent(o, kUnitPx * restScale), "Button", Vec2(0.f), sizePx, id, label, color, fontSize);
  return o;
}

void BuildButtons(Object* bottom, MainUI* ui) {
  Object* frame = Node(bottom, "ButtonFrame", Vec3(0.f), kUnitPx);
  ui->playBtn = ScaledButton(frame, "PlayBtn", Vec2(0.f, 2.2f), 0.8f, Vec2(230.f, 84.f), "playGame", "PLAY",
                             "FFBD00", 46.f);
  ui->evidenceBtn = ScaledButton(frame, "EvidenceBtn", Vec2(-1.1f, 0.8f), 0.2f, Vec2(150.f, 56.f), "evidence",
                                 "EVIDENCE", "3A7BD5", 24.f);
  ui->convoBtn = ScaledButton(frame, "ConvoBtn", Vec2(1.1f, 0.8f), 0.2f, Vec2(150.f, 56.f), "convo",
                              "CALL IN", "8E5BD6", 24.f);
  ui->guiltyBtn = ScaledButton(frame, "GuiltyBtn", Vec2(-1.f, 1.7f), 0.24f, Vec2(150.f, 60.f), "guilty",
                               "GUILTY", "E22337", 26.f);
  ui->innocentBtn = ScaledButton(frame, "InnocentBtn", Vec2(1.f, 1.7f), 0.24f, Vec2(150.f, 60.f), "notGuilty",
                                 "NOT GUILTY", "6DE223", 22.f);
  for (Object* b : {ui->evidenceBtn, ui->convoBtn, ui->guiltyBtn, ui->innocentBtn}) {
    b->transform.localScale = Vec3(0.f);
    b->SetActive(false);
  }
}

void BuildEvidencePanel(Object* bottom, MainUI* ui) {
  // Open at -4.336 and closed at -5.27 units: at 480 px per unit in a frame
  // 2311 px above the bottom edge, the open panel's centre is 230 px up and
  // the closed panel lies wholly below the screen.
  constexpr float kPanelUnitPx = 480.f;
  Object* frame = Node(bottom, "EvidenceFrame", Vec3(0.f, 2311.3f, 0.f), kPanelUnitPx);
  Object* panel = Node(frame, "Evidence", Vec3(0.f, -5.27f, 0.f));
  Object* content = PixelContent(panel, kPanelUnitPx);
  eng::Image* bg = AddImage(content, Vec2(340.f, 360.f), Hex("FFF8E7"), eng::Shape::RoundRect, 24.f);
  bg->raycastTarget = true;  // the open panel is a surface: nothing under it takes the tap
  bg->outlineColor = Hex("8A5A14");
  bg->outlineWidth = 4.f;
  bg->shadowColor = Hex("000000", 0.3f);
  bg->shadowOffset = 6.f;
  AddText(content, "Heading", Vec2(0.f, 138.f), "EVIDENCE", 36.f, Hex("8A5A14"));
  AddText(content, "Lead", Vec2(0.f, 96.f), "The culprit has:", 22.f, Hex("545454"));
  for (int i = 0; i < 3; ++i)
    ui->evidenceTxt.push_back(
        AddText(content, "EvidenceTxt" + std::to_string(i), Vec2(0.f, 50.f - 42.f * i), "", 30.f, Hex("2E2A36")));
  AddButton(content, "ExitEvidence", Vec2(0.f, -122.f), Vec2(210.f, 64.f), "exitEvidence", "GOT IT", "3A7BD5",
            30.f);
  ui->evidence = panel;
}

void BuildTutorial(Object* popups, Core* core) {
  Object* panel = Node(popups, "Tutorial");
  panel->AddComponent<TutorialPopup>();
  eng::Image* bg = AddImage(panel, Vec2(330.f, 300.f), Hex("FFFFFF"), eng::Shape::RoundRect, 24.f);
  bg->raycastTarget = true;
  bg->shadowColor = Hex("000000", 0.35f);
  bg->shadowOffset = 6.f;
  AddText(panel, "Heading", Vec2(0.f, 112.f), "HOW TO JUDGE", 32.f, Hex("2E2A36"));
  AddText(panel, "Left", Vec2(0.f, 52.f), "Swipe LEFT: GUILTY", 26.f, Hex("E22337"));
  AddText(panel, "Right", Vec2(0.f, 12.f), "Swipe RIGHT: NOT GUILTY", 26.f, Hex("3E9E14"));
  AddText(panel, "Clue", Vec2(0.f, -32.f), "Check the evidence first!", 20.f, Hex("545454"));
  AddButton(panel, "OkTutorial", Vec2(0.f, -102.f), Vec2(160.f, 60.f), "okTutorial", "OK", "FFBD00", 32.f);
  panel->SetActive(false);
  core->tutorialPopup = panel;
}

DayEntry* BuildResultRow(Object* rows, int i) {
  constexpr float kRowUnitPx = 1200.f * 0.24f;  // row units at the resting scale
  Object* row = Node(rows, "Day" + std::to_string(i + 1), Vec3(0.f, (2.5f - i) * 80.f / 1200.f, 0.f), 0.f);
  auto* entry = row->AddComponent<DayEntry>();
  Object* content = PixelContent(row, kRowUnitPx);
  entry->barBkgd = AddImageNode(content, "BarBkgd", Vec2(0.f), Vec2(340.f, 62.f), Hex("898989"), eng::Shape::Pill);
  entry->barBkgdCircle =
      AddImageNode(content, "BarBkgdCircle", Vec2(138.f, 0.f), Vec2(74.f), Hex("898989"), eng::Shape::Circle);
  entry->gradeColor =
      AddImageNode(content, "GradeColor", Vec2(138.f, 0.f), Vec2(56.f), Hex("545454"), eng::Shape::Circle);
  entry->dayTxt = AddText(content, "DayTxt", Vec2(-150.f, 13.f), "", 18.f, Hex("545454"), eng::Align::Left);
  entry->crimeTxt = AddText(content, "CrimeTxt", Vec2(-150.f, -11.f), "", 26.f, Hex("F8F8F8"), eng::Align::Left);
  entry->arrow = AddImageNode(content, "Arrow", Vec2(-182.f, 0.f), Vec2(18.f), Hex("F86B53"), eng::Shape::Circle);
  // The letter sits directly on the row: its X is set in row units.
  Object* letter = Node(row, "GradeTxt", Vec3(0.479f, 0.f, 0.f), 1.f / kRowUnitPx);
  auto* txt = letter->AddComponent<eng::Text>();
  txt->fontSize = 38.f;
  txt->color = Hex("FFFFFF");
  entry->gradeTxt = txt;
  return entry;
}

void BuildResultsScreen(Object* popups, Core* core) {
  Object* screen = Node(popups, "ResultsScreen");
  auto* complete = screen->AddComponent<RoundComplete>();
  AddImage(screen, Vec2(4000.f), Hex("1B1822", 0.7f), eng::Shape::Rect)->raycastTarget = true;
  AddText(screen, "Heading", Vec2(0.f, 262.f), "CASE FILES", 46.f, Hex("FFE962"));
  constexpr float kRowsUnitPx = 1200.f;
  Object* rows = Node(screen, "Rows", Vec3(0.f, 10.f, 0.f), kRowsUnitPx);
  for (int i = 0; i < 6; ++i) complete->dayEntries.push_back(BuildResultRow(rows, i));
  Object* next = Node(rows, "NextBtn", Vec3(0.f, -310.f / kRowsUnitPx, 0.f), 0.3f);
  AddButton(PixelContent(next, kRowsUnitPx * 0.3f), "Button", Vec2(0.f), Vec2(220.f, 76.f), "next", "NEXT DAY",
            "FFBD00", 36.f);
  next->SetActive(false);
  complete->playBtn = next;
  screen->SetActive(false);
  core->complete = complete;
}

void BuildHud(eng::Scene& scene, Core* core) {
  Object* canvas = scene.CreateObject("HUD");
  canvas->AddComponent<eng::Canvas>();
  auto* ui = canvas->AddComponent<MainUI>();
  core->mainUI = ui;

  // Drawing order is hit-test order: the touch layer lies under everything.
  BuildTouchLayer(canvas, core);
  Object* top = AddAnchor(canvas, "Top", Vec2(0.5f, 1.f));
  BuildTitleAndTopBar(top, ui);
  Object* centre = AddAnchor(canvas, "Centre", Vec2(0.5f, 0.5f));
  BuildHints(centre, ui);
  BuildDayCounter(centre, ui);
  BuildSpeechBubble(centre, ui);
  BuildGradeStamp(centre, ui);
  BuildResultOverlay(centre, core);
  Object* bottom = AddAnchor(canvas, "Bottom", Vec2(0.5f, 0.f));
  BuildButtons(bottom, ui);
  BuildEvidencePanel(bottom, ui);
  Object* popups = AddAnchor(canvas, "Popups", Vec2(0.5f, 0.5f));
  BuildTutorial(popups, core);
  BuildResultsScreen(popups, core);
}

}  // namespace

const std::vector<ControllerStates>& CourtroomControllers() { return kControllers; }

bool IsFemaleSuspect(int n) {
  // Matches the case book's clues: e.g. the "Man" of the bank robbery and the
  // "Pink Dress" of the murder.
  switch (n) {
    case 2: case 5: case 7: case 10: case 11: case 12: case 15: case 18:
    case 20: case 21: case 22: case 26: case 28: case 29: case 30:
      return true;
    default:
      return false;
  }
}

void BuildCourtroomScene(eng::App& app) {
  eng::Context& ctx = app.ctx();
  eng::Scene& scene = ctx.scene;
  eng::Resources& res = ctx.resources;
  RegisterControllers(res);
  RegisterSuspectTemplates(res);
  RegisterFaceTemplate(res);
  RegisterHairTemplate(res);

  // The controller first, so its start-up (tween pool, save record) runs
  // before any other component starts.
  Object* controller = scene.CreateObject("GameController");
  auto* core = controller->AddComponent<Core>();

  Object* courtroom = scene.CreateObject("Courtroom");
  auto* world = courtroom->AddComponent<World>();
  core->world = world;
  BuildRoom(courtroom);
  BuildMovers(courtroom, world);
  BuildOfficer(courtroom, world);
  Object* gallery = Node(courtroom, "Gallery");
  auto* crowd = gallery->AddComponent<CrowdController>();
  BuildGallery(crowd);
  core->crowd = crowd;

  eng::Camera* camera = BuildCameraRig(scene, world);
  auto* shake = camera->object()->AddComponent<CamShakeSimple>();
  core->camShake = shake;
  core->mainCamera = camera;
  ctx.mainCamera = camera->object();
  BuildLight(scene);

  BuildHud(scene, core);
  app.SetScreenSize(app.screenSize());
}
