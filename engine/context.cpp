/*
 * Sends a line to the current context's log, or to stderr when there is no context or no log.
 */
#include "engine/context.h"

#include <cstdio>

namespace eng {

void LogLine(const std::string& line) {
  if (g_currentContext && g_currentContext->services.log)
    g_currentContext->services.log->Write(line);
  else
    std::fputs((line + '\n').c_str(), stderr);
}

}  // namespace eng
