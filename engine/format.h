// Text for log lines, names and the save's JSON without iostreams or printf
// (the web build would carry their locale and format machinery for
// nothing). Append writes a value as an std::ostream with default flags
// writes it: integers in decimal, bool as 1 or 0, characters as themselves,
// floating point as printf's "%g". The digits are exact and rounded half to
// even, as printf rounds them. Pure functions; safe anywhere.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

void AppendInt(std::string& out, long long v);
// At least `minDigits` digits, zeros in front ("%02u").
void AppendUInt(std::string& out, unsigned long long v, int minDigits = 1);
void AppendHex(std::string& out, unsigned long long v, int minDigits = 1);  // upper case ("%06X")
void AppendFixed(std::string& out, double v, int decimals);                  // "%.<decimals>f"
void AppendFloat(std::string& out, double v);                                // "%g"

template <class T>
void Append(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out.push_back(v ? '1' : '0');
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    out.push_back(static_cast<char>(v));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    AppendInt(out, v);
  } else if constexpr (std::is_integral_v<T>) {
    AppendUInt(out, v);
  } else if constexpr (std::is_floating_point_v<T>) {
    AppendFloat(out, static_cast<double>(v));
  } else if constexpr (std::is_enum_v<T> && std::is_convertible_v<T, long long>) {
    AppendInt(out, static_cast<long long>(v));  // a plain enum, as its number
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_convertible_v<T, const char*>, "Append: only character pointers are text");
    if (v) out.append(v);  // a null text adds nothing rather than crash
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>, "Append: no text form for this type");
    out.append(std::string_view(v));
  }
}

// Concatenates the arguments into one line for the context's log.
template <class... Args>
std::string Concat(const Args&... args) {
  std::string s;
  (Append(s, args), ...);
  return s;
}

}  // namespace eng
