#include "support/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace quorvet {

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr uint64_t kScale[] = {1, 10, 100, 1000, 10000};

void appendStars(std::string& out, int width) { out.append(static_cast<size_t>(width), '*'); }

void appendRightAligned(std::string& out, const char* text, size_t len, int width) {
  if (static_cast<int>(len) > width) {
    appendStars(out, width);
    return;
  }
  out.append(static_cast<size_t>(width) - len, ' ');
  out.append(text, len);
}

void appendSpecial(std::string& out, double value, int width) {
  const char* text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (value > 0) {
    text = width >= 8 ? "Infinity" : "Inf";
  } else {
    text = width >= 9 ? "-Infinity" : "-Inf";
  }
  appendRightAligned(out, text, std::strlen(text), width);
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `v` backwards, ending just before `end`, two
// at a time.
char* putDigits(char* end, uint64_t v) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// Fw.d of what the integer path does not take, through printf.
char* putFixedSlow(char* to, double value, int width, int decimals) {
  std::string text;
  if (!std::isfinite(value)) {
    appendSpecial(text, value, width);
  } else {
    char buf[400];
    int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (len < 0 || len >= static_cast<int>(sizeof buf)) {
      appendStars(text, width);
    } else {
      char* p = buf;
      // As on the integer path: a leading zero that alone does not fit goes.
      const int sign = buf[0] == '-' ? 1 : 0;
      if (len == width + 1 && buf[sign] == '0' && buf[sign + 1] == '.') {
        buf[sign] = buf[0];
        ++p;
        --len;
      }
      appendRightAligned(text, p, static_cast<size_t>(len), width);
    }
  }
  std::memcpy(to, text.data(), static_cast<size_t>(width));
  return to + width;
}

}  // namespace

void appendInt(std::string& out, int64_t value, int width) {
  char buf[24];
  char* end = buf + sizeof buf;
  uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* p = putDigits(end, mag);
  if (value < 0) *--p = '-';
  appendRightAligned(out, p, static_cast<size_t>(end - p), width);
}

void appendFixed(std::string& out, double value, int width, int decimals) {
  char buf[kMaxFixedWidth];
  out.append(buf, static_cast<size_t>(putFixed(buf, value, width, decimals) - buf));
}

namespace {

// 1 when a value with fraction `rest` (in [0, 1)) above `units` rounds up,
// ties to even; free of branches, as the outcome follows no pattern.
inline uint64_t roundsUp(double rest, uint64_t units) {
  return static_cast<uint64_t>(rest > 0.5) | (static_cast<uint64_t>(rest == 0.5) & units & 1);
}

// The integer path of Fw.d. Width and decimals come either as plain ints or
// as compile-time constants (the table layouts), so that the loops and
// copies of the common layouts are fixed in size.
template <typename Width, typename Decimals>
char* fixedLayout(char* to, double value, Width width, Decimals decimals) {
  char* const end = to + width;
  const double mag = std::fabs(value);
  // A float scaled by 10^d (d <= 4) is exact in double, so rounding the
  // product rounds the binary value itself. Other values (doubles that are
  // not floats, non-finite ones, d > 4, magnitudes whose scaled value leaves
  // the 64-bit integers) go through printf.
  if (decimals > 4 || !(mag * kPow10[decimals] < 9.0e18) ||
      static_cast<double>(static_cast<float>(value)) != value)
    return putFixedSlow(to, value, width, decimals);

  const double scaled = mag * kPow10[decimals];
  uint64_t units = static_cast<uint64_t>(static_cast<int64_t>(scaled));  // below 2^63
  const double rest = scaled - static_cast<double>(units);               // exact
  units += roundsUp(rest, units);

  const uint64_t scale = kScale[decimals];
  const uint64_t whole = units / scale;
  uint64_t frac = units % scale;
  int wholeDigits = 1;
  for (uint64_t v = whole; v >= 10; v /= 10) ++wholeDigits;
  const bool negative = std::signbit(value);
  const int len = (negative ? 1 : 0) + wholeDigits + 1 + decimals;
  // Where only the optional leading zero does not fit, it is dropped.
  const bool dropZero = len == width + 1 && whole == 0;
  if (len > width && !dropZero) {
    std::memset(to, '*', static_cast<size_t>(width));
    return end;
  }
  // Blanks first, then the number over them from the right, straight into
  // the output (no small buffer whose bytes would be read back at once).
  std::memset(to, ' ', static_cast<size_t>(width));
  char* p = end;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  *--p = '.';
  if (!dropZero) p = putDigits(p, whole);
  if (negative) *--p = '-';
  return end;
}

// The three digit characters of 0..999 as the low bytes of a 32-bit word,
// the first in the lowest byte: kTriples[42] holds '0', '4', '2'.
constexpr std::array<uint32_t, 1000> kTriples = [] {
  std::array<uint32_t, 1000> t{};
  for (uint32_t n = 0; n < 1000; ++n)
    t[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
  return t;
}();

// The cells the quick path below leaves, kept out of line so that the quick
// path stays small.
[[gnu::noinline]] char* putCell12x3General(char* to, double value) {
  return fixedLayout(to, value, std::integral_constant<int, 12>{},
                     std::integral_constant<int, 3>{});
}

// F12.3, the layout of every value cell, on little-endian machines, for
// floats below 4 000 000 (all but the odd cell): in 32-bit integers, the
// seven places before the point made as one 64-bit word (lowest byte first,
// with a leading zero that is always a blank or the sign) and the point and
// decimals as another, each stored at once. Anything else takes the general
// path.
char* putCell12x3(char* to, double value) {
  const double mag = std::fabs(value);
  // Also needs doubles computed as doubles (no wider registers), for the
  // rounding below.
  if (std::endian::native != std::endian::little || FLT_EVAL_METHOD != 0 || !(mag < 4.0e6) ||
      static_cast<double>(static_cast<float>(value)) != value)
    return putCell12x3General(to, value);
  // Adding and taking away 2^52 leaves no bits below the units place, so the
  // sum is rounded to a whole number by the default rounding (ties to even).
  const double rounded = (mag * 1000.0 + 0x1p52) - 0x1p52;  // mag * 1000 exact, below 2^32
  const uint32_t units = static_cast<uint32_t>(static_cast<int64_t>(rounded));
  // Units below 4 000 000 000: seven places before the point, the first of
  // them always a zero (a blank or the sign), then three digits of
  // thousands, three of units, the point and three decimals.
  const uint32_t whole = units / 1000, frac = units - whole * 1000;
  const uint32_t thousands = whole / 1000, ones = whole - thousands * 1000;  // thousands < 4000
  const uint32_t millions = thousands / 1000, rest = thousands - millions * 1000;
  uint64_t word = uint64_t{'0'} | uint64_t{'0' + millions} << 8 | uint64_t{kTriples[rest]} << 16 |
                  uint64_t{kTriples[ones]} << 40;
  // The leading zeros become blanks, all but the one before the point, and
  // the last of those blanks the sign.
  const int leading = std::min(std::countr_zero(word - 0x3030303030303030ULL) / 8, 7);
  const int blanks = leading - (std::signbit(value) ? 1 : 0);  // leading >= 1
  const uint64_t mask = (uint64_t{1} << (8 * blanks)) - 1;
  word = (word & ~mask) | (0x2020202020202020ULL & mask);
  if (blanks < leading)
    word = (word & ~(uint64_t{0xFF} << (8 * blanks))) | uint64_t{'-'} << (8 * blanks);
  const uint32_t tail = '.' | kTriples[frac] << 8;
  std::memcpy(to, &word, 8);
  std::memcpy(to + 8, &tail, 4);
  return to + 12;
}

}  // namespace

namespace {

// Every other layout; out of line so that the cells' path stays small.
[[gnu::noinline]] char* putFixedOther(char* to, double value, int width, int decimals) {
  using C12 = std::integral_constant<int, 12>;
  if (width == 12 && decimals == 2)
    return fixedLayout(to, value, C12{}, std::integral_constant<int, 2>{});
  if (width == 12 && decimals == 4)
    return fixedLayout(to, value, C12{}, std::integral_constant<int, 4>{});
  return fixedLayout(to, value, width, decimals);
}

}  // namespace

char* putFixed(char* to, double value, int width, int decimals) {
  if (width == 12 && decimals == 3) return putCell12x3(to, value);
  return putFixedOther(to, value, width, decimals);
}

char* putCellRow(char* to, const float* const* columns, size_t count, size_t row) {
  for (size_t i = 0; i < count; ++i) {
    *to++ = ',';
    to = putCell12x3(to, columns[i][row]);
  }
  return to;
}

std::string formatInt(int64_t value, int width) {
  std::string s;
  appendInt(s, value, width);
  return s;
}

std::string formatFixed(double value, int width, int decimals) {
  std::string s;
  appendFixed(s, value, width, decimals);
  return s;
}

}  // namespace quorvet
