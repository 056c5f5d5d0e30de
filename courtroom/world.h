// World: the courtroom controller. It builds each day's line of five
// suspects, walks them in, brings one at a time before the bench and opens
// the hearing; takes the verdict, acts it out (gestures, speech, faces, the
// officer's arrest or the suspect's exit), strikes the gavel and calls the
// next suspect, and after the fifth verdict hands the day to Core for
// grading. It also moves the camera between the title and bench views.
//
// Sequencing is by named delayed calls on this component (and StartIdle on
// the suspects); motion is by tweens. Main thread only. The scene sets the
// bindings; the rest is run-time state.
#pragma once
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render_data.h"

class Person;

class World : public eng::Component {
 public:
  // Scene bindings.
  eng::Object* cameraMover = nullptr;
  eng::Object* handRight = nullptr;  // each hand carries an Animator
  eng::Object* handLeft = nullptr;
  eng::Object* handGavel = nullptr;
  eng::Object* gavel = nullptr;
  eng::ParticleBurst* gavelExplode = nullptr;
  std::vector<eng::Object*> peopleMovers;  // five, in suspect order
  eng::Object* policeMan = nullptr;        // carries an Animator

  // Run-time state.
  std::vector<eng::Ref<Person>> people;  // today's suspects, by hearing order
  int PersonCounter = 0;
  eng::Ref<eng::Animator> activePerson;
  eng::Object* personMover = nullptr;
  bool firstEvidenceOpen = true;
  bool policeDidExit = true;
  // True from FaceJudge until the verdict: exactly one verdict per hearing,
  // whatever input reaches Guilty or NotGuilty.
  bool hearingOpen = false;

  // Line-up and hearing.
  void MoveCamera(const char* _target, float _spd);  // "intro" or "main"; else nothing
  void MakeLine();
  void EnterLine();
  void NextPerson();
  void FaceJudge();
  void UpdateDots();
  void DelayedShowTutorial();
  void EnterPolice();
  void EndMoveIn();
  void ClearPeople();
  void EnterPerson();

  // Verdicts and sentencing.
  void Guilty();
  void NotGuilty();
  bool CheckResult(bool _guilty);
  void SendGuiltyRings();
  void MoveInPolice();
  void TakeAwayPerson();
  void ExitPolice();
  void TurnOffPolice();
  void ExitPerson(bool isCorrect, bool isFemale);
  void WalkOff();
  void CheckNext();
  void SlamNext();
  void SlamParticle();
  void ToggleGavel(bool _show);
  void ShowGavel();

  ENG_INVOKABLE(World, ENG_METHOD(World, MakeLine), ENG_METHOD(World, EnterLine),
                ENG_METHOD(World, NextPerson), ENG_METHOD(World, FaceJudge), ENG_METHOD(World, UpdateDots),
                ENG_METHOD(World, DelayedShowTutorial), ENG_METHOD(World, EnterPolice),
                ENG_METHOD(World, EndMoveIn), ENG_METHOD(World, ClearPeople), ENG_METHOD(World, EnterPerson),
                ENG_METHOD(World, Guilty), ENG_METHOD(World, NotGuilty), ENG_METHOD(World, SendGuiltyRings),
                ENG_METHOD(World, MoveInPolice), ENG_METHOD(World, TakeAwayPerson),
                ENG_METHOD(World, ExitPolice), ENG_METHOD(World, TurnOffPolice), ENG_METHOD(World, WalkOff),
                ENG_METHOD(World, CheckNext), ENG_METHOD(World, SlamNext), ENG_METHOD(World, SlamParticle),
                ENG_METHOD(World, ShowGavel))

 private:
  // Step one of both verdicts; false (and a log line) when no hearing is open.
  bool CloseHearing(const char* verdict);
  Person* PersonAt(int index) const;
  Person* ActivePersonComponent() const;
  bool BuildSuspect(const std::string& path, eng::Object* mover, float yaw, Person** out);
};
