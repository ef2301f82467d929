// The free-form list reader on any text: never crashes, and every real it
// accepts reads back the same from its shortest decimal text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_targets.h"
#include "support/list_reader.h"
#include "support/number_text.h"

namespace quorvet::fuzzing {

void listReader(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ListReader list(text);
  for (int i = 0; i < 64; ++i) {
    float v = 0;
    size_t before = list.position();
    if (!list.readReal(v)) break;
    if (list.position() <= before) std::abort();  // no progress: would loop
    if (std::isfinite(v)) {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      float back = 0;
      if (ec != std::errc() || !parseReal(std::string_view(buf, end - buf), back) || back != v)
        std::abort();
    }
  }
  ListReader items(text);
  std::string item;
  for (int i = 0; i < 64 && items.readItem(item); ++i) {
  }
  countNumbers(text);
  int n;
  leadingInt(text, n);
}

}  // namespace quorvet::fuzzing
