// Vibration on a phone: once the player has touched the page, every pattern
// the game asks for plays, also the ones that fall in frames without input
// (the gavel strikes well after the swipe that called for it).
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { Harness } = require('./harness');

// web_haptics.cpp: HapticPattern::Selection and ::MediumImpact.
const kSelectionBuzz = [8];
const kMediumBuzz = [30];

function recordVibrations() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

const h = Harness.forThisFile();

test('a verdict buzzes at the swipe, and the gavel strike buzzes on its own later', async () => {
  const game = await h.open({ query: 'logUi=1', initScript: recordVibrations });
  const vibrations = () => game.page.evaluate(() => window.vibrations);
  let since = game.mark();
  await game.tapButton('playGame', { since });
  since = game.mark();
  await game.tapButton('exitEvidence', { since });
  since = game.mark();
  await game.tapButton('okTutorial', { since });
  await game.waitForLog('Web: swipe area shown', { since });

  const before = (await vibrations()).length;
  since = game.mark();
  await game.swipeVerdict(+1);  // Not Guilty, right for the first suspect: no warning
  await game.waitForLog('== CHECK RESULT False  False', { since });
  await game.waitForLog('Web: swipe area shown', { since });  // the next hearing, after the gavel
  assert.deepEqual((await vibrations()).slice(before), [kSelectionBuzz, kMediumBuzz],
                   'the selection buzz of the swipe, then the gavel\'s');
  await game.close();
});
