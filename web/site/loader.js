// Starts Gavel in the page: checks that the browser can run it (WebAssembly,
// WebGL), shows download progress until the game's first frame, turns any
// failure into a readable message, and registers the service worker that
// keeps the game playable offline.
//
// The program (gavel.js) calls window.gavelPage.firstFrame() once it has
// drawn, and window.gavelPage.fatal(text) when it cannot go on. The root
// element's data-gavel attribute tells the state: loading, running or error.
(function () {
  'use strict';

  var script = document.currentScript;
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var loadingEl = document.getElementById('loading');
  var progressEl = document.getElementById('progress');
  var statusEl = document.getElementById('status');
  var errorEl = document.getElementById('error');
  var errorTextEl = document.getElementById('error-text');
  var startMs = performance.now();

  var bytes = {
    wasmTotal: Number(script.dataset.wasmBytes) || 0,
    dataTotal: Number(script.dataset.dataBytes) || 0,
    wasm: 0,
    data: 0
  };

  function log(text) { console.log(text); }

  var failed = false;
  // heading: for faults after the game has started, where "can't run here"
  // would read wrong.
  function fail(message, heading) {
    if (failed) return;
    failed = true;
    root.dataset.gavel = 'error';
    loadingEl.hidden = true;
    if (heading) document.getElementById('error-title').textContent = heading;
    errorTextEl.textContent = message;
    errorEl.hidden = false;
    console.error('Gavel: ' + message);
  }
  document.getElementById('reload').addEventListener('click', function () { location.reload(); });

  function showProgress() {
    var total = bytes.wasmTotal + bytes.dataTotal;
    if (!total) return;
    var fraction = Math.min(1, (bytes.wasm + bytes.data) / total);
    progressEl.style.width = (fraction * 100).toFixed(1) + '%';
    statusEl.textContent = fraction < 1 ? 'Loading… ' + Math.floor(fraction * 100) + '%' : 'Starting…';
  }

  var shown = false;
  window.gavelPage = {
    firstFrame: function () {
      if (shown || failed) return;
      shown = true;
      window.gavelPage.firstFrameMs = performance.now() - startMs;
      root.dataset.gavel = 'running';
      loadingEl.hidden = true;
      log('Page: first frame after ' + Math.round(window.gavelPage.firstFrameMs) + ' ms');
      registerServiceWorker();
      watchOrientation();
    },
    fatal: fail,
    firstFrameMs: 0
  };

  // Only the API's presence: making a throwaway context costs as much as the
  // game's own (half a second on software renderers). A browser that has the
  // API but cannot make a context is reported by the game itself.
  function hasWebGL() {
    return typeof window.WebGLRenderingContext === 'function';
  }

  // Streams the wasm through a counter so the bar moves while it downloads,
  // and still compiles while the bytes arrive where the browser can.
  function instantiateWasm(imports, receive) {
    fetch('gavel.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('gavel.wasm: HTTP ' + response.status);
      if (!response.body || !window.ReadableStream) return response.arrayBuffer().then(function (buf) {
        bytes.wasm = buf.byteLength;
        showProgress();
        return WebAssembly.instantiate(buf, imports);
      });
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (step) {
            if (step.done) { controller.close(); return; }
            bytes.wasm += step.value.byteLength;
            showProgress();
            controller.enqueue(step.value);
          });
        }
      });
      var wasmResponse = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(wasmResponse, imports);
      return wasmResponse.arrayBuffer().then(function (buf) { return WebAssembly.instantiate(buf, imports); });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (err) {
      fail('The game could not be downloaded (' + (err && err.message || err) + '). Check the connection and try again.');
    });
    return {};
  }

  // A phone held sideways plays in a column with the room beside it: say
  // once per turn that upright is better, for a few seconds, and stop at the
  // first touch. Mice and trackpads (desktop windows) never see it.
  var kHintSeconds = 5;
  var hintEl = document.getElementById('turn-hint');
  var hintTimer = 0;
  function hideHint() {
    if (!hintEl.classList.contains('shown')) return;
    clearTimeout(hintTimer);
    hintEl.classList.remove('shown');
    hintTimer = setTimeout(function () { hintEl.hidden = true; }, 500);
  }
  function showHint() {
    clearTimeout(hintTimer);
    // In the bar beside the game's 9:16 column, clear of the play area.
    var bar = (window.innerWidth - window.innerHeight * 9 / 16) / 2;
    hintEl.style.maxWidth = Math.max(bar - 24, 150) + 'px';
    hintEl.hidden = false;
    void hintEl.offsetWidth;  // start the fade from transparent
    hintEl.classList.add('shown');
    hintTimer = setTimeout(hideHint, kHintSeconds * 1000);
    log('Page: turn hint shown');
  }
  function watchOrientation() {
    if (!window.matchMedia || !window.matchMedia('(pointer: coarse)').matches) return;
    var landscape = window.matchMedia('(orientation: landscape)');
    var update = function () {
      if (landscape.matches) showHint(); else hideHint();
    };
    if (landscape.addEventListener) landscape.addEventListener('change', update);
    else if (landscape.addListener) landscape.addListener(update);
    window.addEventListener('touchstart', hideHint, { capture: true, passive: true });
    update();
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      log('Page: no offline copy (' + (err && err.message || err) + ')');
    });
  }

  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly, which Gavel is built with. Try a current Chrome, Safari or Firefox.');
    return;
  }
  if (!hasWebGL()) {
    fail('This browser has no WebGL, which Gavel needs to draw. Turn on hardware acceleration or try another browser.');
    return;
  }

  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics were reset by the browser. Reload to continue; your progress is saved.', 'Gavel stopped');
  });

  window.Module = {
    canvas: canvas,
    print: log,
    printErr: log,
    instantiateWasm: instantiateWasm,
    // The file packager reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (!m) return;
      bytes.data = Number(m[1]);
      if (!bytes.dataTotal) bytes.dataTotal = Number(m[2]);
      showProgress();
    },
    // emscripten passes the reason when it has one ("OOM", an assertion);
    // a bare abort() passes nothing, and "()" would read as a broken page.
    onAbort: function (what) {
      var why = what === undefined || what === null ? '' : String(what).trim();
      fail('The game stopped unexpectedly' + (why ? ' (' + why + ')' : '') + '. Reload to try again.', 'Gavel stopped');
    }
  };

  var program = document.createElement('script');
  program.src = 'gavel.js';
  program.onerror = function () {
    fail('The game could not be downloaded. Check the connection and try again.');
  };
  document.body.appendChild(program);
})();
