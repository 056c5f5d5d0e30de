// The page around the game: it loads and draws on a phone, keeps to its own
// origin and its Content-Security-Policy, sizes the canvas for the phone's
// pixels, and turns touches and keys into game input at the right place.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const { Harness } = require('./harness');

const h = Harness.forThisFile();

describe('on a phone', () => {
  let game;
  before(async () => {
    game = await h.open({
      query: 'logInput=1',
      initScript: () => {
        window.cspViolations = [];
        document.addEventListener('securitypolicyviolation', (e) => {
          window.cspViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
        });
      },
    });
  });
  after(async () => {
    await game.close();
  });

  test('loads, draws its first frame and hides the loading screen', async () => {
    await game.waitForLog('Web: first frame');
    assert.equal(await game.page.isVisible('#loading'), false);
    assert.equal(await game.page.isVisible('#error'), false);
    assert.deepEqual(game.errors, []);
  });

  test('stays on its own origin and inside its Content-Security-Policy', async () => {
    assert.deepEqual(game.foreignRequests, []);
    assert.deepEqual(await game.page.evaluate(() => window.cspViolations), []);
  });

  test('draws at the phone\'s full resolution in a portrait game area', async () => {
    const size = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(size, { w: 1170, h: 2532, cssW: 390, cssH: 844 });
    const area = game.area();
    assert.deepEqual(area.css, { x: 0, y: 0, w: 390, h: 844 });
    assert.deepEqual(area.logical, { w: 390, h: 844 });
  });

  test('storage loads from IndexedDB and is writable', async () => {
    const st = await game.storage();
    assert.equal(st.state, 'loaded');
    assert.equal(st.writable, true);
    await game.waitForLog('Web storage: loaded from IndexedDB');
  });

  test('touches arrive in logical pixels, origin bottom-left', async () => {
    const cases = [
      { css: { x: 195, y: 422 }, logical: [195, 422] },
      { css: { x: 10, y: 834 }, logical: [10, 10] },
      { css: { x: 380, y: 10 }, logical: [380, 834] },
    ];
    for (const c of cases) {
      const since = game.mark();
      await game.tap(c.css.x, c.css.y);
      const [x, y] = c.logical;
      await game.waitForLog(`Input: PointerDown (${x.toFixed(2)}, ${y.toFixed(2)})`, { since });
      await game.waitForLog(`Input: PointerUp (${x.toFixed(2)}, ${y.toFixed(2)})`, { since });
    }
  });

  test('a swipe is one press, moves and one release, and never scrolls or zooms', async () => {
    const since = game.mark();
    await game.swipe({ x: 100, y: 600 }, { x: 300, y: 100 }, { steps: 6 });
    await game.waitForLog('Input: PointerUp (300.00, 744.00)', { since });
    const kinds = game.logsSince(since).filter((l) => l.startsWith('Input: ')).map((l) => l.split(' ')[1]);
    assert.deepEqual(kinds, ['PointerDown', ...Array(6).fill('PointerMove'), 'PointerUp']);
    const view = await game.page.evaluate(() => ({
      x: window.scrollX, y: window.scrollY, scale: window.visualViewport ? window.visualViewport.scale : 1,
    }));
    assert.deepEqual(view, { x: 0, y: 0, scale: 1 });
  });

  test('a second finger does not take over the pointer', async () => {
    const since = game.mark();
    await game.touch('touchStart', [{ x: 100, y: 400, id: 1 }]);
    await game.touch('touchStart', [{ x: 100, y: 400, id: 1 }, { x: 300, y: 400, id: 2 }]);
    await game.touch('touchMove', [{ x: 120, y: 400, id: 1 }, { x: 320, y: 400, id: 2 }]);
    await game.touch('touchEnd', [{ x: 320, y: 400, id: 2 }]);
    await game.touch('touchEnd', []);
    await game.frames(2);
    const input = game.logsSince(since).filter((l) => l.startsWith('Input: '));
    assert.deepEqual(input, [
      'Input: PointerDown (100.00, 444.00)',
      'Input: PointerMove (120.00, 444.00)',
      'Input: PointerUp (120.00, 444.00)',
    ]);
  });

  test('mouse drags work too, and arrow keys become key swipes', async () => {
    const since = game.mark();
    await game.page.mouse.move(50, 800);
    await game.page.mouse.down();
    await game.page.mouse.move(250, 800, { steps: 3 });
    await game.page.mouse.up();
    await game.key('ArrowLeft');
    await game.key('ArrowRight');
    await game.key('ArrowUp');
    await game.frames(2);
    const input = game.logsSince(since).filter((l) => l.startsWith('Input: '));
    assert.equal(input[0], 'Input: PointerDown (50.00, 44.00)');
    assert.equal(input.at(-3), 'Input: PointerUp (250.00, 44.00)');
    assert.deepEqual(input.slice(-2), ['Input: KeyLeft', 'Input: KeyRight']);
  });
});

describe('page lifecycle', () => {
  test('hiding pauses, showing resumes, and leaving quits exactly once', async () => {
    const game = await h.open({ query: 'logInput=1' });
    const since = game.mark();
    await game.setHidden(true);
    await game.setHidden(false);
    await game.page.goto('about:blank');  // beforeunload, then pagehide
    await game.waitForLog('Web: note Quit', { since });
    const notes = game.logsSince(since).filter((l) => l.startsWith('Web: note '));
    assert.deepEqual(notes, ['Paused', 'FocusLost', 'Resumed', 'FocusGained', 'Quit'].map((n) => `Web: note ${n}`));
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});

describe('in a wide desktop window', () => {
  let game;
  before(async () => {
    game = await h.open({
      query: 'logInput=1',
      device: { viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
    });
  });
  after(async () => {
    await game.close();
  });

  test('the game is a centred 9:16 column and clicks map into it', async () => {
    assert.deepEqual(game.area(), { css: { x: 375, y: 0, w: 450, h: 800 }, logical: { w: 390, h: 693.33 } });
    const since = game.mark();
    await game.page.mouse.click(600, 400);
    await game.frames(2);
    await game.waitForLog('Input: PointerDown (195.00, 346.67)', { since });  // scaled to 390 wide
  });

  test('presses in the bars beside the game reach it, with the drag that follows', async () => {
    const since = game.mark();
    await game.page.mouse.move(100, 400);
    await game.page.mouse.down();
    await game.page.mouse.move(600, 400, { steps: 4 });
    await game.page.mouse.up();
    await game.frames(3);
    const input = game.logsSince(since).filter((l) => l.startsWith('Input: '));
    assert.deepEqual(input.map((l) => l.split(' ')[1]), ['PointerDown', ...Array(4).fill('PointerMove'), 'PointerUp']);
    assert.equal(input[0], 'Input: PointerDown (-238.33, 346.67)', 'left of the column, in its logical pixels');
    assert.equal(input.at(-1), 'Input: PointerUp (195.00, 346.67)');
  });
});

describe('without WebGL', () => {
  test('the page says so instead of playing', async () => {
    const game = await h.open({
      waitForFirstFrame: false,
      initScript: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {  // the API is there, no context
          return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
        };
      },
    });
    await game.page.waitForSelector('html[data-gavel="error"]');
    assert.match(await game.page.textContent('#error-text'), /WebGL/);
    assert.equal(game.logs.some((l) => l.startsWith('Web: first frame')), false, 'the game must not run');
    await game.close();
  });
});

describe('when the program aborts', () => {
  test('the page gives the reason, or says plainly that the game stopped', async () => {
    const game = await h.open({ waitForFirstFrame: false });
    const cases = [
      [undefined, 'The game stopped unexpectedly. Reload to try again.'],
      ['', 'The game stopped unexpectedly. Reload to try again.'],
      ['OOM', 'The game stopped unexpectedly (OOM). Reload to try again.'],
    ];
    for (const [what, says] of cases) {
      await game.reload({ waitForFirstFrame: false });
      await game.page.evaluate((w) => window.Module.onAbort(w === null ? undefined : w), what ?? null);
      await game.page.waitForSelector('html[data-gavel="error"]');
      assert.equal(await game.page.textContent('#error-text'), says, String(what));
      assert.equal(await game.page.textContent('#error-title'), 'Gavel stopped', 'not "can\'t run here" once it ran');
    }
    await game.close();
  });
});
