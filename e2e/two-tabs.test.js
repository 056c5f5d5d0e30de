// Two tabs of the site on one phone: only the first may write the save. The
// second still starts (with the stored progress), says on its title that the
// game is open elsewhere, and writes nothing, however it is left. Closing the
// first frees the save for the next tab. Checked with the Web Locks API and
// with the BroadcastChannel the page falls back to without it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { Harness, GamePage } = require('./harness');

const kElsewhereNotice = "Web: save notice shown: Gavel is open in another window: progress here won't be saved";

// A browser without the Web Locks API (as on a plain-http page).
function withoutWebLocks() {
  Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
}

const kShots = path.join(__dirname, 'test-results');

// Another tab of the same phone (same storage, same locks).
async function openTab(first, { initScript, query = 'logUi=1' }) {
  const tab = new GamePage(first.harness, first.context);
  await tab.attach(await first.context.newPage(), initScript);
  await tab.goto(query);
  return tab;
}

const h = Harness.forThisFile();

describe('two tabs on one save', () => {
  const cases = [
    { name: 'Web Locks', initScript: null, claim: 'lock' },
    { name: 'BroadcastChannel', initScript: withoutWebLocks, claim: 'channel' },
  ];
  for (const c of cases) {
    test(`${c.name}: the second tab shows the game is open elsewhere and never saves`, async () => {
      const first = await h.open({ query: 'logUi=1', initScript: c.initScript });
      await first.waitForButton('playGame');
      assert.equal((await first.storage()).claim, c.claim);
      assert.equal((await first.storage()).writable, true);
      assert.equal(first.countLogs('Web: save notice shown'), 0, 'a tab that saves shows no notice');
      await first.pauseAndSave();
      const stored = await first.storedFiles();

      const second = await openTab(first, { initScript: c.initScript });
      const st = await second.storage();
      assert.equal(st.claim, 'elsewhere');
      assert.equal(st.state, 'loaded', 'it still reads the stored progress');
      assert.equal(st.writable, false);
      await second.waitForLog('Web storage: Gavel is open in another tab or window; this one saves nothing');
      await second.waitForLog(kElsewhereNotice);
      if (c.claim === 'lock') {
        fs.mkdirSync(kShots, { recursive: true });
        await second.page.screenshot({ path: path.join(kShots, 'two-tabs-second.png') });
      }

      // Left on its title, it pauses and quits as a tab does: refused each time.
      const since = second.mark();
      await second.setHidden(true);
      await second.waitForLog('DataManager: saving is switched off', { since });
      await second.setHidden(false);
      const played = second.mark();
      await second.tapButton('playGame', { since: 0 });
      await second.waitForLog('Button Clicked: playGame', { since: played });
      await second.waitForLog('Web: save notice hidden', { since: played });
      assert.equal((await second.storage()).runs, 0, 'the second tab never wrote to IndexedDB');
      await second.leaveGame();  // and quitting saves nothing either
      assert.deepEqual(await first.storedFiles(), stored);

      // The first tab goes: the next one opened may save.
      await first.page.close();
      const third = await openTab(second, { initScript: c.initScript });
      assert.equal((await third.storage()).claim, c.claim);
      assert.equal((await third.storage()).writable, true);
      assert.equal(third.countLogs('Web: save notice shown'), 0);
      await second.close();
    });
  }
});
