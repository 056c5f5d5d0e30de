// ENG_ASSERT: the engine's invariant checks. Built with GAVEL_INVARIANTS
// (Debug, RelWithDebInfo and the sanitizer tree) a broken invariant names the
// check and its place on stderr and aborts, so a test run stops where the
// state went wrong. Elsewhere the condition is not evaluated and the check
// costs nothing; it still compiles, so it cannot rot.
#pragma once

#if defined(GAVEL_INVARIANTS)
#include <cstdio>
#include <cstdlib>

namespace eng {
[[noreturn]] inline void AssertFailed(const char* check, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, check);
  std::fflush(stderr);
  std::abort();
}
}  // namespace eng

#define ENG_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::eng::AssertFailed(#cond, __FILE__, __LINE__))
#define ENG_INVARIANTS 1
#else
#define ENG_ASSERT(cond) static_cast<void>(sizeof(!(cond)))
#define ENG_INVARIANTS 0
#endif
