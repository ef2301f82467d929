// The fixed-field formatter on any float and layout: the field always has
// its width, and a value that fits reads back within half a unit of its last
// decimal.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_targets.h"
#include "support/number_format.h"
#include "support/number_text.h"

namespace quorvet::fuzzing {

void numberFormat(const uint8_t* data, size_t size) {
  if (size < 6) return;
  float f;
  std::memcpy(&f, data, sizeof f);
  const int width = 1 + data[4] % 24;
  const int decimals = data[5] % 10;
  const std::string text = formatFixed(f, width, decimals);
  if (static_cast<int>(text.size()) != width) std::abort();
  if (std::isfinite(f) && text.find('*') == std::string::npos &&
      text.find('.') != std::string::npos) {
    const double back = std::strtod(text.c_str(), nullptr);
    // Half a unit of the last decimal, plus the rounding of the read-back.
    const double slack = 0.5 * std::pow(10.0, -decimals) + 1e-15 * std::fabs(f) + 1e-300;
    if (std::fabs(back - static_cast<double>(f)) > slack) std::abort();
  }
  int32_t i;
  std::memcpy(&i, data, sizeof i);
  if (static_cast<int>(formatInt(i, width).size()) != width) std::abort();
  realText(f);
}

}  // namespace quorvet::fuzzing
