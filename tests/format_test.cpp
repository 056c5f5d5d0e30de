// Log lines and the save's JSON are built without iostreams; every value
// must read exactly as a default-formatted stream wrote it (the browser
// tests and people's scripts parse these lines).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/format.h"

namespace {

// The tests build each expected text with the standard library and compare the engine's formatter
// with it character by character. Streamed supplies what a default ostringstream writes, for
// Append and Concat; snprintf supplies the rest, for the fixed, %g, padded and hex forms.
// HardValues feeds the floating-point comparison with chosen and random doubles.
template <class T>
std::string Streamed(const T& v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

template <class T>
void ExpectAsStreamed(const T& v) {
  std::string out;
  eng::Append(out, v);
  EXPECT_EQ(out, Streamed(v));
}

TEST(Format, NumbersReadAsADefaultStreamWritesThem) {
  // The smallest value has no positive counterpart in its own type, so a formatter that simply
  // negates it would overflow.
  for (long long v : {0LL, 1LL, -1LL, 9LL, 10LL, -10LL, 1234567890123LL, std::numeric_limits<long long>::max(),
                      std::numeric_limits<long long>::min()})
    ExpectAsStreamed(v);
  for (int v : {0, 7, -42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) ExpectAsStreamed(v);
  for (int64_t v : {int64_t{-1}, std::numeric_limits<int64_t>::min()}) ExpectAsStreamed(v);
  for (unsigned long long v : {0ULL, 10ULL, std::numeric_limits<unsigned long long>::max()}) ExpectAsStreamed(v);
  for (size_t v : {size_t{0}, size_t{500}, std::numeric_limits<size_t>::max()}) ExpectAsStreamed(v);
  ExpectAsStreamed(uint32_t{4000000000u});
  // An unscoped enum converts to its integer, so this prints 42.
  enum Plain { kNone, kSome = 42 };
  ExpectAsStreamed(kSome);
  ExpectAsStreamed(short{-300});
  ExpectAsStreamed(static_cast<unsigned short>(65535));
  // Floating point: six significant digits, exponents past that, and the
  // odd values: what frame times, pixel ratios and scales print.
  for (double v : {0.0, -0.0, 1.0, 3.0, 2.625, 0.1, 1.0 / 3.0, -2.5, 100000.0, 123456.0, 1234567.0, 999999.5,
                   0.0001, 0.00001, 1e21, 1e-300, 5e-324, 1.7976931348623157e308, 16.6666666, 0.016666666,
                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::nan("")})
    ExpectAsStreamed(v);
  for (float v : {0.1f, 1.5f, 390.f, 844.25f, 1e-7f, 3.4028235e38f}) ExpectAsStreamed(v);
}

// The longest text asked for is the largest negative double at four decimals: a sign, 309 digits,
// a point and 4 more, 315 characters, so 512 is enough.
std::string Printf(const char* format, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Values where rounding is hard: exact ties, ties one step off, carries
// through nines, both ends of the range, and plain random bit patterns.
std::vector<double> HardValues() {
  // 0.125 to two places is an exact tie and goes to the even digit, 0.12, while 0.375 gives 0.38.
  // 999999.5 to no places carries through every nine to 1000000.
  std::vector<double> v = {0.125, 0.375, 2.5, 0.0625, 1.0005, 0.00005, 0.000015, 9.9995, 99.995, 999999.5,
                           9999995.0, 0.5, 1.5, 0.05, 0.005, 0.0005, 844.125, 1e15 + 0.5, 4503599627370497.0,
                           1e-5, 1e-4, 9.99999e-5, 0.0001, 999999.0, 1000000.0, 123456789.0, 5e-324, 2.2250738585072014e-308,
                           1.7976931348623157e308, 1e100, 1e22, 1e23, 33.333333333333336};
  // Loops over a copy, because push_back may reallocate v and invalidate the iterators.
  for (double x : std::vector<double>(v)) {
    v.push_back(std::nextafter(x, 0.0));
    // Aiming at 1e300 rather than infinity keeps the neighbour of the largest double finite: it
    // steps down instead.
    v.push_back(std::nextafter(x, 1e300));
    v.push_back(-x);
  }
  // A fixed seed, so a failing value comes back on the next run.
  std::mt19937_64 gen(20261224);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = gen();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Random bits can also spell infinities and NaNs, which are dropped here.
    if (std::isfinite(d)) v.push_back(d);
    // Thousandths from -1000 to 1000, rounded to float and then widened, so they carry float error
    // as the engine's float values do. The cast to int64_t comes before the subtraction, which
    // would wrap in unsigned arithmetic.
    v.push_back(static_cast<double>(static_cast<float>(static_cast<int64_t>(gen() % 2000001) - 1000000) / 1000.f));
    // Whole numbers below a million scaled by 2^-60 to 2^19. Their few significant bits make exact
    // ties common, such as 1 scaled by 2^-3, which is 0.125.
    v.push_back(std::ldexp(static_cast<double>(gen() % 1000000), static_cast<int>(gen() % 80) - 60));
  }
  return v;
}

TEST(Format, FloatingPointDigitsAreExactlyPrintfs) {
  for (double v : HardValues()) {
    const std::pair<const char*, int> fixed[] = {{"%.0f", 0}, {"%.2f", 2}, {"%.3f", 3}, {"%.4f", 4}};
    for (auto [format, decimals] : fixed) {
      std::string out;
      eng::AppendFixed(out, v, decimals);
      // Seventeen significant digits identify a double exactly, so the message is enough to
      // reproduce the case. ASSERT stops at the first mismatch among some 60,000 values.
      ASSERT_EQ(out, Printf(format, v)) << format << " of " << Printf("%.17g", v);
    }
    std::string g;
    eng::AppendFloat(g, v);
    ASSERT_EQ(g, Printf("%g", v)) << "%g of " << Printf("%.17g", v);
  }
}

TEST(Format, PaddedIntegersAndHexAsPrintfWritesThem) {
  char buf[32];
  // The widths are minimums: 5 becomes "05" but 100 stays "100", and 0x12 becomes "000012" while
  // 0xFFFFFFFF keeps all eight digits.
  for (unsigned v : {0u, 5u, 9u, 10u, 24u, 100u, 0xABCDEFu, 0x12u, 0xFFFFFFu, 0xFFFFFFFFu}) {
    std::string dec, hex;
    eng::AppendUInt(dec, v, 2);
    eng::AppendHex(hex, v, 6);
    std::snprintf(buf, sizeof buf, "%02u", v);
    EXPECT_EQ(dec, buf);
    std::snprintf(buf, sizeof buf, "%06X", v);
    EXPECT_EQ(hex, buf);
  }
}

TEST(Format, TextCharactersAndBooleansReadAsAStreamWritesThem) {
  ExpectAsStreamed('x');
  // All three char types must print as letters, not as their codes.
  ExpectAsStreamed(static_cast<signed char>('A'));
  ExpectAsStreamed(static_cast<unsigned char>('z'));
  ExpectAsStreamed(true);
  ExpectAsStreamed(false);
  ExpectAsStreamed("a literal");
  ExpectAsStreamed(std::string("a string with\na line break"));
  ExpectAsStreamed(std::string_view("a view"));
  const char* text = "a pointer";
  ExpectAsStreamed(text);
  // The array is longer than its text, so the output must end at the terminator, not at the
  // array's size.
  char buffer[16] = "in a buffer";
  ExpectAsStreamed(buffer);
}

TEST(Format, ConcatJoinsMixedValuesIntoOneLine) {
  std::ostringstream s;
  // 3.0 prints as "3" and true as "1", so the line ends in "0.5 71".
  s << "Web: canvas " << 1170 << "x" << 2532 << " px at " << 3.0 << "x; " << 0.5f << ' ' << size_t{7} << true;
  EXPECT_EQ(eng::Concat("Web: canvas ", 1170, "x", 2532, " px at ", 3.0, "x; ", 0.5f, ' ', size_t{7}, true),
            s.str());
  EXPECT_EQ(eng::Concat(), "");
  // A null text adds nothing (a stream would drop the rest of the line).
  const char* none = nullptr;
  EXPECT_EQ(eng::Concat("before ", none, "after"), "before after");
}

}  // namespace
