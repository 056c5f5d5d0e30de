#include "engine/platform/web/web_audio.h"

#include <emscripten.h>

#include "engine/context.h"

// AL is emscripten's OpenAL state; each of its contexts owns an AudioContext.
// touchstart is no user activation in Chrome: resume on the end of a touch,
// and keep trying on later gestures until the context runs.
EM_JS(void, gavel_web_audio_install, (), {
  function contexts() {
    var out = [];
    for (var id in AL.contexts) out.push(AL.contexts[id].audioCtx);
    return out;
  }
  function resume() {
    if (document.hidden) return;
    contexts().forEach(function(ac) {
      if (ac.state === "suspended") ac.resume().catch(function() {});
    });
  }
  contexts().forEach(function(ac) {
    ac.addEventListener("statechange", function() {
      _gavel_web_audio_state(ac.state === "running" ? 1 : 0);
    });
  });
  ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function(type) {
    window.addEventListener(type, resume, true);
  });
  document.addEventListener("visibilitychange", function() {
    if (!document.hidden) {
      resume();
      return;
    }
    contexts().forEach(function(ac) {
      if (ac.state === "running") ac.suspend();
    });
  });
});

extern "C" EMSCRIPTEN_KEEPALIVE void gavel_web_audio_state(int running) {
  eng::LogLine(running ? "Web: audio running" : "Web: audio suspended");
}

namespace eng::web {

void InstallWebAudio() { gavel_web_audio_install(); }

}  // namespace eng::web
