// Fixed-field number layouts of the output tables.
//
//   Iw    an integer right-aligned in w characters
//   Fw.d  a fixed-point number with d decimals right-aligned in w characters,
//         with a 0 before the point when the magnitude is below 1
//
// A number too wide for its field is written as w asterisks. Values are
// rounded from their exact binary value, ties to even, so a float written
// as F12.3 reads exactly as printf("%12.3f", (double)x) would show it.
// Not-a-number is written as "NaN", infinities as "Infinity"/"-Infinity"
// (or "Inf"/"-Inf" where the long form does not fit), right-aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvet {

/// Appends `value` in layout Iw.
void appendInt(std::string& out, int64_t value, int width);

constexpr int kMaxFixedWidth = 40;

/// Appends `value` in layout Fw.d; 0 <= decimals <= 9, width <= 40.
void appendFixed(std::string& out, double value, int width, int decimals);
/// Writes `value` in layout Fw.d into the `width` characters at `to`;
/// returns `to` + `width`.
char* putFixed(char* to, double value, int width, int decimals);
/// For each of `count` columns, writes a comma and the column's value at
/// `row` in layout F12.3 (the value cells of the tables); returns the end.
char* putCellRow(char* to, const float* const* columns, size_t count, size_t row);

/// Convenience forms returning a new string.
std::string formatInt(int64_t value, int width);
std::string formatFixed(double value, int width, int decimals);

}  // namespace quorvet
