#include "support/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorvet {

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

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

// Writes the decimal digits of `v` backwards, ending just before `end`.
char* putDigits(char* end, uint64_t v) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  return end;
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
  if (!std::isfinite(value)) {
    appendSpecial(out, value, width);
    return;
  }
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);
  // A float scaled by 10^d (d <= 4) is exact in double, so rounding the
  // product rounds the binary value itself. Beyond that range, or for
  // magnitudes whose scaled value leaves the 64-bit integers, printf does it.
  const double scaled = mag * kPow10[decimals];
  if (decimals > 4 || scaled >= 9.0e18) {
    char buf[400];
    int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (len < 0 || len >= static_cast<int>(sizeof buf)) {
      appendStars(out, width);
      return;
    }
    appendRightAligned(out, buf, static_cast<size_t>(len), width);
    return;
  }
  const uint64_t units = static_cast<uint64_t>(std::nearbyint(scaled));  // ties to even
  const uint64_t whole = units / static_cast<uint64_t>(kPow10[decimals]);
  uint64_t frac = units % static_cast<uint64_t>(kPow10[decimals]);

  char buf[40];
  char* end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  *--p = '.';
  p = putDigits(p, whole);
  if (negative) *--p = '-';
  size_t len = static_cast<size_t>(end - p);
  // Where only the optional leading zero does not fit, it is dropped.
  if (static_cast<int>(len) == width + 1 && whole == 0) {
    if (negative) {
      p[1] = '-';
      ++p;
    } else {
      ++p;
    }
    --len;
  }
  appendRightAligned(out, p, len, width);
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
