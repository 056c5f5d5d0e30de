// Storage of the web front end: the save directory /persist lives in memory
// and is mirrored to IndexedDB (storage_pre.js mounts and loads it before
// main runs).
//
// After writing a save, the save code calls Commit: it copies /persist to
// IndexedDB in the background, one copy at a time; a Commit during a copy
// queues exactly one more, which starts when the running one ends, so the
// last save always lands. A copy that never answers counts as failed after
// a while and cannot hold back the ones after it.
//
// If the stored data could not be loaded (no IndexedDB, an error, a
// timeout), Writable is false for the whole session: the game runs from
// memory and Commit does nothing, so a stored save we could not read is
// never overwritten. The same when another tab of the site holds the save
// (StorageHeldElsewhere): this one reads it but never writes. Safe to call
// from any callback.
#pragma once
#include <string>

#include "engine/platform/system_services.h"

namespace eng::web {

constexpr const char* kStorageDir = "/persist";

bool StorageWritable();
bool StorageHeldElsewhere();
void CommitStorage();
// "loaded", "missing", "failed" or "timeout", and why (empty when loaded).
std::string StorageState();
std::string StorageProblem();

// The files themselves are plain POSIX files on emscripten's file system.
class WebStorage : public DirStorage {
 public:
  std::string DataDir() override { return kStorageDir; }  // mounted by storage_pre.js
  bool Writable() { return StorageWritable(); }
  void Commit() { CommitStorage(); }
};

}  // namespace eng::web
