// CrowdWalker: one spectator's walk-in. Each walk-in gives the spectator a
// new face and hair, walks it from its door up the aisle to its place with
// timed tweens, and ends standing (FinishWalk, called by name). Its place is
// its world position when it starts; the gallery's parent must have no
// offset, rotation or scale, since the place is used as local X and Z.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

class Face;
class Hair;
namespace eng {
class Object;
}

class CrowdWalker : public eng::Component {
 public:
  bool isLeft = false;  // enters by the left door (local Z -5.43)
  eng::Object* head = nullptr;
  bool isFemale = false;
  Face* faceMain = nullptr;
  Hair* hairMain = nullptr;
  eng::Vec3 savedPosition{0.f};

  void Start() override;
  void WalkIn();
  void SetDetails();
  void FinishWalk();

  ENG_INVOKABLE(CrowdWalker, ENG_METHOD(CrowdWalker, WalkIn), ENG_METHOD(CrowdWalker, SetDetails),
                ENG_METHOD(CrowdWalker, FinishWalk))
};
