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

// The courtroom's sequences, in seconds from the call that starts each. The
// constants below are the one source of these numbers; the static_asserts
// after them pin the sums this outline states. (n s) is a move of n seconds.
//
// Line-up (MakeLine -> EnterLine) of n suspects, suspect i from 0.2 i:
//   +0    step aside into the queue (0.6 s)  +0.6  turn (0.3 s), walk up (0.6 s)
//   +1.2  StartIdle
//   the officer walks in at 0.8 (0.75 s, footsteps at +0.05, +0.3, +0.55)
//   FaceJudge at 0.2 n + 0.8
// Next suspect (NextPerson), the n left, suspect i from 0.2 i:
//   +0    step up (0.4 s)                    +0.4  StartIdle
//   the officer (when he left) at 0.4;  FaceJudge at 0.2 n + 0.4
// Hearing (FaceJudge): angry idle, buttons in;  +0.5 the lesson, first run only
// Guilty, from the verdict:
//   +0     point (0.5 s), gasp, "Guilty!" (closes at +1), arrest step (0.35 s)
//   +0.75  the officer stands and leads the suspect away (1 s)
//   +1     hand back (0.5 s), dots; the "wrong" overlay when it was wrong
//   +1.75  officer off, CheckNext
// Not guilty, from the verdict:
//   +0     thumbs up (0.5 s), a cheer when right, "OK!" (closes at +1), exit act
//   +1     hand back (0.5 s), dots, the "wrong" overlay; WalkOff (1 s)
//   +1.6   CheckNext
// CheckNext, from its call (a Guilty verdict's +1.75):
//   +0     gavel off the bench (0.2 s), the strike: hand up (0.3 s)
//   +0.3   swing down (0.3 s)   +0.4   "Next!" (closes at +1.4)
//   +0.5   NextPerson           +0.6   impact: knock, buzz, burst
//   +0.605 swing back (0.3 s)   +0.9   hand down (0.3 s)
//   +1.3   gavel back on the bench (0.2 s)

// Camera views: the mover's local X and the camera's world pitch (degrees).
constexpr float kIntroX = -9.79f, kIntroPitch = 7.101f;
constexpr float kMainX = 0.71f, kMainPitch = 26.283f;

// Every act and walk plays at twice its clip's speed.
constexpr float kActPlaySpeed = 2.f;

// The line: every mover starts at the entrance; the queue extends toward -X.
const Vec3 kEntrance{-8.88f, -1.45f, -5.38f};
constexpr float kStagger[3] = {-0.45f, 0.f, 0.45f};
constexpr float kFirstGap = 2.56f;  // behind the suspect before the bench
constexpr float kQueueGap = 1.12f;  // between the waiting suspects
constexpr float kSuspectScale = 2.f;
constexpr float kSuspectYaw = 91.f;        // local yaw inside the mover (line-up)
constexpr float kSingleSuspectYaw = 91.591f;  // EnterPerson

// Line-up and next-suspect timings (seconds).
constexpr float kLineStaggerSeconds = 0.2f;  // between one suspect's start and the next's
constexpr float kLineStepAsideSeconds = 0.6f;
constexpr float kLineTurnSeconds = 0.3f;
constexpr float kLineWalkUpSeconds = 0.6f;
constexpr float kLineIdleAt = kLineStepAsideSeconds + kLineWalkUpSeconds;
constexpr float kLineFaceJudgeAfter = 0.8f;  // after 0.2 s for each suspect
constexpr float kLinePoliceAt = 0.8f;
constexpr float kStepUpSeconds = 0.4f;
constexpr float kStepUpFaceJudgeAfter = 0.4f;  // after 0.2 s for each suspect
constexpr float kStepUpPoliceAt = 0.4f;
constexpr float kSingleEntrySeconds = 0.75f;  // EnterPerson's walk in
constexpr float kSingleFaceJudgeAt = 0.8f;
constexpr float kSinglePoliceAt = 0.4f;
constexpr float kTutorialAt = 0.5f;  // after FaceJudge

// The officer.
const Vec3 kPoliceStart{-2.39f, -1.57f, -3.61f};
const Vec3 kPoliceStartEuler{0.f, 4.516f, 0.f};
const Vec3 kPoliceStand{-2.11f, -1.57f, -1.36f};
const Vec3 kPoliceStandEuler{0.f, 66.749f, 0.f};
const Vec3 kPoliceArrest{-0.97f, -1.57f, -0.8f};
const Vec3 kPoliceArrestEuler{0.f, 84.739f, 0.f};
const Vec3 kPoliceExit{0.75f, -1.57f, -2.89f};
constexpr float kPoliceWalkInSeconds = 0.75f;
constexpr float kPoliceStepSeconds[] = {0.05f, 0.3f, 0.55f};  // into his walk-in
constexpr float kArrestStepSeconds = 0.35f;
// He stands at the arrest, and in the same frame (scheduled after) leads the
// suspect away: "walkToStand" comes before "walkOut".
constexpr float kArrestStandAt = 0.75f;
constexpr float kTakeAwayAt = 0.75f;
constexpr float kLeadAwaySeconds = 1.f;  // his walk out and the suspect's, to CheckNext

// Where suspects leave to.
const Vec3 kLedAway{1.67f, -1.45f, -2.21f};
const Vec3 kWalksOff{1.77f, -1.45f, 5.f};
const Vec3 kSingleEntry{0.09f, -1.45f, -3.96f};
constexpr float kExitActSeconds = 1.f;  // cheer or laugh at the bench before walking off
constexpr float kWalkOffSeconds = 1.f;
constexpr float kWalkOffCheckNextAt = 0.6f;  // while still walking

// The verdict itself.
constexpr float kGestureSeconds = 0.5f;     // the hand out, and back
constexpr float kGestureReturnAt = 1.f;
constexpr float kVerdictSpeechSeconds = 1.f;  // the bubble's open time
constexpr float kVerdictResultAt = 1.f;     // dots and the "wrong" overlay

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

// The strike, from CheckNext.
constexpr float kNextPersonAt = 0.5f;
constexpr float kStrikeLegSeconds = 0.3f;  // each move and swing of the hand
constexpr float kStrikeSwingAt = 0.3f;
constexpr float kStrikeImpactAt = 0.6f;
constexpr float kStrikeSwingBackAt = 0.605f;  // just after the impact
constexpr float kStrikeLowerAt = 0.9f;
constexpr float kGavelBackAt = 1.3f;
constexpr float kGavelMoveSeconds = 0.2f;
constexpr float kNextSpeechAt = 0.4f;
constexpr float kNextSpeechSeconds = 1.f;

constexpr bool Near(float a, float b) { return a - b < 1e-4f && b - a < 1e-4f; }
static_assert(Near(kLineIdleAt, 1.2f), "line-up: StartIdle at +1.2");
static_assert(Near(kTakeAwayAt + kLeadAwaySeconds, 1.75f), "Guilty: CheckNext at +1.75");
static_assert(Near(kTakeAwayAt + kLeadAwaySeconds + kStrikeImpactAt, 2.35f), "Guilty: the strike at +2.35");
static_assert(Near(kExitActSeconds + kWalkOffCheckNextAt, 1.6f), "Not guilty: CheckNext at +1.6");
static_assert(Near(kArrestStandAt, kTakeAwayAt), "he stands in the frame he leads the suspect away");
static_assert(kStrikeSwingAt + kStrikeLegSeconds <= kStrikeImpactAt + 1e-4f, "the swing lands by the impact");

eng::Animator* AnimOf(eng::Object* o) { return o ? o->GetComponent<eng::Animator>() : nullptr; }

void PlayAt(eng::Animator* a, const char* state, float speed) {
  if (!a) return;
  a->Play(state);
  a->speed = speed;
}

void Play(eng::Object* o, const char* state) {
  if (eng::Animator* a = AnimOf(o)) a->Play(state);
}

// The judge's hand: out to the pose, held, and back to rest.
void Gesture(eng::Object* hand, const char* state, const Vec3& rest, const Vec3& pose) {
  Play(hand, state);
  hand->transform.SetEulerAngles(rest);
  Tween::Rotate(hand, pose, kGestureSeconds).SetEase(Ease::OutBack);
  Tween::Rotate(hand, rest, kGestureSeconds).SetEase(Ease::InBack).SetDelay(kGestureReturnAt);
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
    PlayAt(AnimOf(p->object()), "walk", kActPlaySpeed);
    mover->transform.SetWorldYaw(-90.f);
    Tween::MoveLocalZ(mover, i == 0 ? 0.f : kStagger[k], kLineStepAsideSeconds).SetDelay(t);
    Tween::RotateY(mover, 0.f, kLineTurnSeconds).SetDelay(t + kLineStepAsideSeconds);
    Tween::RotateY(p->object(), kSuspectYaw, kLineTurnSeconds).SetDelay(t + kLineStepAsideSeconds);
    Tween::MoveLocalX(mover, x, kLineWalkUpSeconds).SetDelay(t + kLineStepAsideSeconds);
    p->Invoke("StartIdle", t + kLineIdleAt);
    if (i == 0) {
      x -= kFirstGap;
    } else {
      k = (k + 1) % 3;
      x -= kQueueGap;
    }
    t += kLineStaggerSeconds;
  }
  Invoke("FaceJudge", t + kLineFaceJudgeAfter);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", kLinePoliceAt);
  }
}

void World::NextPerson() {
  float x = 0.f, t = 0.f;
  for (int i = PersonCounter; i < static_cast<int>(peopleMovers.size()); ++i) {
    eng::Object* mover = peopleMovers[i];
    Person* p = PersonAt(i);
    if (!p) continue;
    PlayAt(AnimOf(p->object()), "walk", kActPlaySpeed);
    if (i == PersonCounter) Tween::MoveLocalZ(mover, 0.f, kStepUpSeconds).SetDelay(t);
    Tween::MoveLocalX(mover, x, kStepUpSeconds).SetDelay(t);
    Tween::MoveLocalY(p->object(), 0.f, kStepUpSeconds).SetDelay(t);
    p->Invoke("StartIdle", t + kStepUpSeconds);
    t += kLineStaggerSeconds;
    x -= i == PersonCounter ? kFirstGap : kQueueGap;
  }
  Invoke("FaceJudge", t + kStepUpFaceJudgeAfter);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", kStepUpPoliceAt);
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
  PlayAt(activePerson.Get(), "angry", eng::Rng().Range(Person::kIdleMinSpeed, Person::kIdleMaxSpeed));
  if (PersonCounter == 0) ui->EnterLevelBar();
  ui->EnterGuiltyBtns();
  // Once per run: firstTutorial is cleared only when the lesson shows, so a
  // verdict that beats it (and cancels it) leaves it for the next hearing.
  if (core->firstTutorial) Invoke("DelayedShowTutorial", kTutorialAt);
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
  Tween::MoveLocal(policeMan, kPoliceStand, kPoliceWalkInSeconds);
  Tween::RotateLocal(policeMan, kPoliceStandEuler, kPoliceWalkInSeconds);
  // His steps ride on 0 s tweens of his own, so an arrest that cancels his
  // walk-in silences the rest of them too.
  for (float at : kPoliceStepSeconds)
    Tween::Value(policeMan, 0.f, 1.f, 0.f, [](float) { Util::PlaySound(eng::Sound::Footstep); }).SetDelay(at);
  Invoke("EndMoveIn", kPoliceWalkInSeconds);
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
  PlayAt(activePerson.Get(), "walk", kActPlaySpeed);
  personMover->transform.SetWorldYaw(-90.f);
  Tween::Cancel(personMover);
  personMover->transform.localPosition = kSingleEntry;
  Tween::MoveLocalZ(personMover, 0.f, kSingleEntrySeconds);
  AttachFaceAndHair(p->head, p->isFemale, &p->face, &p->hair);
  Invoke("FaceJudge", kSingleFaceJudgeAt);
  if (policeDidExit) {
    policeDidExit = false;
    Invoke("EnterPolice", kSinglePoliceAt);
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
    gv::core->resultOverlay->Invoke("ShowResult", kVerdictResultAt);
    result = false;
  }
  std::vector<int32_t>& counter = gv::core->mainUI->correctCounter;
  if (PersonCounter < static_cast<int>(counter.size())) counter[PersonCounter] = result ? 1 : 0;
  Invoke("UpdateDots", kVerdictResultAt);
  return result;
}

bool World::BeginVerdict(bool _guilty, bool* correct) {
  if (!hearingOpen) {
    eng::LogL("World: no hearing is open; the ", _guilty ? "Guilty" : "Not Guilty", " verdict is ignored");
    return false;
  }
  hearingOpen = false;
  gv::core->mainUI->guiltyTips->SetActive(false);
  gv::core->touchLayer->object()->SetActive(false);
  CancelInvoke("DelayedShowTutorial");
  *correct = CheckResult(_guilty);
  Util::Vibrate(HapticKind::MediumImpact);
  return true;
}

void World::Guilty() {
  bool correct = false;
  if (!BeginVerdict(true, &correct)) return;
  MainUI* ui = gv::core->mainUI;
  eng::LogLine("GUILTY!");
  eng::LogLine("Should do it");
  Gesture(handLeft, "Point", kLeftRest, kLeftPoint);
  Util::PlaySound(eng::Sound::Gasp);
  ui->ExitGuiltyBtns();
  SendGuiltyRings();
  ui->OpenSpeech("Guilty!", "FF7462", 0.f, kVerdictSpeechSeconds);
  ui->CloseEvidence();
  if (Person* p = ActivePersonComponent(); p && p->face) p->face->SetFace(correct ? "angry" : "sad", p->isFemale);
}

void World::SendGuiltyRings() {
  policeDidExit = true;
  MoveInPolice();
  PlayAt(activePerson.Get(), "angry_idle", kActPlaySpeed);
  Invoke("TakeAwayPerson", kTakeAwayAt);
}

void World::MoveInPolice() {
  // He may still be walking in (a quick verdict): the arrest takes over from
  // wherever he is, and his walk-in's "walkToStand" must not cut in.
  Tween::Cancel(policeMan);
  CancelInvoke("EndMoveIn");
  PlayAt(AnimOf(policeMan), "walkNear", kActPlaySpeed);
  Tween::MoveLocal(policeMan, kPoliceArrest, kArrestStepSeconds);
  Tween::RotateLocal(policeMan, kPoliceArrestEuler, kArrestStepSeconds);
  Invoke("EndMoveIn", kArrestStandAt);
}

void World::TakeAwayPerson() {
  ExitPolice();
  Tween::MoveLocal(personMover, kLedAway, kLeadAwaySeconds).SetEase(Ease::InOutQuad);
  Invoke("TurnOffPolice", kLeadAwaySeconds);
  Invoke("CheckNext", kLeadAwaySeconds);
  PlayAt(activePerson.Get(), "sad_walking", kActPlaySpeed);
}

void World::ExitPolice() {
  PlayAt(AnimOf(policeMan), "walkOut", kActPlaySpeed);
  Tween::MoveLocal(policeMan, kPoliceExit, kLeadAwaySeconds);
}

void World::TurnOffPolice() { policeMan->SetActive(false); }

void World::NotGuilty() {
  bool correct = false;
  if (!BeginVerdict(false, &correct)) return;
  MainUI* ui = gv::core->mainUI;
  if (correct) Util::PlaySound(eng::Sound::Cheer);
  Gesture(handRight, "ThumbUp", kRightRest, kRightThumbsUp);
  ui->ExitGuiltyBtns();
  ui->OpenSpeech("OK!", "B7FF61", 0.f, kVerdictSpeechSeconds);
  ui->CloseEvidence();
  Person* p = ActivePersonComponent();
  if (p && p->face) p->face->SetFace(correct ? "happy" : "happyGuilty", p->isFemale);
  ExitPerson(correct, p ? p->isFemale : false);
}

void World::ExitPerson(bool isCorrect, bool isFemale) {
  const char* state = !isCorrect ? "laugh_exit" : isFemale ? "happy_exit_girl" : "happy_exit";
  PlayAt(activePerson.Get(), state, kActPlaySpeed);
  Invoke("WalkOff", kExitActSeconds);
}

void World::WalkOff() {
  Tween::MoveLocal(personMover, kWalksOff, kWalkOffSeconds);
  PlayAt(activePerson.Get(), "walk", kActPlaySpeed);
  Invoke("CheckNext", kWalkOffCheckNextAt);
}

void World::CheckNext() {
  ++PersonCounter;
  if (PersonCounter < LevelDetails::kSuspectsPerDay) {
    ToggleGavel(false);
    Invoke("NextPerson", kNextPersonAt);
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
  Tween::MoveLocal(handGavel, kGavelHandRaisedPos, kStrikeLegSeconds).SetEase(Ease::OutQuad);
  Tween::MoveLocal(handGavel, kGavelHandRestPos, kStrikeLegSeconds).SetEase(Ease::InQuad).SetDelay(kStrikeLowerAt);
  handGavel->transform.SetEulerAngles(kGavelHandRestRot);
  Tween::Rotate(handGavel, kGavelHandStrikeRot, kStrikeLegSeconds).SetEase(Ease::InQuad).SetDelay(kStrikeSwingAt);
  Tween::Rotate(handGavel, kGavelHandRestRot, kStrikeLegSeconds).SetEase(Ease::OutQuad).SetDelay(kStrikeSwingBackAt);
  Invoke("SlamParticle", kStrikeImpactAt);
  Invoke("ShowGavel", kGavelBackAt);
  gv::core->mainUI->OpenSpeech("Next!", "FFE962", kNextSpeechAt, kNextSpeechSeconds);
}

void World::SlamParticle() {
  Util::Vibrate(HapticKind::MediumImpact);
  Util::PlaySound(eng::Sound::GavelKnock);
  if (gavelExplode) gavelExplode->Play();
}

void World::ToggleGavel(bool _show) { Tween::MoveLocal(gavel, _show ? kGavelOnBench : kGavelPutAway, kGavelMoveSeconds); }

void World::ShowGavel() { ToggleGavel(true); }
