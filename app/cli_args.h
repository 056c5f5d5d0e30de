// Strict parsing of command-line values for the native front ends: the
// whole text must be the value (no trailing junk such as "5s", no NaN or
// infinity, no sign on a whole number) and lie in the given range. Each
// returns false on anything else and then leaves *out alone, so the caller
// can say what it wanted and exit with the usage code.
#pragma once
#include <cstdint>
#include <string_view>

namespace cli {

// A finite decimal number in [lo, hi]: "12", "0.5", "1e2".
bool ParseNumber(std::string_view text, double lo, double hi, double* out);
// Decimal digits only, in [lo, hi]: "0", "42".
bool ParseWhole(std::string_view text, uint64_t lo, uint64_t hi, uint64_t* out);
// "WxH", both whole numbers in [lo, hi]: "390x844".
bool ParseSize(std::string_view text, int lo, int hi, int* width, int* height);
// A file to write, named with `suffix` (any case): "day.wav". A name that
// starts with '-' is refused, so a forgotten value never swallows the next flag.
bool ParseOutFile(std::string_view text, std::string_view suffix);
// A file to read, by the same rule: "day.tape".
bool ParseInFile(std::string_view text, std::string_view suffix);

}  // namespace cli
