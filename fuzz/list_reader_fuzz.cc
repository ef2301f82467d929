// The free-form list reader on any text: never crashes, every real it
// accepts reads back the same from its shortest decimal text, and every
// token is accepted or refused, with the same value, as by a plain reading
// of the rules below (slow, but easy to check by eye).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "support/byte_source.h"
#include "support/line_reader.h"
#include "support/list_reader.h"
#include "support/plain_number_line.h"

namespace quorvet::fuzzing {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

// A sign; digits with an optional point (one digit at least); an optional
// exponent: e, E, d or D and an optional sign, or a bare sign, then digits.
// NaN, Inf and Infinity in any case, with a sign. At most 127 characters
// after the sign. Overflow is infinity, underflow zero.
template <typename F>
struct Expected {
  F value;
  bool tiny = false;  // below the normal range: zero or a subnormal will do
};

template <typename F>
std::optional<Expected<F>> referenceReal(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  const std::string word = upper(token);
  if (word == "NAN") return Expected<F>{std::numeric_limits<F>::quiet_NaN()};
  if (word == "INF" || word == "INFINITY")
    return Expected<F>{negative ? -std::numeric_limits<F>::infinity()
                                : std::numeric_limits<F>::infinity()};
  if (token.size() > 127) return std::nullopt;
  std::string spelled;
  size_t i = 0, mantissaDigits = 0;
  for (; i < token.size() && digit(token[i]); ++i, ++mantissaDigits) spelled += token[i];
  if (i < token.size() && token[i] == '.') {
    spelled += token[i++];
    for (; i < token.size() && digit(token[i]); ++i, ++mantissaDigits) spelled += token[i];
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < token.size()) {
    const char c = word[i];
    if (c != 'E' && c != 'D' && c != '+' && c != '-') return std::nullopt;
    spelled += 'e';
    if (c == 'E' || c == 'D') ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) spelled += token[i++];
    size_t expDigits = 0;
    for (; i < token.size() && digit(token[i]); ++i, ++expDigits) spelled += token[i];
    if (expDigits == 0 || i != token.size()) return std::nullopt;
  }
  F value{};
  const auto [end, ec] = std::from_chars(spelled.data(), spelled.data() + spelled.size(), value);
  if (end != spelled.data() + spelled.size()) std::abort();  // the shape was checked above
  bool tiny = false;
  if (ec == std::errc::result_out_of_range) {
    // Infinity or zero; from_chars also calls a subnormal result out of range.
    tiny = std::fabs(std::strtod(spelled.c_str(), nullptr)) < 1.0;
    value = tiny ? F(0) : std::numeric_limits<F>::infinity();
  }
  return Expected<F>{negative ? -value : value, tiny};
}

template <typename F>
void compareWithReference(std::string_view token) {
  const std::optional<Expected<F>> expected = referenceReal<F>(token);
  F got = 42;
  const bool accepted = parseReal(token, got);
  if (accepted != expected.has_value()) std::abort();
  if (!accepted) {
    if (got != 42) std::abort();  // a refused token leaves the variable alone
    return;
  }
  const F want = expected->value;
  if (std::isnan(want)) {
    if (!std::isnan(got)) std::abort();
  } else if (expected->tiny) {
    if (!(std::fabs(got) < std::numeric_limits<F>::min())) std::abort();
  } else if (got != want || std::signbit(got) != std::signbit(want)) {
    std::abort();
  }
}

}  // namespace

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
  // Skipping an item accepts and refuses exactly what reading it does, and
  // leaves the list at the same place.
  ListReader read(text), skipped(text);
  for (int i = 0; i < 64; ++i) {
    float v = 0;
    const bool accepted = read.readReal(v);
    if (skipped.skipReal() != accepted) std::abort();
    if (!accepted) break;
    if (skipped.position() != read.position()) std::abort();
  }
  // A line split at once gives the items a ListReader reads, and no more.
  PlainNumberLine plain;
  if (plain.take(text)) {
    // Each item picked alone, then all of them at once.
    ListReader list(text);
    int count = 0;
    std::vector<int> every;
    std::vector<std::string_view> alone;
    for (float listed = 0; list.readReal(listed); ++count) {
      float value = 0;
      std::string_view item;
      if (!plain.pick({&count, 1}, {&item, 1}) || !PlainNumberLine::value(item, value))
        std::abort();
      if (item.data() + item.size() != text.data() + list.position()) std::abort();
      if (std::memcmp(&listed, &value, sizeof value) != 0) std::abort();
      every.push_back(count);
      alone.push_back(item);
    }
    std::string_view past;
    if (plain.pick({&count, 1}, {&past, 1})) std::abort();
    std::vector<std::string_view> together(every.size());
    if (!plain.pick(every, together) || together != alone) std::abort();
  }
  // A second line taken by the same PlainNumberLine is picked as by a new
  // one, whether it is laid out as the first or not.
  const std::string_view lines = text;
  if (const size_t lineEnd = lines.find('\n'); lineEnd != std::string_view::npos) {
    const std::string_view first = lines.substr(0, lineEnd);
    std::string_view second = lines.substr(lineEnd + 1);
    second = second.substr(0, second.find('\n'));
    const int wanted[] = {1, 3};
    std::string_view fromKept[2], fromFresh[2];
    PlainNumberLine kept, fresh;
    if (kept.take(first)) kept.pick(wanted, fromKept);
    if (kept.take(second) != fresh.take(second)) std::abort();
    if (fresh.take(second)) {
      const bool found = fresh.pick(wanted, fromFresh);
      if (kept.pick(wanted, fromKept) != found) std::abort();
      if (found && (fromKept[0].data() != fromFresh[0].data() || fromKept[0] != fromFresh[0] ||
                    fromKept[1].data() != fromFresh[1].data() || fromKept[1] != fromFresh[1]))
        std::abort();
    }
  }
  // Lines read a small window at a time are those of the text held whole,
  // stepping back included.
  MemoryBytes source(text);
  LineReader held(text), windowed(source, 1 + size % 23);
  for (int n = 1;; ++n) {
    std::string_view a, b;
    const bool more = held.next(a);
    if (windowed.next(b) != more) std::abort();
    if (!more) break;
    if (a != b || held.lineOffset() != windowed.lineOffset()) std::abort();
    if (n % 4 == 0) held.back(), held.back(), windowed.back(), windowed.back();
  }
  ListReader items(text);
  std::string item;
  for (int i = 0; i < 64 && items.readItem(item); ++i) {
    compareWithReference<float>(item);
    compareWithReference<double>(item);
  }
  // The whole input as one token, for the lengths and characters a list
  // would have split.
  compareWithReference<float>(text);
  compareWithReference<double>(text);
  countNumbers(text);
  int n;
  leadingInt(text, n);
}

}  // namespace quorvet::fuzzing
