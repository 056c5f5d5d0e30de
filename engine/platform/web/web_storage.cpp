/*
 * Passes requests from C++ to a record that JavaScript keeps in Module["gavelStorage"], and starts
 * the background copy with FS.syncfs(false), the direction that writes memory out to IndexedDB.
 * The C++ functions at the end hold no state: the flags, the texts and the progress of a copy live
 * in that record. A copy answers later through a callback, so CommitStorage can return before its
 * outcome is known.
 */
#include "engine/platform/web/web_storage.h"

#include <emscripten.h>

EM_JS(int, gavel_storage_writable, (), {
  var st = Module["gavelStorage"];
  return st && st["writable"] ? 1 : 0;
});

EM_JS(int, gavel_storage_elsewhere, (), {
  var st = Module["gavelStorage"];
  return st && st["elsewhere"] ? 1 : 0;
});

EM_JS(void, gavel_storage_field, (const char* name, char* out, int size), {
  var st = Module["gavelStorage"];
  stringToUTF8(st ? String(st[UTF8ToString(name)]) : "missing", out, size);
});

// emscripten's IDBFS never calls back when the IndexedDB transaction of a
// save fails, so a save that has not answered after kStuckMs counts as
// failed; otherwise one stuck save would hold back every later one.
EM_JS(void, gavel_storage_commit, (), {
  var kStuckMs = 10000;
  var st = Module["gavelStorage"];
  if (!st || !st["writable"]) return;
  if (st["busy"]) {
    st["again"] = true;
    return;
  }
  var run = function() {
    var id = ++st["runs"];
    var finish = function(error) {
      // A run that timed out can still answer later; by then busy is false or its id no longer
      // matches, so the late answer changes nothing.
      if (st["runs"] !== id || !st["busy"]) return;
      window.clearTimeout(timer);
      st["busy"] = false;
      if (error) {
        st["lastError"] = error;
        window.console.warn("Web storage: saving to IndexedDB failed: " + error);
      } else {
        st["saves"]++;
      }
      if (st["again"]) run();
    };
    var timer = window.setTimeout(function() { finish("no answer after " + kStuckMs + " ms"); }, kStuckMs);
    st["busy"] = true;
    st["again"] = false;
    try {
      FS.syncfs(false, function(err) { finish(err ? String(err && err.message || err) : ""); });
    } catch (e) {
      finish(String(e && e.message || e));
    }
  };
  run();
});

namespace eng::web {

namespace {
std::string Field(const char* name) {
  char text[256];
  // Longer text is cut to fit the 256 bytes, terminator included.
  gavel_storage_field(name, text, int(sizeof text));
  return text;
}
}  // namespace

bool StorageWritable() { return gavel_storage_writable() != 0; }
bool StorageHeldElsewhere() { return gavel_storage_elsewhere() != 0; }
void CommitStorage() { gavel_storage_commit(); }
std::string StorageState() { return Field("state"); }
std::string StorageProblem() { return Field("reason"); }

}  // namespace eng::web
