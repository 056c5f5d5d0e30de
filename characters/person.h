// Person: the suspect component on each character template ("People2".."People30").
// It links the body to its head node, to the face and hair parts the
// courtroom attaches, and to the suspect's gender; StartIdle (called by name
// once the suspect has walked into the line) starts the standing idle.
#pragma once
#include <string>

#include "engine/component.h"

class Face;
class Hair;
namespace eng {
class Object;
}

class Person : public eng::Component {
 public:
  Face* face = nullptr;  // set when the parts are attached
  Hair* hair = nullptr;
  eng::Object* head = nullptr;  // template binding
  bool isFemale = false;        // template binding
  std::string headStyle = "round";

  // The standing idle's speed is drawn from [kIdleMinSpeed, kIdleMaxSpeed].
  static constexpr float kIdleMinSpeed = 1.f, kIdleMaxSpeed = 2.f;

  // Plays "angry" on the sibling animator at a random idle speed.
  void StartIdle();

  ENG_INVOKABLE(Person, ENG_METHOD(Person, StartIdle))
};
