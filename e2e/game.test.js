// A day in court on a phone, by touch: PLAY, close the evidence panel,
// dismiss the tutorial, a vertical swipe that is no verdict, five verdict
// swipes, the results. Then what the day leaves behind: the save survives a
// reload, and a damaged save is moved aside rather than lost.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { Harness } = require('./harness');

const kSavePath = '/persist/coresaverRawFinal3b.gd';
const kSelectionBuzz = [8];  // web_haptics.cpp: HapticPattern::Selection
// Who is guilty in the first two cases (cases/level_details.cpp).
const kDayOneTruths = ['False', 'True', 'False', 'False', 'True'];
const kDayTwoTruths = ['False', 'False', 'True', 'False', 'True'];

// The grade a day earns: the number of verdicts that matched the truth.
function gradeFor(directions, truths) {
  const correct = directions.filter((d, i) => (d < 0) === (truths[i] === 'True')).length;
  return ['F', 'F', 'D', 'C', 'B', 'A'][correct];
}

// Screenshots to look at after a run: e2e/test-results/<name>.png.
const kShots = path.join(__dirname, 'test-results');
async function shoot(game, name) {
  fs.mkdirSync(kShots, { recursive: true });
  await game.page.screenshot({ path: path.join(kShots, `${name}.png`) });
}

// Records what the game asks the vibrator for.
function recordVibrations() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

// Swipes one verdict per suspect once each hearing opens (-1 left = Guilty,
// +1 right = Not Guilty); returns the truths the game checked them against.
async function hearSuspects(game, verdicts) {
  const truths = [];
  let since = game.mark();
  for (const [i, direction] of verdicts.entries()) {
    if (i > 0) await game.waitForLog('Web: swipe area shown', { since });
    since = game.mark();
    await game.swipeVerdict(direction);
    const line = await game.waitForLog('== CHECK RESULT', { since });
    const [, verdict, truth] = /^== CHECK RESULT (True|False)  (True|False)$/.exec(line);
    assert.equal(verdict, direction < 0 ? 'True' : 'False', 'left is Guilty, right is Not Guilty');
    truths.push(truth);
    await game.waitForLog('Web: swipe area hidden', { since });
  }
  return truths;
}

const h = Harness.forThisFile();

describe('a day in court', () => {
  let game;
  before(async () => {
    game = await h.open({ query: 'logUi=1', initScript: recordVibrations });
  });
  after(async () => {
    await game.close();
  });

  async function vibrationsSince(count) {
    return (await game.page.evaluate(() => window.vibrations)).slice(count);
  }

  test('PLAY starts the day, with a selection buzz', async () => {
    await game.waitForButton('playGame', { since: 0 });
    await shoot(game, 'title');
    const since = game.mark();
    const buzzes = (await vibrationsSince(0)).length;
    await game.tapButton('playGame', { since: 0 });
    await game.waitForLog('Button Clicked: playGame', { since });
    assert.deepEqual(await vibrationsSince(buzzes), [kSelectionBuzz]);
  });

  test('the evidence panel closes with its button', async () => {
    const since = game.mark();
    await game.tapButton('exitEvidence', { since });
    await game.waitForLog('Button Clicked: exitEvidence', { since });
  });

  test('the tutorial is dismissed with OK', async () => {
    const since = game.mark();
    await game.tapButton('okTutorial', { since });
    await game.waitForLog('Button Clicked: okTutorial', { since });
    await game.frames(20);
    await shoot(game, 'hearing');
  });

  test('a vertical swipe gives no verdict and keeps the hearing open', async () => {
    await game.waitForLog('Web: swipe area shown');
    const since = game.mark();
    const { w, h: height } = game.area().logical;
    await game.swipeGame({ x: w / 2, y: height * 0.3 }, { x: w / 2, y: height * 0.6 });
    await game.waitForLog(/^(Up|Down)$/, { since });
    await game.frames(10);
    assert.equal(game.countLogs('== CHECK RESULT', since), 0);
    assert.equal(game.countLogs('Web: swipe area hidden', since), 0);
  });

  test('five verdict swipes, then the results with the grade they earn', async () => {
    const since = game.mark();
    const directions = [-1, 1, -1, 1, -1];
    const truths = await hearSuspects(game, directions);
    assert.deepEqual(truths, kDayOneTruths);
    const grade = gradeFor(directions, truths);
    assert.equal(grade, 'D');
    await game.waitForLog(`Web: saved currentLevel 1 grades ${grade},,,,,`, { since });
    await game.waitForButton('next', { since });
    await game.frames(30);
    await shoot(game, 'results');
  });

  test('the day is saved, and after a reload the next day\'s case is heard', async () => {
    await game.storageIdle({ saves: 1 });
    const stored = await game.storedFiles();
    assert.ok(stored[kSavePath] && stored[kSavePath].bytes.length > 0, 'a save file is stored');

    let since = game.mark();
    await game.reload();
    await game.waitForLog('Web storage: loaded from IndexedDB', { since });
    await game.waitForLog('Web: saved currentLevel 1 grades D,,,,,', { since });  // the start-up save
    await game.tapButton('playGame', { since });
    assert.equal(game.countLogs('DataManager:', since), 0, 'the save loads without complaint');
    since = game.mark();
    await game.tapButton('exitEvidence', { since });
    since = game.mark();
    await game.tapButton('okTutorial', { since });
    assert.deepEqual(await hearSuspects(game, [1, 1, 1, 1, 1]), kDayTwoTruths);
  });
});

describe('a damaged save', () => {
  test('is moved aside and kept, and the game starts afresh', async () => {
    const game = await h.open({ query: 'logUi=1' });
    await game.pauseAndSave();
    await game.leaveGame();
    const damaged = Buffer.from('this is not a save record').toString('base64');
    await game.writeStoredFile(kSavePath, damaged);

    const since = game.mark();
    await game.goto('logUi=1');
    const line = await game.waitForLog('is damaged', { since });
    assert.match(line, /moved aside as \/persist\/coresaverRawFinal3b\.gd\.bad/);
    await game.waitForButton('playGame', { since });

    // The next save stores the fresh record and keeps the damaged bytes aside.
    await game.pauseAndSave();
    await game.leaveGame();
    const files = await game.storedFiles();
    assert.equal(files[`${kSavePath}.bad`] && files[`${kSavePath}.bad`].bytes, damaged);
    await game.close();
  });
});
