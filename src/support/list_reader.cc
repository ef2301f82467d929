#include "support/list_reader.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "support/text.h"

namespace quorvet {

namespace {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsNoCase(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != upper[i]) return false;
  }
  return true;
}

inline bool isItemEnd(char c) { return isSpace(c) || c == ',' || c == '/'; }

// Numbers longer than this (without their sign) are refused, as a fixed
// buffer of the general reading once did; no model writes such a number.
constexpr ptrdiff_t kLongestNumber = 127;

// Reads a real from the start of [p, end): an optional sign, digits with an
// optional point (at least one digit), and an optional exponent: e, E, d or
// D with an optional sign, or a bare sign ("1.5+3", "2-3", as Fortran
// writes exponents of three digits). Returns the end of the number, or null
// when there is none. The digits are converted by fast_float, correctly
// rounded; only the Fortran forms are respelled first.
// Flattened: fast_float's conversion inlined here saves a third of the
// cost of a short number.
template <typename F>
[[gnu::flatten]] const char* scanReal(const char* p, const char* end, F& value) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // fast_float also reads "nan" and "inf" spellings of its own; those are
  // left to the caller, which knows only ours.
  if (p == end || (!isDigit(*p) && *p != '.')) return nullptr;
  F v;
  auto [after, ec] = fast_float::from_chars(p, end, v);
  if (ec != std::errc()) return nullptr;
  if (after < end) {
    const char c = *after;
    if (c == 'e' || c == 'E') return nullptr;  // a letter without its exponent digits
    if (c == 'd' || c == 'D' || c == '+' || c == '-') {
      const char* q = after + (c == 'd' || c == 'D');
      const char* const signAt = q;
      if (q < end && (*q == '+' || *q == '-')) ++q;
      const char* const digits = q;
      while (q < end && isDigit(*q)) ++q;
      if (q == digits || q - p > kLongestNumber) return nullptr;
      char spelled[kLongestNumber + 2];
      const size_t mantissa = static_cast<size_t>(after - p);
      std::memcpy(spelled, p, mantissa);
      spelled[mantissa] = 'e';
      std::memcpy(spelled + mantissa + 1, signAt, static_cast<size_t>(q - signAt));
      const char* const spelledEnd = spelled + mantissa + 1 + (q - signAt);
      if (fast_float::from_chars(spelled, spelledEnd, v).ptr != spelledEnd) return nullptr;
      after = q;
    }
  }
  if (after - p > kLongestNumber) return nullptr;
  value = negative ? -v : v;
  return after;
}

template <typename F>
bool parseRealT(std::string_view token, F& value) {
  const char* const end = token.data() + token.size();
  F scanned;
  if (scanReal(token.data(), end, scanned) == end && !token.empty()) {
    value = scanned;
    return true;
  }
  bool negative = false;
  std::string_view body = token;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (equalsNoCase(body, "NAN")) {
    value = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (equalsNoCase(body, "INF") || equalsNoCase(body, "INFINITY")) {
    value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return true;
  }
  return false;
}

}  // namespace

bool parseInt(std::string_view token, int& value) {
  if (token.empty()) return false;
  size_t start = 0;
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    start = 1;
  }
  if (start == token.size()) return false;
  long long v = 0;
  for (size_t i = start; i < token.size(); ++i) {
    if (!isDigit(token[i])) return false;
    v = v * 10 + (token[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(v);
  return true;
}

const char* quickReal(const char* from, const char* end, float& value) {
  return scanReal(from, end, value);
}

bool parseReal(std::string_view token, float& value) { return parseRealT(token, value); }
bool parseReal(std::string_view token, double& value) { return parseRealT(token, value); }

bool ListReader::nextItem(std::string_view& item) {
  if (ended_) return false;
  size_t i = pos_;
  const size_t n = text_.size();
  while (i < n && isSpace(text_[i])) ++i;
  // One comma separates items; it may stand after the blanks that end the
  // previous item. A comma with nothing before it in the list is an empty
  // item, as are two commas in a row.
  if (i < n && text_[i] == ',') {
    if (first_) {
      pos_ = i;
      return false;
    }
    ++i;
    while (i < n && isSpace(text_[i])) ++i;
    if (i < n && text_[i] == ',') {
      pos_ = i;
      return false;
    }
  }
  first_ = false;
  if (i >= n || text_[i] == '/') {
    ended_ = true;
    pos_ = i;
    return false;
  }
  if (text_[i] == '\'' || text_[i] == '"') {
    const char quote = text_[i];
    size_t close = text_.find(quote, i + 1);
    if (close == std::string_view::npos) {
      ended_ = true;
      pos_ = n;
      return false;
    }
    item = text_.substr(i + 1, close - i - 1);
    pos_ = close + 1;
    return true;
  }
  size_t j = i;
  while (j < n && !isSpace(text_[j]) && text_[j] != ',' && text_[j] != '/') ++j;
  item = text_.substr(i, j - i);
  pos_ = j;
  return true;
}

bool ListReader::readInt(int& value) {
  std::string_view item;
  return nextItem(item) && parseInt(item, value);
}

// Position of the first character from `i` on that is not a blank. Runs of
// spaces (the padding of fixed columns) are measured eight bytes at a time
// where the machine's byte order allows; tabs and CRs are stepped over one
// by one.
inline size_t skipBlanks(std::string_view text, size_t i) {
  const size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      const uint64_t x = word ^ 0x2020202020202020ULL;  // zero bytes: spaces
      // High bit of each byte that is not zero.
      const uint64_t other =
          (((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x) & 0x8080808080808080ULL;
      if (other == 0) {
        i += 8;
        continue;
      }
      i += static_cast<size_t>(std::countr_zero(other) / 8);
      break;
    }
  }
  while (i < n && isSpace(text[i])) ++i;
  return i;
}

template <typename F>
bool ListReader::quickItem(F& value) {
  if (ended_) return false;
  const size_t n = text_.size();
  size_t i = skipBlanks(text_, pos_);
  if (i < n && text_[i] == ',') {
    if (first_) return false;
    ++i;
    while (i < n && isSpace(text_[i])) ++i;
  }
  if (i >= n) return false;
  const char* const start = text_.data() + i;
  const char* const end = text_.data() + n;
  F v;
  const char* after = scanReal(start, end, v);
  if (!after || (after < end && !isItemEnd(*after))) return false;
  value = v;
  pos_ = i + static_cast<size_t>(after - start);
  first_ = false;
  return true;
}

// The quick path reads the plain numbers that make up nearly every list;
// anything else is read again from the same place by the general path.
bool ListReader::readReal(float& value) {
  if (quickItem(value)) return true;
  std::string_view item;
  return nextItem(item) && parseReal(item, value);
}

bool ListReader::readReal(double& value) {
  if (quickItem(value)) return true;
  std::string_view item;
  return nextItem(item) && parseReal(item, value);
}

bool ListReader::skipReal() {
  if (!ended_) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + skipBlanks(text_, pos_);
    if (p < end && *p == ',' && !first_) {
      ++p;
      while (p < end && isSpace(*p)) ++p;
    }
    // Digits with at most one point and nothing after them but the end of
    // the item: a number that the conversion always takes whole. Anything
    // else (an exponent, a word, a second comma) goes the general way.
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const from = p;
    while (p < end && isDigit(*p)) ++p;
    bool point = false;
    if (p < end && *p == '.') {
      point = true;
      ++p;
      while (p < end && isDigit(*p)) ++p;
    }
    const ptrdiff_t length = p - from;
    if (length > (point ? 1 : 0) && length <= kLongestNumber && (p == end || isItemEnd(*p))) {
      pos_ = static_cast<size_t>(p - begin);
      first_ = false;
      return true;
    }
  }
  float ignored;
  return readReal(ignored);
}

bool ListReader::readItem(std::string& value) {
  std::string_view item;
  if (!nextItem(item)) return false;
  value.assign(item);
  return true;
}

namespace {

// The field with its blanks deleted, in `packed`.
std::string_view packField(std::string_view field, std::string& packed) {
  packed.clear();
  for (char c : field)
    if (c != ' ') packed.push_back(c);
  return packed;
}

}  // namespace

bool parseFixedFieldPacked(std::string_view field, float& value) {
  std::string packed;
  return parseReal(packField(field, packed), value);
}

bool parseFixedField(std::string_view field, int& value) {
  std::string packed;
  if (packField(field, packed).empty()) {
    value = 0;
    return true;
  }
  return parseInt(packed, value);
}

int countNumbers(std::string_view line) {
  line = rtrim(line);
  int count = 0;
  bool inNumber = false, afterComma = false;
  for (char c : line) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E') {
      if (!inNumber) {
        ++count;
        inNumber = true;
        afterComma = false;
      }
    } else if (c == '!' || c == '#') {
      return count;
    } else if (c == ' ' || c == '\t') {
      if (!afterComma) inNumber = false;
    } else if (c == ',') {
      if (!inNumber && afterComma) ++count;
      inNumber = false;
      afterComma = true;
    } else {
      return -count;
    }
  }
  return count;
}

int numbersBesideStars(std::string_view line) {
  line = line.substr(0, line.find_first_of("!#"));
  if (line.find('*') == std::string_view::npos) return -1;
  int count = 0;
  float ignored = 0;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find_first_of(" \t,*", at), line.size());
    if (end > at) {
      if (!parseReal(line.substr(at, end - at), ignored)) return -1;
      ++count;
    }
    at = end + 1;
  }
  return count;
}

bool leadingInt(std::string_view text, int& value) {
  ListReader reader(text);
  int v = 0;
  if (!reader.readInt(v)) return false;
  value = v;
  return true;
}

}  // namespace quorvet
