// The sound and vibration switches on a phone: the title's settings button
// opens the panel, each switch is saved to IndexedDB with its tap, and both
// are read back after a reload.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { Harness } = require('./harness');

const h = Harness.forThisFile();

// Opens the panel from the title, whose button was laid out after `since`;
// returns what the panel shows and the mark its own buttons come after.
async function openSettings(game, since) {
  const opened = game.mark();
  await game.tapButton('settings', { since });
  const line = await game.waitForLog(/^Settings: sound (on|off), vibration (on|off)$/, { since: opened });
  const [, sound, vibration] = /sound (on|off), vibration (on|off)/.exec(line);
  return { shows: { sound, vibration }, opened };
}

// Taps a switch and waits until its save has reached IndexedDB.
async function flip(game, panel, id, word, state) {
  const saves = (await game.storage()).saves;
  const since = game.mark();
  await game.tapButton(id, { since: panel.opened });
  await game.waitForLog(`Settings: ${word} ${state}`, { since });
  await game.storageIdle({ saves: saves + 1 });
}

async function reloadAndOpen(game) {
  const since = game.mark();
  await game.reload();
  return openSettings(game, since);
}

test('both switches persist across a reload, off and on again', async () => {
  const game = await h.open({ query: 'logUi=1' });
  await game.storageIdle();
  let panel = await openSettings(game, 0);
  assert.deepEqual(panel.shows, { sound: 'on', vibration: 'on' }, 'a new player hears and feels');
  await flip(game, panel, 'toggleSound', 'sound', 'off');
  await flip(game, panel, 'toggleVibration', 'vibration', 'off');

  panel = await reloadAndOpen(game);
  assert.deepEqual(panel.shows, { sound: 'off', vibration: 'off' });
  await flip(game, panel, 'toggleSound', 'sound', 'on');
  panel = await reloadAndOpen(game);
  assert.deepEqual(panel.shows, { sound: 'on', vibration: 'off' });
  await flip(game, panel, 'toggleVibration', 'vibration', 'on');
  panel = await reloadAndOpen(game);
  assert.deepEqual(panel.shows, { sound: 'on', vibration: 'on' });

  const since = game.mark();
  await game.tapButton('closeSettings', { since: panel.opened });
  await game.tapButton('playGame', { since });  // laid out again once the panel has gone
  await game.waitForLog('Button Clicked: playGame', { since });
  assert.deepEqual(game.errors, []);
  await game.close();
});
