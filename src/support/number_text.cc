/*
 * Short number texts for messages and names; the functions share no state.
 */
#include "support/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorvet {

std::string intText(long long value) { return std::to_string(value); }

std::string zeroPadded(long long value, int digits) {
  std::string s = std::to_string(value);
  // Negative values are never filled: (-5, 3) gives "-5".
  if (value >= 0 && static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

std::string realText(float value) {
  const double v = value;
  const double a = std::fabs(v);
  int d = 0;
  // Below 0.01 six decimals, one fewer per tenfold step, none from 1000 on: 0.05 gets 5.
  if (a < 0.01)
    d = 6;
  else if (a < 0.1)
    d = 5;
  else if (a < 1)
    d = 4;
  else if (a < 10)
    d = 3;
  else if (a < 100)
    d = 2;
  else if (a < 1000)
    d = 1;
  char buf[64];
  // The "#" flag keeps the point when no decimals are asked for: 12345 gives "12345.".
  int len = std::snprintf(buf, sizeof buf, "%#.*f", d, v);
  if (len < 0 || len >= 21) return std::string(20, '*');  // beyond the 20-character field
  std::string s(buf, static_cast<size_t>(len));
  // The point stops the stripping: 12.0 is "12.00", then "12.".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
  }
  return s;
}

void appendDecimal(std::string& out, double value, int decimals) {
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (end.ec != std::errc()) {
    out += "?";
    return;
  }
  const char* p = buf;
  // A minus before only zeros goes: -0.0001 at 3 decimals gives "-0.000", written "0.000".
  if (*p == '-' && std::all_of(buf + 1, end.ptr, [](char c) { return c == '0' || c == '.'; })) ++p;
  out.append(p, static_cast<size_t>(end.ptr - p));
}

}  // namespace quorvet
