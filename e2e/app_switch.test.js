// Switching apps on a phone: time spent away from the page never counts as
// play time, whether the page was merely hidden or left for another page and
// brought back from the back/forward cache; time back in it counts again.
// The page's clock is moved on ten minutes while it is away and five seconds
// after it is back, so the save shows at once what was counted.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { Harness } = require('./harness');

const kSavePath = '/persist/coresaverRawFinal3b.gd';
const kAwayMs = 10 * 60 * 1000;
const kPlayMs = 5 * 1000;

// Date.now is the game's UTC clock; performance.now (its frame clock) is left alone.
function movableClock() {
  const realNow = Date.now.bind(Date);
  window.clockOffsetMs = 0;
  Date.now = () => realNow() + window.clockOffsetMs;
}

// secondsPlayedGame from the stored save record (MessagePack).
function secondsPlayed(base64) {
  const bytes = Buffer.from(base64, 'base64');
  const name = 'secondsPlayedGame';
  const key = Buffer.concat([Buffer.from([0xa0 | name.length]), Buffer.from(name)]);
  const at = bytes.indexOf(key);
  assert.ok(at >= 0, 'the save record has secondsPlayedGame');
  const i = at + key.length;
  const tag = bytes[i];
  if (tag < 0x80) return tag;
  const readers = { 0xcc: 'readUInt8', 0xcd: 'readUInt16BE', 0xce: 'readUInt32BE',
                    0xd0: 'readInt8', 0xd1: 'readInt16BE', 0xd2: 'readInt32BE' };
  assert.ok(readers[tag], `an integer tag, not 0x${tag.toString(16)}`);
  return bytes[readers[tag]](i + 1);
}

async function storedSecondsPlayed(game) {
  const files = await game.storedFiles();
  assert.ok(files[kSavePath], 'a save is stored');
  return secondsPlayed(files[kSavePath].bytes);
}

async function moveClock(game, ms) {
  await game.page.evaluate((step) => { window.clockOffsetMs += step; }, ms);
}

const h = Harness.forThisFile();

test('time away from the page is not play time; time back in it is', async () => {
  const game = await h.open({ query: 'logInput=1', initScript: movableClock });
  await game.pauseAndSave();
  const atStart = await storedSecondsPlayed(game);
  assert.ok(atStart < 60, `${atStart} s after start-up`);

  // Hidden and back: the page says "resumed" before "focus gained".
  await moveClock(game, kAwayMs);
  let since = game.mark();
  await game.setHidden(false);
  await game.waitForLog('Web: note FocusGained', { since });
  await game.frames(3);  // the game takes its notes in its next frame
  await moveClock(game, kPlayMs);
  await game.pauseAndSave();
  const afterHidden = await storedSecondsPlayed(game);
  assert.ok(afterHidden >= atStart + 5 && afterHidden < atStart + 60, `${atStart} s, then ${afterHidden} s`);

  // Left for another page (pagehide) and brought back from the back/forward cache.
  since = game.mark();
  await game.setHidden(false);
  await game.waitForLog('Web: note FocusGained', { since });
  await game.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  await game.waitForLog('Web: note Quit', { since });
  await moveClock(game, kAwayMs);
  since = game.mark();
  await game.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  await game.waitForLog('Web: note Resumed', { since });
  await game.frames(3);
  await moveClock(game, kPlayMs);
  await game.pauseAndSave();
  const afterCache = await storedSecondsPlayed(game);
  assert.ok(afterCache >= afterHidden + 5 && afterCache < afterHidden + 60, `${afterHidden} s, then ${afterCache} s`);
  await game.close();
});
