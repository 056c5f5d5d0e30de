// Fuzz target: the save reader and the load-time repairs on arbitrary bytes.
// A refused input leaves the record untouched and says why; an accepted one
// is repaired into the day sequence's invariants and survives a write and a
// read unchanged, with nothing left to repair.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/context.h"
#include "engine/testing/doubles.h"
#include "game/data_manager.h"
#include "game/save_data.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "save_decode_fuzz: %s\n", what);
  std::abort();
}

eng::MemoryLog& QuietLog() {
  static eng::MemoryLog log;
  static eng::Context ctx([] {
    eng::Services s;
    s.log = &log;
    return s;
  }());
  eng::SetCurrentContext(&ctx);
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog().lines.clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SaveData sentinel;
  sentinel.gold = -77;
  sentinel.grades = {"sentinel"};
  SaveData record = sentinel;
  std::string why;
  bool repaired = false;
  if (!DecodeSaveData(bytes, record, &why, &repaired)) {
    Check(record == sentinel, "a refused input changed the record");
    Check(!why.empty(), "a refused input gave no reason");
    return 0;
  }
  Check(record.grades.size() <= static_cast<size_t>(kGradeSlots), "more grades than slots");
  DataManager::Repair(record);
  Check(record.currentLevel >= 0 && record.currentLevel <= 5, "currentLevel outside the case book");
  Check(!record.grades.empty() && record.grades.size() <= static_cast<size_t>(kGradeSlots),
        "grade list not within 1..500 after repair");
  Check(!DataManager::Repair(record), "a repaired record still needed repairs");

  const std::string written = EncodeSaveData(record);
  SaveData back;
  bool again = true;
  Check(DecodeSaveData(written, back, &why, &again), "our own bytes were refused");
  Check(!again, "our own bytes needed repairs");
  Check(back == record, "a written record read back differently");
  Check(EncodeSaveData(back) == written, "writing is not stable");
  return 0;
}
