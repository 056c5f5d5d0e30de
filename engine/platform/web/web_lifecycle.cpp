/*
 * Turns the browser's visibility, focus and page events into Notes for the App. The html5.h
 * callbacks find their WebLifecycle through the user pointer, the two JavaScript listeners through
 * gLifecycle, and both routes end in Deliver. On the way hidden_ drops repeated visibility states
 * and quitSent_ drops a second Quit, so the order in which the browser sends overlapping events
 * matters little.
 */
#include "engine/platform/web/web_lifecycle.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/context.h"

// html5.h has no pagehide/pageshow; these listeners call back into C.
EM_JS(void, gavel_listen_page_show_hide, (), {
  window.addEventListener("pagehide", function() { _gavel_web_page_hide(); });
  window.addEventListener("pageshow", function(e) { _gavel_web_page_show(e.persisted ? 1 : 0); });
});

namespace {

// Null until Install runs, which is why the exported functions test it.
eng::web::WebLifecycle* gLifecycle = nullptr;  // the page's one lifecycle, for the JS listeners

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<eng::web::WebLifecycle*>(user)->Visibility(e->hidden);
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<eng::web::WebLifecycle*>(user)->Deliver(eng::Note::FocusLost);
  return EM_FALSE;
}

EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<eng::web::WebLifecycle*>(user)->Deliver(eng::Note::FocusGained);
  return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void* user) {
  static_cast<eng::web::WebLifecycle*>(user)->Hide();
  return nullptr;  // never ask the player to confirm leaving
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void gavel_web_page_hide() {
  if (gLifecycle) gLifecycle->Hide();
}
EMSCRIPTEN_KEEPALIVE void gavel_web_page_show(int fromCache) {
  if (gLifecycle) gLifecycle->Show(fromCache != 0);
}
}

namespace eng::web {

void WebLifecycle::Install(App* app, std::function<void()> flush) {
  app_ = app;
  flush_ = std::move(flush);
  gLifecycle = this;
  EmscriptenVisibilityChangeEvent v{};
  // A page opened in a background tab starts out hidden. Recording that without a note makes its
  // first showing count as a change and deliver Resumed.
  if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden;
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_beforeunload_callback(this, OnBeforeUnload);
  gavel_listen_page_show_hide();
}

namespace {
const char* NoteName(Note n) {
  switch (n) {
    case Note::FocusGained: return "FocusGained";
    case Note::FocusLost: return "FocusLost";
    case Note::Paused: return "Paused";
    case Note::Resumed: return "Resumed";
    case Note::Quit: return "Quit";
  }
  return "?";
}
}  // namespace

void WebLifecycle::Deliver(Note n) {
  if (logging_) LogL("Web: note ", NoteName(n));
  // The App must have the note before flush_ runs, or the flushed frame would not see it and
  // nothing would be saved in response.
  app_->Notify(n);
  if ((n == Note::Paused || n == Note::Quit) && flush_) flush_();
}

void WebLifecycle::Visibility(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Deliver(hidden ? Note::Paused : Note::Resumed);
}

void WebLifecycle::Hide() {
  // Leaving a page can fire both beforeunload and pagehide; whichever comes first sends Quit and
  // the other stops here.
  if (quitSent_) return;
  quitSent_ = true;
  Deliver(Note::Quit);
}

void WebLifecycle::Show(bool fromCache) {
  // An ordinary load also fires pageshow, with fromCache false, and needs no note.
  if (!fromCache || !quitSent_) return;
  quitSent_ = false;
  // Back from the back/forward cache: the game runs again. A page that is
  // visible by now may get no visibilitychange to say so.
  EmscriptenVisibilityChangeEvent v{};
  if (emscripten_get_visibility_status(&v) != EMSCRIPTEN_RESULT_SUCCESS || v.hidden) return;
  // With this cleared, a "visible" event that still follows is no change to Visibility, so Resumed
  // is not sent twice.
  hidden_ = false;
  Deliver(Note::Resumed);
}

}  // namespace eng::web
