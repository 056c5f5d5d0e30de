#include "courtroom/world.h"

#include <cstring>

#include "cases/level_details.h"
#include "characters/character_parts.h"
#include "characters/face.h"
#include "characters/person.h"
#include "engine/context.h"
#include "engine/tween.h"
#include "game/core.h"
#include "game/globals.h"
#include "game/touch_layer.h"
#include "game/util.h"
#include "ui/main_ui.h"
#include "ui/result_overlay.h"

using eng::Ease;
using eng::Tween;
using eng::Vec3;

namespace {

// Camera views: the mover's local X and the camera's world pitch (degrees).
constexpr float kIntroX = -9.79f, kIntroPitch = 7.101f;
constexpr float kMainX = 0.71f, kMainPitch = 26.283f;

// The line: every mover starts at the entrance; the queue extends toward -X.
const Vec3 kEntrance{-8.88f, -1.45f, -5.38f};
constexpr float kStagger[3] = {-0.45f, 0.f, 0.45f};
constexpr float kFirstGap = 2.56f;  // behind the suspect before the bench
constexpr float kQueueGap = 1.12f;  // between the waiting suspects
constexpr float kSuspectScale = 2.f;
constexpr float kSuspectYaw = 91.f;        // local yaw inside the mover (line-up)
constexpr float kSingleSuspectYaw = 91.591f;  // EnterPerson
constexpr int kSuspectsPerDay = 5;

// The officer.
const Vec3 kPoliceStart{-2.39f, -1.57f, -3.61f};
const Vec3 kPoliceStartEuler{0.f, 4.516f, 0.f};
const Vec3 kPoliceStand{-2.11f, -1.57f, -1.36f};
const Vec3 kPoliceStandEuler{0.f, 66.749f, 0.f};
const Vec3 kPoliceArrest{-0.97f, -1.57f, -0.8f};
const Vec3 kPoliceArrestEuler{0.f, 84.739f, 0.f};
const Vec3 kPoliceExit{0.75f, -1.57f, -2.89f};
constexpr float kPoliceStepSeconds[] = {0.05f, 0.3f, 0.55f};  // into his 0.75 s walk-in

// Where suspects leave to.
const Vec3 kLedAway{1.67f, -1.45f, -2.21f};
const Vec3 kWalksOff{1.77f, -1.45f, 5.f};
const Vec3 kSingleEntry{0.09f, -1.45f, -3.96f};

// Hands and gavel (world Euler angles; positions in the parent's frame).
const Vec3 kLeftRest{21.183f, -58.114f, -245.5f};
const Vec3 kLeftPoint{61.518f, -16.858f, -215.822f};
const Vec3 kRightRest{-23.797f, 57.975f, -258.789f};
const Vec3 kRightThumbsUp{-79.614f, -17.971f, -189.329f};
const Vec3 kGavelHandRestPos{3.501f, 1.292f, 1.317f};
const Vec3 kGavelHandRestRot{-76.223f, -184.188f, -61.739f};
const Vec3 kGavelHandRaisedPos{2.946f, 1.067f, 0.551f};
const Vec3 kGavelHandStrikeRot{-16.875f, -158.592f, -83.233f};
const Vec3 kGavelOnBench{0.75f, 0.874f, -0.08f};
const Vec3 kGavelPutAway{1.316f, 0.057f, 0.095f};

eng::Animator* AnimOf(eng::Object* o) { return o ? o->GetComponent<eng::Animator>() : nullptr; }

void PlayAt(eng::Animator* a, const char* state, float speed) {
  if (!a) return;
  a->Play(state);
  a->speed = speed;
}

void Play(eng::Object* o, const char* state) {
  if (eng::Animator* a = AnimOf(o)) a->Play(state);
}

}  // namespace

Person* World::PersonAt(int index) const {
  if (index < 0 || index >= static_cast<int>(people.size())) return nullptr;
  return people[index].Get();
}

Person* World::ActivePersonComponent() const {
  eng::Animator* a = activePerson.Get();
  return a ? a->object()->GetComponent<Person>() : nullptr;
}

// ---- Camera ------------------------------------------------------------------

void World::MoveCamera(const char* _target, float _spd) {
  if (!_target) return;
  float x, pitch;
  if (std::strcmp(_target, "intro") == 0) {
    x = kIntroX;
    pitch = kIntroPitch;
  } else if (std::strcmp(_target, "main") == 0) {
    x = kMainX;
    pitch = kMainPitch;
  } else {
    return;
  }
  Tween::MoveLocalX(cameraMover, x, _spd).SetEase(Ease::InOutQuad);
  if (gv::core->mainCamera) Tween::RotateX(gv::core->mainCamera->object(), pitch, _spd).SetEase(Ease::InOutQuad);
}

// ---- Line-up -----------------------------------------------------------------

bool World::BuildSuspect(const std::string& path, eng::Object* mover, float yaw, Person** out) {
  eng::Resources& res = eng::Ctx().resources;
  eng::Object* obj = res.Instantiate(path);
  Person* p = obj ? obj->GetComponent<Person>() : nullptr;
  eng::Animator* anim = obj ? obj->GetComponent<eng::Animator>() : nullptr;
  if (!p || !anim) {
    eng::LogL("World: suspect template '", path, "' must carry Person and Animator");
    eng::Destroy(obj);
    return false;
  }
  obj->SetParent(mover);
  obj->transform.localScale = Vec3(kSuspectScale);
  obj->transform.localEulerAngles = Vec3(0.f, yaw, 0.f);
  obj->transform.localPosition = Vec3(0.f);
  obj->SetActive(true);
  anim->SetController(res.Controller("main_person_walker"));
  *out = p;
  return true;
}

void World::MakeLine() {
  const LevelDetail& level = LevelDetails::GetLevelDetail();
  people.clear();
  if (peopleMovers.size() != level.people.size()) {
    eng::LogL("World: ", peopleMovers.size(), " people movers for ", level.people.size(),
              " suspects; the line cannot be built");
    return;
  }
  for (size_t i = 0; i < level.people.size(); ++i) {
    eng::Object* mover = peopleMovers[i];
    Person* p = nullptr;
    if (!BuildSuspect(level.people[i].path, mover, kSuspectYaw, &p)) {
      ClearPeople();
      people.clear();
      return;
    }
    people.push_back(p);
    mover->transform.localPosition = kEntrance;
    AttachFaceAndHair(p->head, p->isFemale, &p->face, &p->hair);
  }
  EnterLine();
}

void World::EnterLine() {
  int k = 0;
  float x = 0.f, t = 0.f;
  for (size_t i = 0; i < peopleMovers.size(); ++i) {
    eng::Object* mover = peopleMovers[i];
    Person* p = PersonAt(static_cast<int>(i));
    if (!p) continue;
    mover->SetActive(true);
    PlayAt(AnimOf(p->object()), "walk", 2.f);
    mover->transform.SetWorldYaw(-90.f);
    Tween::MoveLocalZ(mover, i == 0 ? 0.f : kStagger[k], 0.6f).SetDelay(t);
    Tween::RotateY(mover, 0.f, 0.3f).SetDelay(t + 0.6f);
    Tween::RotateY(p->object(), kSuspectYaw, 0.3f).SetDelay(t + 0.6f);
    Tween::MoveLocalX(mover, x, 0.6f).SetDelay(t + 0.6f);
    p->Invoke("StartIdle", t + 1.2f);
    if (i == 0) {
      x -= kFirstGap;
    } else {
      k = (k + 1) % 3;
      x -= kQueueGap;
    }
    t += 0.2f;
  }
  Invoke("FaceJudge", t + 0.8f);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", 0.8f);
  }
}

void World::NextPerson() {
  float x = 0.f, t = 0.f;
  for (int i = PersonCounter; i < static_cast<int>(peopleMovers.size()); ++i) {
    eng::Object* mover = peopleMovers[i];
    Person* p = PersonAt(i);
    if (!p) continue;
    PlayAt(AnimOf(p->object()), "walk", 2.f);
    if (i == PersonCounter) Tween::MoveLocalZ(mover, 0.f, 0.4f).SetDelay(t);
    Tween::MoveLocalX(mover, x, 0.4f).SetDelay(t);
    Tween::MoveLocalY(p->object(), 0.f, 0.4f).SetDelay(t);
    p->Invoke("StartIdle", t + 0.4f);
    t += 0.2f;
    x -= i == PersonCounter ? kFirstGap : kQueueGap;
  }
  Invoke("FaceJudge", t + 0.4f);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", 0.4f);
  }
}

void World::FaceJudge() {
  Person* p = PersonAt(PersonCounter);
  if (!p || PersonCounter >= static_cast<int>(peopleMovers.size())) {
    eng::LogL("World: no suspect ", PersonCounter, " to bring before the judge");
    return;
  }
  Core* core = gv::core;
  MainUI* ui = core->mainUI;
  activePerson = AnimOf(p->object());
  personMover = peopleMovers[PersonCounter];
  ui->guiltyTips->SetActive(true);
  core->touchLayer->object()->SetActive(true);
  hearingOpen = true;
  UpdateDots();
  PlayAt(activePerson.Get(), "angry", eng::Rng().Range(1.f, 2.f));
  if (PersonCounter == 0) ui->EnterLevelBar();
  ui->EnterGuiltyBtns();
  // Once per run: firstTutorial is cleared only when the lesson shows, so a
  // verdict that beats it (and cancels it) leaves it for the next hearing.
  if (core->firstTutorial) Invoke("DelayedShowTutorial", 0.5f);
}

void World::UpdateDots() { gv::core->mainUI->SetDots(PersonCounter + 1); }

void World::DelayedShowTutorial() {
  gv::core->firstTutorial = false;
  gv::core->tutorialPopup->SetActive(true);
  gv::core->mainUI->guiltyTips->SetActive(false);
}

void World::EnterPolice() {
  policeMan->SetActive(true);
  Play(policeMan, "walkNear");
  policeMan->transform.localEulerAngles = kPoliceStartEuler;
  policeMan->transform.localPosition = kPoliceStart;
  Tween::MoveLocal(policeMan, kPoliceStand, 0.75f);
  Tween::RotateLocal(policeMan, kPoliceStandEuler, 0.75f);
  // His steps ride on 0 s tweens of his own, so an arrest that cancels his
  // walk-in silences the rest of them too.
  for (float at : kPoliceStepSeconds)
    Tween::Value(policeMan, 0.f, 1.f, 0.f, [](float) { Util::PlaySound(eng::Sound::Footstep); }).SetDelay(at);
  Invoke("EndMoveIn", 0.75f);
}

void World::EndMoveIn() { Play(policeMan, "walkToStand"); }

void World::ClearPeople() {
  for (auto& ref : people)
    if (Person* p = ref.Get()) eng::Destroy(p->object());
}

void World::EnterPerson() {
  if (eng::Animator* old = activePerson.Get()) eng::Destroy(old->object());
  const LevelDetail& level = LevelDetails::GetLevelDetail();
  if (!personMover || PersonCounter < 0 || PersonCounter >= static_cast<int>(level.people.size())) {
    eng::LogL("World: no suspect ", PersonCounter, " to bring in");
    return;
  }
  personMover->SetActive(true);
  Person* p = nullptr;
  if (!BuildSuspect(level.people[PersonCounter].path, personMover, kSingleSuspectYaw, &p)) return;
  activePerson = AnimOf(p->object());
  PlayAt(activePerson.Get(), "walk", 2.f);
  personMover->transform.SetWorldYaw(-90.f);
  Tween::Cancel(personMover);
  personMover->transform.localPosition = kSingleEntry;
  Tween::MoveLocalZ(personMover, 0.f, 0.75f);
  AttachFaceAndHair(p->head, p->isFemale, &p->face, &p->hair);
  Invoke("FaceJudge", 0.8f);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", 0.4f);
  }
}

// ---- Verdicts ------------------------------------------------------------------

bool World::CheckResult(bool _guilty) {
  const LevelDetail& level = LevelDetails::GetLevelDetail();
  const bool isGuilty = level.people[PersonCounter].isGuilty;
  eng::LogL("== CHECK RESULT ", _guilty ? "True" : "False", "  ", isGuilty ? "True" : "False");
  bool result = true;
  if (_guilty != isGuilty) {
    Util::Vibrate(HapticKind::Warning);
    eng::LogLine("SHOULD SHOW OVERLAY...");
    gv::core->resultOverlay->Invoke("ShowResult", 1.f);
    result = false;
  }
  std::vector<int32_t>& counter = gv::core->mainUI->correctCounter;
  if (PersonCounter < static_cast<int>(counter.size())) counter[PersonCounter] = result ? 1 : 0;
  Invoke("UpdateDots", 1.f);
  return result;
}

bool World::CloseHearing(const char* verdict) {
  if (!hearingOpen) {
    eng::LogL("World: no hearing is open; the ", verdict, " verdict is ignored");
    return false;
  }
  hearingOpen = false;
  gv::core->mainUI->guiltyTips->SetActive(false);
  gv::core->touchLayer->object()->SetActive(false);
  CancelInvoke("DelayedShowTutorial");
  return true;
}

void World::Guilty() {
  if (!CloseHearing("Guilty")) return;
  MainUI* ui = gv::core->mainUI;
  const bool correct = CheckResult(true);
  Util::Vibrate(HapticKind::MediumImpact);
  eng::LogLine("GUILTY!");
  Play(handLeft, "Point");
  eng::LogLine("Should do it");
  handLeft->transform.SetEulerAngles(kLeftRest);
  Tween::Rotate(handLeft, kLeftPoint, 0.5f).SetEase(Ease::OutBack);
  Tween::Rotate(handLeft, kLeftRest, 0.5f).SetEase(Ease::InBack).SetDelay(1.f);
  Util::PlaySound(eng::Sound::Gasp);
  ui->ExitGuiltyBtns();
  SendGuiltyRings();
  ui->OpenSpeech("Guilty!", "FF7462", 0.f, 1.f);
  ui->CloseEvidence();
  if (Person* p = ActivePersonComponent(); p && p->face) p->face->SetFace(correct ? "angry" : "sad", p->isFemale);
}

void World::SendGuiltyRings() {
  policeDidExit = true;
  MoveInPolice();
  PlayAt(activePerson.Get(), "angry_idle", 2.f);
  Invoke("TakeAwayPerson", 0.75f);
}

void World::MoveInPolice() {
  // He may still be walking in (a quick verdict): the arrest takes over from
  // wherever he is, and his walk-in's "walkToStand" must not cut in.
  Tween::Cancel(policeMan);
  CancelInvoke("EndMoveIn");
  PlayAt(AnimOf(policeMan), "walkNear", 2.f);
  Tween::MoveLocal(policeMan, kPoliceArrest, 0.35f);
  Tween::RotateLocal(policeMan, kPoliceArrestEuler, 0.35f);
  Invoke("EndMoveIn", 0.75f);
}

void World::TakeAwayPerson() {
  ExitPolice();
  Tween::MoveLocal(personMover, kLedAway, 1.f).SetEase(Ease::InOutQuad);
  Invoke("TurnOffPolice", 1.f);
  Invoke("CheckNext", 1.f);
  PlayAt(activePerson.Get(), "sad_walking", 2.f);
}

void World::ExitPolice() {
  PlayAt(AnimOf(policeMan), "walkOut", 2.f);
  Tween::MoveLocal(policeMan, kPoliceExit, 1.f);
}

void World::TurnOffPolice() { policeMan->SetActive(false); }

void World::NotGuilty() {
  if (!CloseHearing("Not Guilty")) return;
  MainUI* ui = gv::core->mainUI;
  const bool correct = CheckResult(false);
  Util::Vibrate(HapticKind::MediumImpact);
  if (correct) Util::PlaySound(eng::Sound::Cheer);
  Play(handRight, "ThumbUp");
  handRight->transform.SetEulerAngles(kRightRest);
  Tween::Rotate(handRight, kRightThumbsUp, 0.5f).SetEase(Ease::OutBack);
  Tween::Rotate(handRight, kRightRest, 0.5f).SetEase(Ease::InBack).SetDelay(1.f);
  ui->ExitGuiltyBtns();
  ui->OpenSpeech("OK!", "B7FF61", 0.f, 1.f);
  ui->CloseEvidence();
  Person* p = ActivePersonComponent();
  if (p && p->face) p->face->SetFace(correct ? "happy" : "happyGuilty", p->isFemale);
  ExitPerson(correct, p ? p->isFemale : false);
}

void World::ExitPerson(bool isCorrect, bool isFemale) {
  const char* state = !isCorrect ? "laugh_exit" : isFemale ? "happy_exit_girl" : "happy_exit";
  PlayAt(activePerson.Get(), state, 2.f);
  Invoke("WalkOff", 1.f);
}

void World::WalkOff() {
  Tween::MoveLocal(personMover, kWalksOff, 1.f);
  PlayAt(activePerson.Get(), "walk", 2.f);
  Invoke("CheckNext", 0.6f);
}

void World::CheckNext() {
  ++PersonCounter;
  if (PersonCounter < kSuspectsPerDay) {
    ToggleGavel(false);
    Invoke("NextPerson", 0.5f);
    SlamNext();
  } else {
    ClearPeople();
    if (personMover) personMover->SetActive(false);
    gv::core->OpenRoundComplete();
  }
}

void World::SlamNext() {
  Play(handGavel, "GrabStickUp");
  handGavel->transform.localPosition = kGavelHandRestPos;
  Tween::MoveLocal(handGavel, kGavelHandRaisedPos, 0.3f).SetEase(Ease::OutQuad);
  Tween::MoveLocal(handGavel, kGavelHandRestPos, 0.3f).SetEase(Ease::InQuad).SetDelay(0.9f);
  handGavel->transform.SetEulerAngles(kGavelHandRestRot);
  Tween::Rotate(handGavel, kGavelHandStrikeRot, 0.3f).SetEase(Ease::InQuad).SetDelay(0.3f);
  Tween::Rotate(handGavel, kGavelHandRestRot, 0.3f).SetEase(Ease::OutQuad).SetDelay(0.605f);
  Invoke("SlamParticle", 0.6f);
  Invoke("ShowGavel", 1.3f);
  gv::core->mainUI->OpenSpeech("Next!", "FFE962", 0.4f, 1.f);
}

void World::SlamParticle() {
  Util::Vibrate(HapticKind::MediumImpact);
  Util::PlaySound(eng::Sound::GavelKnock);
  if (gavelExplode) gavelExplode->Play();
}

void World::ToggleGavel(bool _show) { Tween::MoveLocal(gavel, _show ? kGavelOnBench : kGavelPutAway, 0.2f); }

void World::ShowGavel() { ToggleGavel(true); }
