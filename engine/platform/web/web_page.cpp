/*
 * Fits the canvas's backing store to its on-page size and pixel ratio, and links the game to the
 * surrounding page. UpdateCanvas compares fresh measurements with the cached ones and rebuilds
 * layout_ only on a change; the other methods pass signals to the page's script or read its URL.
 */
#include "engine/platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

EM_JS(void, gavel_page_signal, (int kind, const char* message), {
  var page = window["gavelPage"];
  if (!page) return;
  if (kind === 0) page["firstFrame"]();
  else page["fatal"](UTF8ToString(message));
});

// A missing parameter is off and a bare "?name" is on; "0" and "false" switch it off.
EM_JS(int, gavel_page_url_flag, (const char* name), {
  var value = new window.URLSearchParams(window.location.search).get(UTF8ToString(name));
  return value !== null && value !== "0" && value !== "false" ? 1 : 0;
});

EM_JS(void, gavel_canvas_offset, (const char* selector, float* out), {
  var el = window.document.querySelector(UTF8ToString(selector));
  var r = el ? el.getBoundingClientRect() : { left: 0, top: 0 };
  HEAPF32[out >> 2] = r.left;
  HEAPF32[(out >> 2) + 1] = r.top;
});

namespace eng::web {

bool WebPage::UpdateCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
  const double dpr = emscripten_get_device_pixel_ratio();
  // Setting a canvas's size clears it, even to the same size, so an unchanged layout must stop
  // here.
  if (cssW == cssW_ && cssH == cssH_ && dpr == dpr_) return false;
  cssW_ = cssW;
  cssH_ = cssH;
  dpr_ = dpr;

  // A huge desktop window at 2x would ask for a backing store bigger than
  // WebGL allows; lower the ratio instead of failing.
  const double longest = std::max(std::max(cssW, cssH), 1.0);
  // One ratio serves both axes, so the cap keeps the proportions. 390 x 844 at 3 gives 1170 x 2532
  // if the cap is at least 2532.
  const double ratio = std::min(dpr > 0 ? dpr : 1.0, kMaxCanvasSidePx / longest);
  CanvasLayout l;
  l.css = {float(cssW), float(cssH)};
  l.pixelRatio = ratio;
  // A collapsed canvas measures 0, and the floor of 1 keeps the backing store from being empty.
  l.fbW = std::max(1, int(std::lround(cssW * ratio)));
  l.fbH = std::max(1, int(std::lround(cssH * ratio)));
  float offset[2] = {0.f, 0.f};
  gavel_canvas_offset(selector_.c_str(), offset);
  l.offset = {offset[0], offset[1]};
  emscripten_set_canvas_element_size(selector_.c_str(), l.fbW, l.fbH);
  layout_ = l;
  return true;
}

void WebPage::FirstFrame() { gavel_page_signal(0, ""); }

void WebPage::Fatal(const std::string& message) { gavel_page_signal(1, message.c_str()); }

bool WebPage::UrlFlag(const char* name) { return gavel_page_url_flag(name) != 0; }

}  // namespace eng::web
