// Numbers as short texts for messages and names.
#pragma once

#include <string>

namespace quorvet {

/// Decimal text of an integer, no blanks: 42 -> "42", -7 -> "-7".
std::string intText(long long value);

/// As intText(), zero-filled on the left to `digits` (1..20) when the value
/// is not negative: (12, 5) -> "00012".
std::string zeroPadded(long long value, int digits);

/// Fixed-point text with decimals chosen by magnitude and trailing zeros
/// removed, the point always kept: 1.5 -> "1.5", 12.0 -> "12.", 0.0 -> "0.".
std::string realText(float value);

/// Appends `value` with `decimals` decimals, no padding and no sign on a
/// value that rounds to zero: (12.5, 3) -> "12.500", (-3, 0) -> "-3",
/// (-0.0001, 3) -> "0.000"; "?" where it does not fit 400 characters.
void appendDecimal(std::string& out, double value, int decimals);

}  // namespace quorvet
