#include "engine/context.h"

#include <cstdio>

namespace eng {

namespace {
Context* current = nullptr;
}

Context& Ctx() { return *current; }
void SetCurrentContext(Context* ctx) { current = ctx; }

void LogLine(const std::string& line) {
  if (current && current->services.log)
    current->services.log->Write(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng
