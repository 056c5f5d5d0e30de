/*
 * Starts a suspect's idle at a randomly drawn speed; without an animator, nothing happens.
 */
#include "characters/person.h"

#include "engine/animator.h"
#include "engine/context.h"
#include "engine/object.h"

void Person::StartIdle() {
  auto* anim = object()->GetComponent<eng::Animator>();
  if (!anim) return;
  anim->Play("angry");
  anim->speed = eng::Rng().Range(kIdleMinSpeed, kIdleMaxSpeed);
}
