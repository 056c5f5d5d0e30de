#include "engine/platform/web/web_storage.h"

#include <emscripten.h>

EM_JS(int, gavel_storage_writable, (), {
  var st = Module['gavelStorage'];
  return st && st['writable'] ? 1 : 0;
});

EM_JS(void, gavel_storage_field, (const char* name, char* out, int size), {
  var st = Module['gavelStorage'];
  stringToUTF8(st ? String(st[UTF8ToString(name)]) : 'missing', out, size);
});

EM_JS(void, gavel_storage_commit, (), {
  var st = Module['gavelStorage'];
  if (!st || !st['writable']) return;
  if (st['busy']) {
    st['again'] = true;
    return;
  }
  var run = function() {
    st['busy'] = true;
    st['again'] = false;
    FS.syncfs(false, function(err) {
      st['busy'] = false;
      if (err) {
        st['lastError'] = String(err && err.message || err);
        window.console.warn('Web storage: saving to IndexedDB failed: ' + st['lastError']);
      } else {
        st['saves']++;
      }
      if (st['again']) run();
    });
  };
  run();
});

namespace eng::web {

namespace {
std::string Field(const char* name) {
  char text[256];
  gavel_storage_field(name, text, int(sizeof text));
  return text;
}
}  // namespace

bool StorageWritable() { return gavel_storage_writable() != 0; }
void CommitStorage() { gavel_storage_commit(); }
std::string StorageState() { return Field("state"); }
std::string StorageProblem() { return Field("reason"); }

}  // namespace eng::web
