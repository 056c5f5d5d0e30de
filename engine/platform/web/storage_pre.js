// Persistent storage of the web build: an IndexedDB-backed directory at
// /persist, loaded before main() runs.
//
// First the page claims the save for itself: one tab (or window) of the site
// at a time may write it, or two tabs would save over each other's days. The
// claim is a Web Lock held for the page's life; where the Web Locks API is
// missing (a plain-http page on the local network), tabs ask each other over
// a BroadcastChannel. A page that finds the save claimed still loads it, to
// show the player's progress, but never writes ('elsewhere' is set).
//
// main() waits on run dependencies until the claim is settled and the stored
// files are in memory. If IndexedDB is missing, refuses to open, fails or
// takes longer than kLoadTimeoutMs, the game still starts, from an empty
// in-memory /persist, and storage stays read-only for the whole session: what
// we could not read is never overwritten. Module['gavelStorage'] holds the
// state for the C++ side (web_storage.cpp) and the browser tests.
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  var kDir = '/persist';
  var kLoadTimeoutMs = 5000;
  var kClaimName = 'gavel-save';
  var kClaimTimeoutMs = 2000;  // the Web Locks answer is immediate; this only guards a stuck one
  var kAskAroundMs = 300;      // BroadcastChannel: how long other tabs have to answer
  var st = Module['gavelStorage'] = {
    'dir': kDir,
    'state': 'loading',   // then 'loaded', 'missing', 'failed' or 'timeout'
    'reason': '',
    'writable': false,
    'claim': 'asking',    // then 'lock' or 'channel' (ours), 'elsewhere', or 'unknown'
    'elsewhere': false,   // another tab of the site holds the save
    'busy': false,        // a save to IndexedDB is running
    'again': false,       // another one is wanted after it
    'runs': 0,            // saves started
    'saves': 0,           // saves completed without error
    'lastError': ''
  };
  FS.mkdir(kDir);

  // Calls done(claim) once: 'lock', 'channel', 'elsewhere' or 'unknown'.
  function claimSave(done) {
    var answered = false;
    function answer(claim) {
      if (answered) return;
      answered = true;
      done(claim);
    }
    var locks = null;
    try { locks = navigator['locks'] || null; } catch (e) { locks = null; }
    if (locks && locks['request']) {
      window.setTimeout(function () { answer('unknown'); }, kClaimTimeoutMs);
      locks['request'](kClaimName, { 'ifAvailable': true }, function (lock) {
        if (!lock) {
          answer('elsewhere');
          return undefined;
        }
        answer('lock');
        return new Promise(function () {});  // held until the page goes
      }).catch(function (e) {
        window.console.warn('Web storage: the Web Locks API failed: ' + e);
        answer('unknown');
      });
      return;
    }
    if (typeof BroadcastChannel != 'function') {
      answer('unknown');
      return;
    }
    // Ask whether any tab holds the save. The holder answers; two tabs asking
    // at once settle it by their ids, the smaller one keeps the save.
    var channel = new BroadcastChannel(kClaimName);
    var id = Math.random();
    var mine = false;
    var claimedElsewhere = false;
    channel.onmessage = function (event) {
      var m = event.data || {};
      if (m['owned']) claimedElsewhere = true;
      if (m['ask'] !== undefined && m['ask'] !== id && (mine || (!answered && id < m['ask']))) {
        channel.postMessage({ 'owned': true });
      }
    };
    channel.postMessage({ 'ask': id });
    window.setTimeout(function () {
      mine = !claimedElsewhere;
      if (!mine) channel.close();
      answer(mine ? 'channel' : 'elsewhere');
    }, kAskAroundMs);
  }

  function loadStored() {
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
      st['writable'] = state === 'loaded' && !st['elsewhere'];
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
  }

  addRunDependency('gavel-claim');
  claimSave(function (claim) {
    st['claim'] = claim;
    st['elsewhere'] = claim === 'elsewhere';
    if (claim === 'unknown') window.console.warn('Web storage: cannot tell whether another tab has the game open');
    loadStored();  // adds its own dependency before ours goes
    removeRunDependency('gavel-claim');
  });
});
