// A phone held sideways (844x390 CSS pixels): the room fills the screen
// beside the game's column, a small note suggests turning the phone upright
// (touch screens only, never in the way), and a swipe that starts beside the
// column gives a verdict while a tap there presses nothing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { Harness } = require('./harness');

const kSideways = { width: 844, height: 390 };
const kShots = path.join(__dirname, 'test-results');

const h = Harness.forThisFile();

// The mean colour and the number of distinct colours of a CSS rectangle.
async function looks(game, clip) {
  const d = await game.pixels(clip);
  const seen = new Set();
  let sum = 0;
  for (let i = 0; i < d.length; i += 4) {
    sum += d[i] + d[i + 1] + d[i + 2];
    seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  }
  return { mean: sum / (3 * (d.length / 4)), colours: seen.size };
}

async function expectRoomInTheBars(game) {
  const a = game.area();
  assert.ok(a.css.x > 250, `a column with wide bars, not ${JSON.stringify(a.css)}`);
  for (const x of [0, a.css.x + a.css.w]) {
    const bar = await looks(game, { x: x + 4, y: 60, width: a.css.x - 8, height: kSideways.height - 70 });
    assert.ok(bar.mean > 60, `the bar at ${x} is dark (${bar.mean.toFixed(1)})`);
    assert.ok(bar.colours > 200, `the bar at ${x} is flat (${bar.colours} colours)`);
  }
}

describe('a phone held sideways', () => {
  let game;
  before(async () => {
    game = await h.open({ query: 'logUi=1&logInput=1', device: { viewport: kSideways } });
  });
  after(async () => {
    await game.close();
  });

  test('a small note says upright is better, beside the game, and lets touches through', async () => {
    await game.waitForLog('Page: turn hint shown', { since: 0 });
    assert.equal(await game.page.isVisible('#turn-hint'), true);
    const box = await game.page.locator('#turn-hint').boundingBox();
    assert.ok(box.x + box.width <= game.area().css.x, `in the bar left of the column: ${JSON.stringify(box)}`);
    assert.equal(await game.page.$eval('#turn-hint', (e) => getComputedStyle(e).pointerEvents), 'none');
    await game.frames(30);
    fs.mkdirSync(kShots, { recursive: true });
    await game.page.screenshot({ path: path.join(kShots, 'landscape-title.png') });
  });

  test('the room fills the screen on both sides of the column', async () => {
    await expectRoomInTheBars(game);
  });

  test('a tap beside the column presses no button, and the note goes at the first touch', async () => {
    const play = await game.waitForButton('playGame', { since: 0 });
    const since = game.mark();
    const { w } = game.area().logical;
    for (const x of [-40, w + 40]) await game.tapGame(x, play.y);
    await game.frames(10);
    assert.equal(game.countLogs('Button Clicked', since), 0);
    assert.equal(game.countLogs('Input: PointerDown', since), 2, 'the taps reached the game');
    await game.page.waitForSelector('#turn-hint', { state: 'hidden' });
  });

  test('a swipe that starts on a bar gives the verdict', async () => {
    let since = game.mark();
    await game.tapButton('playGame', { since: 0 });
    await game.tapButton('exitEvidence', { since });
    await game.tapButton('okTutorial', { since });
    await game.waitForLog('Web: swipe area shown', { since });
    await game.frames(20);
    await game.page.screenshot({ path: path.join(kShots, 'landscape-hearing.png') });
    since = game.mark();
    const a = game.area();
    await game.swipe({ x: a.css.x * 0.7, y: 200 }, { x: a.css.x * 0.2, y: 200 });
    assert.match(await game.waitForLog('== CHECK RESULT', { since }), /^== CHECK RESULT True /, 'left is Guilty');
    assert.match(game.logsSince(since).find((l) => l.startsWith('Input: PointerDown')), /PointerDown \(-/);
  });
});

describe('a desktop window as wide', () => {
  test('fills the bars with the room too, and shows no note', async () => {
    const game = await h.open({
      query: 'logUi=1',
      device: { viewport: kSideways, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
    });
    await game.waitForButton('playGame', { since: 0 });
    await game.frames(30);
    await expectRoomInTheBars(game);
    assert.equal(await game.page.isVisible('#turn-hint'), false);
    assert.equal(game.countLogs('Page: turn hint'), 0);
    await game.close();
  });
});
