/*
 * Searches logged lines by substring and puts a switchable failure in front of the real atomic
 * write.
 */
#include "engine/testing/doubles.h"

#include <cstdio>

namespace eng {

void MemoryLog::Write(const std::string& line) {
  lines.push_back(line);
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}
bool MemoryLog::Contains(const std::string& text) const { return Count(text) > 0; }
// Counts matching lines, not occurrences: a line holding text twice adds one, and an empty text
// matches every line.
int MemoryLog::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

bool FaultyStorage::WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  if (failWrites.empty()) return DirStorage::WriteAtomic(path, bytes, why);
  if (why) *why = failWrites;
  return false;
}

}  // namespace eng
