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

  // Line-up and hearing. Each is a step of a timed sequence (the outline is at
  // the top of world.cpp): it starts tweens and schedules the next step, and
  // is safe from any callback.
  void MoveCamera(const char* _target, float _spd);  // "intro" or "main" over _spd s; else nothing
  void MakeLine();      // today's suspects at the entrance, then EnterLine; a bad case logs and builds none
  void EnterLine();     // the line-up walk; FaceJudge follows
  void NextPerson();    // the rest of the line steps up; FaceJudge follows
  void FaceJudge();     // opens the hearing of suspect PersonCounter (none there: logs, stays closed)
  void UpdateDots();    // the progress dots show PersonCounter + 1 hearings
  void DelayedShowTutorial();  // the first run's lesson (once)
  void EnterPolice();   // the officer walks in; his footsteps die with his tweens
  void EndMoveIn();
  void ClearPeople();   // destroys today's suspects (gone at the end of the frame)
  void EnterPerson();   // brings suspect PersonCounter in alone, replacing the one there (none: logs)
  // Verdicts and sentencing. Guilty and NotGuilty take effect once per hearing
  // (hearingOpen); any other call logs and changes nothing. Safe from input
  // and from delayed calls.
  void Guilty();
  void NotGuilty();
  bool CheckResult(bool _guilty);  // records the hearing's result for the dots and the grade; true when right
  void SendGuiltyRings();
  void MoveInPolice();  // the arrest takes over from wherever the officer is
  void TakeAwayPerson();
  void ExitPolice();
  void TurnOffPolice();
  void ExitPerson(bool isCorrect, bool isFemale);
  void WalkOff();
  void CheckNext();     // the next hearing, or after the last the day's end (Core::OpenRoundComplete)
  void SlamNext();      // the gavel strike between hearings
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
  // The head both verdicts share: closes the hearing, grades it (*correct)
  // and buzzes. False (and a log line) when no hearing is open.
  bool BeginVerdict(bool _guilty, bool* correct);
  Person* PersonAt(int index) const;
  Person* ActivePersonComponent() const;
  bool BuildSuspect(const std::string& path, eng::Object* mover, float yaw, Person** out);
};
