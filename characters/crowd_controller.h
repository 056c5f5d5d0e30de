// CrowdController: the spectator gallery. It seats the whole gallery
// (SitDown), stands it up (StandIdle) and sends every spectator through its
// walk-in (CrowdWalkIn); each spectator draws its own pose, speed and delay.
// A seated gallery murmurs (a sound loop) until it stands again.
// Called by Core on the main thread.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {
class Animator;
}

class CrowdController : public eng::Component {
 public:
  // Every spectator's animator, in a fixed order; each one's object also
  // carries a CrowdWalker.
  std::vector<eng::Animator*> crowd;
  bool seated = false;  // between SitDown and StandIdle: the murmur's time

  void StandIdle();
  void SitDown();
  void CrowdWalkIn();
  // "sit" or "stand"; anything else draws new speeds and plays no state.
  void CrowdAction(const std::string& _action);
  std::string GetRandomSit();    // "sit0".."sit5"
  std::string GetRandomStand();  // "stand0" or "stand1"

  ENG_INVOKABLE(CrowdController, ENG_METHOD(CrowdController, StandIdle),
                ENG_METHOD(CrowdController, SitDown), ENG_METHOD(CrowdController, CrowdWalkIn))
};
