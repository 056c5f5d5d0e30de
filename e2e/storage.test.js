// Saves on the web: the IndexedDB-backed /persist directory. Whatever goes
// wrong with IndexedDB, the game still starts, says in its log that it runs
// from memory, and leaves what is stored untouched.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { Harness } = require('./harness');

// Breaks IndexedDB in pages whose URL has ?idb=missing|throws|silent.
function breakIndexedDb() {
  const mode = new URLSearchParams(location.search).get('idb');
  if (mode === 'missing') {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  } else if (mode === 'throws') {
    IDBFactory.prototype.open = function () { throw new DOMException('refused for the test', 'SecurityError'); };
  } else if (mode === 'silent') {
    IDBFactory.prototype.open = function () { return {}; };  // a request that never answers
  }
}

const h = Harness.forThisFile();

describe('when IndexedDB cannot be used', () => {
  const cases = [
    { idb: 'missing', state: 'missing', reason: /IndexedDB is not available/ },
    { idb: 'throws', state: 'failed', reason: /refused for the test/ },
    { idb: 'silent', state: 'timeout', reason: /did not answer/ },  // waits out the 5 s timeout
  ];
  for (const c of cases) {
    test(`${c.idb}: the game starts from memory and says so`, async () => {
      const game = await h.open({ query: `idb=${c.idb}`, initScript: breakIndexedDb });
      const st = await game.storage();
      assert.equal(st.state, c.state);
      assert.equal(st.writable, false);
      assert.match(st.reason, c.reason);
      const line = await game.waitForLog(`Web storage: ${c.state} (`);
      assert.match(line, /running from memory, nothing is saved this session/);
      await game.close();
    });
  }
});

describe('a stored save the game could not read', () => {
  test('is still there, unchanged, in the next session that can read it', async () => {
    const game = await h.open({ initScript: breakIndexedDb });
    await game.pauseAndSave();
    await game.leaveGame();
    const stored = Buffer.from('an earlier session\'s save').toString('base64');
    const path = '/persist/coresaverRawFinal3b.gd';
    await game.writeStoredFile(path, stored);

    await game.goto('idb=throws');
    assert.equal((await game.storage()).writable, false);
    const since = game.mark();
    await game.setHidden(true);  // the game saves on pausing...
    await game.waitForLog('DataManager: saving is switched off', { since });  // ...and is refused
    await game.leaveGame();  // quitting saves again, refused again

    const files = await game.storedFiles();
    assert.equal(files[path] && files[path].bytes, stored);
    await game.close();
  });
});
