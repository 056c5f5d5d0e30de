// Persistent storage of the web build: an IndexedDB-backed directory at
// /persist, loaded before main() runs.
//
// main() waits on a run dependency until the stored files are in memory. If
// IndexedDB is missing, refuses to open, fails or takes longer than
// kLoadTimeoutMs, the game still starts, from an empty in-memory /persist,
// and storage stays read-only for the whole session: what we could not read
// is never overwritten. Module['gavelStorage'] holds the state for the C++
// side (web_storage.cpp) and the browser tests.
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  var kDir = '/persist';
  var kLoadTimeoutMs = 5000;
  var st = Module['gavelStorage'] = {
    'dir': kDir,
    'state': 'loading',   // then 'loaded', 'missing', 'failed' or 'timeout'
    'reason': '',
    'writable': false,
    'busy': false,        // a save to IndexedDB is running
    'again': false,       // another one is wanted after it
    'runs': 0,            // saves started
    'saves': 0,           // saves completed without error
    'lastError': ''
  };
  FS.mkdir(kDir);

  var idb = null;
  try { idb = window.indexedDB || null; } catch (e) { st['reason'] = String(e); }
  if (!idb) {
    st['state'] = 'missing';
    st['reason'] = st['reason'] || 'IndexedDB is not available';
    return;
  }

  FS.mount(IDBFS, {}, kDir);
  addRunDependency('gavel-storage');
  var settled = false;
  function settle(state, reason) {
    if (settled) {
      if (state !== 'timeout') window.console.warn('Web storage: IndexedDB answered after the timeout; staying in memory');
      return;
    }
    settled = true;
    st['state'] = state;
    st['reason'] = reason;
    st['writable'] = state === 'loaded';
    removeRunDependency('gavel-storage');
  }
  var timer = window.setTimeout(function () { settle('timeout', 'IndexedDB did not answer in ' + kLoadTimeoutMs + ' ms'); }, kLoadTimeoutMs);
  try {
    FS.syncfs(true, function (err) {
      window.clearTimeout(timer);
      settle(err ? 'failed' : 'loaded', err ? String(err && err.message || err) : '');
    });
  } catch (e) {
    window.clearTimeout(timer);
    settle('failed', String(e && e.message || e));
  }
});
