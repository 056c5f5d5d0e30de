// The browser tests' harness: serves the web build, drives Debian's Chromium
// through playwright-core, and reads the game's state from its log lines.
//
//   const h = await Harness.start();          // server + browser
//   const game = await h.open({ query: 'logInput=1' });
//   await game.waitForLog('Button Clicked: playGame');
//   await game.tapGame(195, 200);             // logical pixels, y up
//   await h.close();
//
// Pages are phones: 390x844 CSS pixels at deviceScaleFactor 3, touch on.
// Touches go through CDP's Input.dispatchTouchEvent, the same path as a real
// touchscreen. The site comes from GAVEL_WEB_DIR or build/web; the browser
// from CHROMIUM or the first chromium on PATH.
'use strict';

const { after, before } = require('node:test');

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { startServer } = require('../scripts/serve-web');

const kPhone = { width: 390, height: 844 };
const kDeviceScale = 3;
const kChromiumFlags = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];
const kDefaultTimeoutMs = 20000;

function siteDir() {
  const dir = path.resolve(process.env.GAVEL_WEB_DIR || path.join(__dirname, '..', 'build', 'web'));
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no web build in ${dir}: run scripts/build-web first (or set GAVEL_WEB_DIR)`);
  }
  return dir;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here; keep looking
      }
    }
  }
  throw new Error('no chromium on PATH (apt install chromium, or set CHROMIUM)');
}

function matches(line, pattern) {
  return typeof pattern === 'string' ? line.includes(pattern) : pattern.test(line);
}

class Harness {
  // One harness for a whole test file: started before its first test and
  // closed after its last. The returned object stands for it in the tests.
  static forThisFile() {
    let h = null;
    before(async () => {
      h = await Harness.start();
    });
    after(async () => {
      if (h) await h.close();
    });
    return new Proxy({}, {
      get(_, key) {
        const v = h[key];
        return typeof v === 'function' ? v.bind(h) : v;
      },
    });
  }

  static async start() {
    const h = new Harness();
    const { server, url } = await startServer({ dir: siteDir(), port: 0 });
    h.server = server;
    h.url = url;
    h.browser = await chromium.launch({ executablePath: findChromium(), args: kChromiumFlags });
    return h;
  }

  // A fresh phone (own storage, caches and service workers) showing the game.
  // serviceWorkers: 'block' (default) or 'allow'. initScript runs in the page
  // before any of its scripts (to stub browser features).
  // device overrides the phone (e.g. a desktop window: { viewport,
  // deviceScaleFactor: 1, isMobile: false, hasTouch: false }).
  async open({ query = '', serviceWorkers = 'block', initScript = null, waitForFirstFrame = true, device = {} } = {}) {
    const context = await this.browser.newContext({
      viewport: kPhone,
      screen: device.viewport || kPhone,
      deviceScaleFactor: kDeviceScale,
      isMobile: true,
      hasTouch: true,
      serviceWorkers,
      ...device,
    });
    const game = new GamePage(this, context);
    await game.attach(await context.newPage(), initScript);
    await game.goto(query, { waitForFirstFrame });
    return game;
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.server) await new Promise((r) => this.server.close(r));
  }
}

class GamePage {
  constructor(harness, context) {
    this.harness = harness;
    this.context = context;
    this.logs = [];           // console lines, oldest first, across reloads
    this.errors = [];         // uncaught page errors and console errors
    this.foreignRequests = [];  // any request that leaves the site's origin
    this.origin = new URL(harness.url).origin;
  }

  async attach(page, initScript) {
    this.page = page;
    page.setDefaultTimeout(kDefaultTimeoutMs);
    if (initScript) await page.addInitScript(initScript);
    page.on('console', (msg) => {
      this.logs.push(msg.text());
      if (msg.type() === 'error') this.errors.push(msg.text());
    });
    page.on('pageerror', (err) => this.errors.push(String(err && err.stack || err)));
    this.context.on('request', (req) => {
      const url = req.url();
      if (!url.startsWith(this.origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) {
        this.foreignRequests.push(url);
      }
    });
    this.cdp = await this.context.newCDPSession(page);
  }

  async goto(query = '', { waitForFirstFrame = true } = {}) {
    this.query = query;
    await this.page.goto(this.harness.url + (query ? '?' + query : ''));
    if (waitForFirstFrame) await this.waitForFirstFrame();
  }

  async reload({ waitForFirstFrame = true } = {}) {
    this.areaCache = null;
    await this.page.reload();
    if (waitForFirstFrame) await this.waitForFirstFrame();
  }

  // Resolves once the game has drawn (the page shell flips data-gavel);
  // fails at once with the page's own message if it shows its error screen.
  async waitForFirstFrame() {
    const state = await this.page.waitForFunction(() => {
      const s = document.documentElement.dataset.gavel;
      return s === 'running' || s === 'error' ? s : null;
    }, null, { timeout: kDefaultTimeoutMs }).then((h) => h.jsonValue());
    if (state === 'error') {
      const text = await this.page.textContent('#error-text');
      throw new Error(`the page shows its error screen: ${text}\nlog:\n${this.logs.join('\n')}`);
    }
  }

  // Index to pass as `since` so a wait only sees lines logged after now.
  mark() {
    return this.logs.length;
  }

  logsSince(since = 0) {
    return this.logs.slice(since);
  }

  // The first line at or after `since` that contains the string (or matches
  // the RegExp); waits for it to appear.
  async waitForLog(pattern, { since = 0, timeout = kDefaultTimeoutMs } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const line = this.logs.slice(since).find((l) => matches(l, pattern));
      if (line !== undefined) return line;
      if (Date.now() > deadline) {
        throw new Error(`no log line ${pattern} within ${timeout} ms; lines since ${since}:\n` +
          this.logs.slice(since).join('\n'));
      }
      await this.page.waitForTimeout(20);
    }
  }

  countLogs(pattern, since = 0) {
    return this.logs.slice(since).filter((l) => matches(l, pattern)).length;
  }

  // Lets the browser draw `n` animation frames (the game steps at most once
  // per frame), so input sent before has been through App::Frame.
  async frames(n = 1) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }), n);
  }

  // The game area as the web front end last logged it:
  // "Web: canvas WxH px at Rx; game area css (x, y) (w, h) = (lw, lh) logical".
  area() {
    const re = /game area css \(([-\d.]+), ([-\d.]+)\) \(([-\d.]+), ([-\d.]+)\) = \(([-\d.]+), ([-\d.]+)\) logical/;
    for (let i = this.logs.length - 1; i >= 0; i--) {
      const m = re.exec(this.logs[i]);
      if (m) {
        const [x, y, w, h, lw, lh] = m.slice(1).map(Number);
        return { css: { x, y, w, h }, logical: { w: lw, h: lh } };
      }
    }
    throw new Error('the game has not logged its layout yet');
  }

  // CSS position of a point in the game's logical pixels (origin bottom-left).
  toCss(lx, ly) {
    const a = this.area();
    return {
      x: a.css.x + (lx / a.logical.w) * a.css.w,
      y: a.css.y + (1 - ly / a.logical.h) * a.css.h,
    };
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A tap at CSS pixels: finger down and up, a frame apart.
  async tap(x, y) {
    await this.touch('touchStart', [{ x, y }]);
    await this.frames(1);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  // A swipe at CSS pixels: down at `from`, `steps` moves (one per frame) to
  // `to`, then up.
  async swipe(from, to, { steps = 8 } = {}) {
    await this.touch('touchStart', [from]);
    await this.frames(1);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      await this.frames(1);
    }
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  async tapGame(lx, ly) {
    const p = this.toCss(lx, ly);
    await this.tap(p.x, p.y);
  }

  async swipeGame(from, to, options) {
    await this.swipe(this.toCss(from.x, from.y), this.toCss(to.x, to.y), options);
  }

  // A horizontal verdict swipe across the middle of the screen: +1 right, -1 left.
  async swipeVerdict(direction) {
    const { w, h } = this.area().logical;
    const y = h * 0.45;
    await this.swipeGame({ x: w / 2 - direction * w * 0.25, y }, { x: w / 2 + direction * w * 0.25, y });
  }

  // Where a button has come to rest, from the ?logUi hook's
  // "Web: button <id> at (x, y)" lines (logical pixels), logged at or after
  // `since`.
  async waitForButton(id, { since = 0, timeout } = {}) {
    const line = await this.waitForLog(new RegExp(`^Web: button ${id} at \\(`), { since, timeout });
    const [x, y] = /\(([-\d.]+), ([-\d.]+)\)/.exec(line).slice(1).map(Number);
    return { x, y };
  }

  async tapButton(id, { since = 0, timeout } = {}) {
    const at = await this.waitForButton(id, { since, timeout });
    await this.tapGame(at.x, at.y);
    return at;
  }

  async key(name) {
    await this.page.keyboard.press(name);
    await this.frames(2);
  }

  // The RGBA bytes of a CSS rectangle as the page shows it: a screenshot,
  // decoded in a blank page of the browser.
  async pixels(clip) {
    const png = await this.page.screenshot({ clip });
    const probe = await this.context.newPage();
    try {
      return Uint8Array.from(await probe.evaluate(async (base64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + base64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return Array.from(g.getImageData(0, 0, c.width, c.height).data);
      }, png.toString('base64')));
    } finally {
      await probe.close();
    }
  }

  // The storage state storage_pre.js keeps in Module.gavelStorage.
  async storage() {
    return this.page.evaluate(() => ({ ...window.Module.gavelStorage }));
  }

  // Waits until no save to IndexedDB is running or queued, and at least
  // `saves` have completed.
  async storageIdle({ saves = 0 } = {}) {
    await this.page.waitForFunction((count) => {
      const st = window.Module && window.Module.gavelStorage;
      return st && !st.busy && !st.again && st.saves >= count;
    }, saves);
  }

  // What a phone does when the player switches apps (headless Chromium never
  // hides a tab): the document turns hidden and the window loses focus, or
  // the reverse. The game pauses (and saves) at once.
  async setHidden(hidden) {
    await this.page.evaluate((on) => {
      Object.defineProperty(document, 'hidden', { get: () => on, configurable: true });
      Object.defineProperty(document, 'visibilityState', { get: () => (on ? 'hidden' : 'visible'), configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new FocusEvent(on ? 'blur' : 'focus'));
    }, hidden);
  }

  // Hides the page and waits until the save the game makes on pausing has
  // reached IndexedDB.
  async pauseAndSave() {
    const saves = (await this.storage()).saves;
    await this.setHidden(true);
    await this.storageIdle({ saves: saves + 1 });
  }

  // The files stored in IndexedDB: { path: { mode, bytes: base64 } }.
  async storedFiles() {
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      indexedDB.databases().then((dbs) => {
        if (!dbs.some((d) => d.name === '/persist')) return resolve({});
        const open = indexedDB.open('/persist');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return resolve({}); }
          const out = {};
          const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
          cursor.onerror = () => reject(cursor.error);
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) { db.close(); return resolve(out); }
            const v = c.value;
            let bytes = '';
            if (v.contents) {
              const u8 = new Uint8Array(v.contents.buffer || v.contents, v.contents.byteOffset || 0, v.contents.length);
              let s = '';
              for (const b of u8) s += String.fromCharCode(b);
              bytes = btoa(s);
            }
            out[c.key] = { mode: v.mode, bytes };
            c.continue();
          };
        };
      }, reject);
    }));
  }

  // Leaves the game for another page of the site, so it quits (and saves)
  // and nothing of it runs while a test edits what is stored.
  async leaveGame() {
    await this.page.goto(this.harness.url + 'manifest.webmanifest');
  }

  // Replaces (or adds) one stored file in IndexedDB, as if an earlier session
  // had saved it. The game must have run once on this phone (IDBFS creates
  // the database) and must not be running (leaveGame), or its next save
  // would overwrite the file. Takes effect at the next load.
  async writeStoredFile(filePath, bytesBase64) {
    await this.page.evaluate(({ filePath, bytesBase64 }) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persist');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const raw = atob(bytesBase64);
        const contents = new Uint8Array(raw.length);
        for (let i = 0; i < raw.length; i++) contents[i] = raw.charCodeAt(i);
        const tx = db.transaction('FILE_DATA', 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents }, filePath);
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), { filePath, bytesBase64 });
  }

  async close() {
    await this.context.close();
  }
}

module.exports = { Harness, GamePage, kPhone, kDeviceScale };
