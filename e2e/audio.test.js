// Sound in the browser: the AudioContext is made in the frames after the
// first one, starts suspended, as browsers want, runs from the PLAY tap on
// (so the first gavel is heard), and is suspended while the page is hidden
// and running again when it shows.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { Harness } = require('./harness');

// Keeps every AudioContext the page makes, to read its state, and holds it
// to a phone's autoplay rule: headless Chromium here lets audio run at once,
// a phone only after a gesture, and touchstart is not one.
function phoneAutoplay() {
  let gesture = false;
  for (const type of ['touchend', 'click', 'keydown', 'mousedown']) {
    window.addEventListener(type, () => { gesture = true; }, true);
  }
  const Real = window.AudioContext;
  window.audioContexts = [];
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.audioContexts.push(this);
      window.audioContextMadeAt = performance.now();
      super.suspend();
    }
    resume() {
      return gesture ? super.resume() : Promise.resolve();
    }
  };
}

const states = (game) => game.page.evaluate(() => window.audioContexts.map((ac) => ac.state));

const h = Harness.forThisFile();

test('the PLAY tap starts the sound; a hidden page is silent until it shows again', async () => {
  const game = await h.open({ query: 'logUi=1', initScript: phoneAutoplay });
  let since = game.mark();
  // The sounds are made after the first frame, which does not wait for them.
  await game.page.waitForFunction(() => window.audioContexts.length > 0);
  const firstFrameAt = Number(/first frame drawn (\d+) ms/.exec(await game.waitForLog(/^Web: first frame drawn/))[1]);
  assert.ok(await game.page.evaluate(() => window.audioContextMadeAt) > firstFrameAt, 'sound opens after the first frame');
  assert.deepEqual(await states(game), ['suspended'], 'one context, waiting for a gesture');

  await game.tapButton('playGame', { since });
  await game.waitForLog('Web: audio running', { since });
  assert.deepEqual(await states(game), ['running']);

  since = game.mark();
  await game.setHidden(true);
  await game.waitForLog('Web: audio suspended', { since });
  assert.deepEqual(await states(game), ['suspended']);

  since = game.mark();
  await game.setHidden(false);
  await game.waitForLog('Web: audio running', { since });
  assert.deepEqual(await states(game), ['running']);
  assert.deepEqual(game.errors, []);
  await game.close();
});
