/*
 * Turns command-line text into checked numbers, sizes and file names. The number parsers read into
 * a local and store the result only once every check has passed; ParseSize builds on ParseWhole,
 * and both file-name parsers share one suffix test.
 */
#include "app/cli_args.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace cli {

bool ParseNumber(std::string_view text, double lo, double hi, double* out) {
  double v = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // For "5s" from_chars succeeds but stops at the s, so ptr != end rejects it. NaN would pass both
  // range comparisons, hence isfinite.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseWhole(std::string_view text, uint64_t lo, uint64_t hi, uint64_t* out) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseSize(std::string_view text, int lo, int hi, int* width, int* height) {
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  // A negative lo would turn huge as uint64_t. "390x844x2" fails because its second part is
  // "844x2".
  if (x == std::string_view::npos || lo < 0 || !ParseWhole(text.substr(0, x), lo, hi, &w) ||
      !ParseWhole(text.substr(x + 1), lo, hi, &h))
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

namespace {
bool ParseFileName(std::string_view text, std::string_view suffix) {
  // Requiring a longer text refuses a bare ".wav" and keeps the subtraction below from wrapping.
  if (text.size() <= suffix.size() || text.front() == '-') return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}
}  // namespace

bool ParseOutFile(std::string_view text, std::string_view suffix) { return ParseFileName(text, suffix); }
bool ParseInFile(std::string_view text, std::string_view suffix) { return ParseFileName(text, suffix); }

}  // namespace cli
