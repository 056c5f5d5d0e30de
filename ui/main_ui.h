// MainUI: the heads-up display over the courtroom. It holds the title
// screen's logo and play button, the court emblem, the level bar, the
// evidence panel, the verdict/evidence/conversation buttons, the swipe-hint
// holder, the speech bubble, the progress dots and their line, the
// day-counter card and the grade stamp, and it owns correctCounter, the
// day's verdict results (-1 not judged, 1 right, 0 wrong, one per suspect).
//
// No per-frame work: every change is one of the operations below, called by
// Core, World or RoundComplete, or a delayed call by name. Main thread only;
// each is safe from any callback and starts its motion in the next frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cases/level_details.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/render_data.h"
#include "engine/ui.h"

class MainUI : public eng::Component {
 public:
  // The evidence panel's local Y, open and closed (it starts closed).
  static constexpr float kEvidenceOpenY = -4.336f;
  static constexpr float kEvidenceClosedY = -5.27f;
  // Every pulsing button (the title's, the results' play, the conversation
  // button) beats this often: one swell and back, in two legs of kPulseLegSeconds.
  static constexpr float kPulseEverySeconds = 1.5f;
  static constexpr float kPulseLegSeconds = 0.1f;
  // Scene bindings.
  eng::Object* playBtn = nullptr;
  eng::Object* gameLogo = nullptr;
  // The title's notice that progress is not being saved; it hangs from the
  // logo, so it goes when the day starts.
  eng::Object* saveNotice = nullptr;
  eng::Text* saveNoticeTxt = nullptr;
  eng::Object* courtSymbol = nullptr;
  eng::Object* levelBar = nullptr;
  eng::Text* levelTxt = nullptr;
  eng::Object* evidence = nullptr;
  std::vector<eng::Text*> evidenceTxt;
  eng::Object* evidenceBtn = nullptr;
  eng::Object* guiltyBtn = nullptr;
  eng::Object* innocentBtn = nullptr;
  eng::Object* convoBtn = nullptr;
  eng::Object* guiltyTips = nullptr;
  eng::Object* speechBubble = nullptr;
  eng::Text* speechTxt = nullptr;
  eng::Object* dayCount = nullptr;
  eng::Text* dayCountDayTxt = nullptr;
  eng::Text* dayCountCrimeTxt = nullptr;
  std::vector<eng::Image*> dots;  // at most one per suspect
  eng::Image* dotFillLine = nullptr;
  eng::Object* levelResult = nullptr;
  eng::Text* levelResultTxt = nullptr;
  eng::ParticleBurst* levelResultParticle = nullptr;

  std::vector<int32_t> correctCounter = std::vector<int32_t>(LevelDetails::kSuspectsPerDay, -1);

  void ClearUI();           // hides the hearing's buttons, the level bar and the bubble, at once
  void SetDots(int _amt);   // shows _amt dots coloured by correctCounter, and their line's fill
  // The title's play button beats every kPulseEverySeconds until KillPulse;
  // call it once per title (a second call starts a second chain).
  void Pulse();
  void KillPulse();
  void PulseConvo();        // shows the conversation button, beating until KillConvo (once, like Pulse)
  void KillConvo();
  void PulseEvidence();
  void KillEvidence();
  void EnterLevelBar();     // drops in with today's crime
  void EnterGuiltyBtns();   // the verdict and evidence buttons pop in and take taps at once
  void ExitGuiltyBtns();    // they stop taking taps at once, then shrink away
  void OpenEvidence();      // fills the panel with today's details and slides it open
  // Slides the panel closed; its first close of a day starts the line-up.
  void CloseEvidence();
  // The bubble opens after _dly s and closes _closeDly s later; a new one
  // replaces the one showing, close and all.
  void OpenSpeech(const std::string& _txt, const std::string& _color, float _dly, float _closeDly);
  void OpenDayCounter();    // today's card comes in, then goes by itself
  void OpenLevelResult();   // stamps the grade of the day just graded; DelayedResultParticle when it lands
  void DelayedResultParticle();
  // Shows the save notice while saving is off or failing (DataManager::
  // SavingWorks), hides it otherwise. Pulse runs it, so the title follows a
  // save that fails while it is up.
  void ShowSaveNotice();

  // Fill of the dots' line for a number of dots shown.
  static float FillFor(int _amt);
  // The grade's jingle: rising for A and B, level for C, falling otherwise.
  static eng::Sound JingleFor(const std::string& _grade);

  ENG_INVOKABLE(MainUI, ENG_METHOD(MainUI, ClearUI), ENG_METHOD(MainUI, Pulse), ENG_METHOD(MainUI, KillPulse),
                ENG_METHOD(MainUI, PulseConvo), ENG_METHOD(MainUI, KillConvo), ENG_METHOD(MainUI, PulseEvidence),
                ENG_METHOD(MainUI, KillEvidence), ENG_METHOD(MainUI, EnterLevelBar),
                ENG_METHOD(MainUI, EnterGuiltyBtns), ENG_METHOD(MainUI, ExitGuiltyBtns),
                ENG_METHOD(MainUI, OpenEvidence), ENG_METHOD(MainUI, CloseEvidence),
                ENG_METHOD(MainUI, OpenDayCounter), ENG_METHOD(MainUI, OpenLevelResult),
                ENG_METHOD(MainUI, DelayedResultParticle))
};
