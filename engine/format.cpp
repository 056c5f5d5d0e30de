#include "engine/format.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

// The exact decimal digits of a finite, non-negative double (no leading
// zeros; "0" for zero) and how many of them lie after the decimal point.
// Every double is an integer times a power of two, so its decimal expansion
// ends: n * 2^-k = n * 5^k / 10^k. Worked in base 10^9 limbs, least
// significant first.
struct Decimal {
  std::string digits;
  int fraction = 0;
};

Decimal ExactDigits(double v) {
  int exp2 = 0;
  const double m = std::frexp(v, &exp2);  // v = m * 2^exp2, m in [0.5, 1)
  uint64_t n = static_cast<uint64_t>(std::ldexp(m, 53));
  exp2 -= 53;
  while (n && !(n & 1)) {
    n >>= 1;
    ++exp2;
  }
  constexpr uint32_t kBase = 1000000000u;
  std::vector<uint32_t> limbs = {static_cast<uint32_t>(n % kBase), static_cast<uint32_t>(n / kBase % kBase),
                                 static_cast<uint32_t>(n / kBase / kBase)};
  auto multiply = [&](uint32_t by, int times) {
    for (; times > 0; --times) {
      uint64_t carry = 0;
      for (uint32_t& l : limbs) {
        const uint64_t x = static_cast<uint64_t>(l) * by + carry;
        l = static_cast<uint32_t>(x % kBase);
        carry = x / kBase;
      }
      while (carry) {
        limbs.push_back(static_cast<uint32_t>(carry % kBase));
        carry /= kBase;
      }
    }
  };
  Decimal d;
  if (exp2 >= 0) {
    multiply(1u << 29, exp2 / 29);
    multiply(1u << (exp2 % 29), 1);
  } else {
    d.fraction = -exp2;
    multiply(1220703125u, d.fraction / 13);  // 5^13
    uint32_t rest = 1;
    for (int i = 0; i < d.fraction % 13; ++i) rest *= 5;
    multiply(rest, 1);
  }
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  char buf[10];
  for (size_t i = limbs.size(); i-- > 0;) {
    uint32_t l = limbs[i];
    for (int j = 8; j >= 0; --j, l /= 10) buf[j] = static_cast<char>('0' + l % 10);
    if (i + 1 == limbs.size()) {
      int skip = 0;
      while (skip < 8 && buf[skip] == '0') ++skip;
      d.digits.append(buf + skip, static_cast<size_t>(9 - skip));
    } else {
      d.digits.append(buf, 9);
    }
  }
  return d;
}

// Keeps the first `keep` digits (none when keep <= 0), rounding the rest
// half to even as printf does; true when the rounding carried out of the
// first digit (the kept digits then gained a leading 1).
bool RoundTo(std::string& digits, int keep) {
  const int size = static_cast<int>(digits.size());
  if (keep >= size) return false;
  bool up = false;
  if (keep >= 0) {
    const char first = digits[static_cast<size_t>(keep)];
    const bool restZero = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) == std::string::npos;
    const bool odd = keep > 0 && (digits[static_cast<size_t>(keep) - 1] - '0') % 2 == 1;
    up = first > '5' || (first == '5' && (!restZero || odd));
  }
  digits.resize(keep > 0 ? static_cast<size_t>(keep) : 0);
  if (!up) return false;
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Writes sign, "inf" or "nan" and returns false for values that have no
// digits; otherwise writes the sign and returns true.
bool Sign(std::string& out, double v) {
  if (std::signbit(v)) out.push_back('-');
  if (std::isnan(v)) out += "nan";
  else if (std::isinf(v)) out += "inf";
  else return true;
  return false;
}

// `digits` with the last `fraction` of them after the point; a negative
// fraction is that many zeros before it.
void AppendDigits(std::string& out, const std::string& digits, int fraction) {
  const int whole = static_cast<int>(digits.size()) - fraction;
  if (whole <= 0) out.push_back('0');
  else out.append(digits, 0, static_cast<size_t>(whole));
  if (fraction < 0) out.append(static_cast<size_t>(-fraction), '0');
  if (fraction <= 0) return;
  out.push_back('.');
  if (whole < 0) out.append(static_cast<size_t>(-whole), '0');
  out.append(digits, static_cast<size_t>(whole > 0 ? whole : 0), std::string::npos);
}

}  // namespace

void AppendUInt(std::string& out, unsigned long long v, int minDigits) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  for (; minDigits > n; --minDigits) out.push_back('0');
  while (n) out.push_back(buf[--n]);
}

void AppendInt(std::string& out, long long v) {
  if (v < 0) {
    out.push_back('-');
    // Negated in unsigned arithmetic, so the most negative value survives.
    AppendUInt(out, 0ull - static_cast<unsigned long long>(v));
  } else {
    AppendUInt(out, static_cast<unsigned long long>(v));
  }
}

void AppendHex(std::string& out, unsigned long long v, int minDigits) {
  char buf[16];
  int n = 0;
  do {
    buf[n++] = "0123456789ABCDEF"[v & 0xf];
    v >>= 4;
  } while (v);
  for (; minDigits > n; --minDigits) out.push_back('0');
  while (n) out.push_back(buf[--n]);
}

void AppendFixed(std::string& out, double v, int decimals) {
  if (!Sign(out, v)) return;
  Decimal d = ExactDigits(std::fabs(v));
  const int whole = static_cast<int>(d.digits.size()) - d.fraction;
  if (decimals < d.fraction) {
    RoundTo(d.digits, whole + decimals);
  } else {
    d.digits.append(static_cast<size_t>(decimals - d.fraction), '0');
  }
  // A value that rounds to nothing keeps its zeros: "0.00".
  if (d.digits.empty()) d.digits = "0";
  AppendDigits(out, d.digits, decimals);
}

void AppendFloat(std::string& out, double v) {
  constexpr int kDigits = 6;
  if (!Sign(out, v)) return;
  if (v == 0.0) {
    out.push_back('0');
    return;
  }
  Decimal d = ExactDigits(std::fabs(v));
  int exp10 = static_cast<int>(d.digits.size()) - d.fraction - 1;
  if (RoundTo(d.digits, kDigits)) {
    ++exp10;
    d.digits.pop_back();
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);  // %g drops trailing zeros
  if (exp10 >= -4 && exp10 < kDigits) {
    AppendDigits(out, d.digits, static_cast<int>(d.digits.size()) - 1 - exp10);
    return;
  }
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1, std::string::npos);
  }
  out += exp10 < 0 ? "e-" : "e+";
  AppendUInt(out, static_cast<unsigned long long>(exp10 < 0 ? -exp10 : exp10), 2);
}

}  // namespace eng
