#include "support/list_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// Limits of the quick conversion below: the mantissa and the power of ten
// must both be exact in F, so that one multiplication or division, rounded
// once, gives the correctly rounded value (as from_chars would).
template <typename F>
struct Quick;
template <>
struct Quick<float> {
  static constexpr uint64_t kMaxMantissa = uint64_t{1} << 24;
  static constexpr int kMaxPower = 10;  // 5^10 < 2^24
};
template <>
struct Quick<double> {
  static constexpr uint64_t kMaxMantissa = uint64_t{1} << 53;
  static constexpr int kMaxPower = 22;  // 5^22 < 2^53
};

template <typename F>
constexpr F kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of a real, read in one pass without a copy: an optional
// sign, digits with an optional point, an optional exponent (as parseRealT
// accepts them), whose value is exact by the limits above. Returns the end
// of the number, or null when the text is anything else, so that the caller
// takes the general path (which also gives every failure).
template <typename F>
const char* quickRealT(const char* p, const char* end, F& value) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Up to 19 digits cannot overflow the mantissa; longer ones (which
  // wrap, harmlessly) are left to the general path.
  uint64_t mantissa = 0;
  auto digitRun = [&] {
    for (; p < end; ++p) {
      const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
      if (d > 9) break;
      mantissa = mantissa * 10 + d;
    }
  };
  const char* const first = p;
  digitRun();
  int digits = static_cast<int>(p - first);
  int power = 0;
  if (p < end && *p == '.') {
    const char* const point = ++p;
    digitRun();
    power = -static_cast<int>(p - point);
    digits -= power;
  }
  if (digits == 0 || digits > 19) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D' || *p == '+' || *p == '-')) {
    if (*p != '+' && *p != '-') ++p;
    bool minus = false;
    if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
    int exponent = 0, expDigits = 0;
    for (; p < end && isDigit(*p); ++p, ++expDigits)
      if (exponent < 1000) exponent = exponent * 10 + (*p - '0');
    if (expDigits == 0) return nullptr;
    power += minus ? -exponent : exponent;
  }
  F v = 0;
  if (mantissa != 0) {
    if (mantissa > Quick<F>::kMaxMantissa || power > Quick<F>::kMaxPower ||
        power < -Quick<F>::kMaxPower)
      return nullptr;
    v = static_cast<F>(mantissa);
    v = power < 0 ? v / kPowers<F>[-power] : v * kPowers<F>[power];
  }
  value = negative ? -v : v;
  return p;
}

template <typename F>
bool parseRealT(std::string_view token, F& value) {
  if (token.empty()) return false;
  {
    F quick;
    const char* end = token.data() + token.size();
    if (quickRealT(token.data(), end, quick) == end) {
      value = quick;
      return true;
    }
  }
  bool negative = false;
  std::string_view body = token;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return false;
  if (equalsNoCase(body, "NAN")) {
    value = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (equalsNoCase(body, "INF") || equalsNoCase(body, "INFINITY")) {
    value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return true;
  }
  // Validate the shape ourselves: digits, optional point, digits, optional
  // exponent; from_chars then converts with correct rounding.
  char buf[128];
  if (body.size() >= sizeof buf) return false;
  size_t n = 0, i = 0, mantissaDigits = 0;
  while (i < body.size() && isDigit(body[i])) buf[n++] = body[i++], ++mantissaDigits;
  if (i < body.size() && body[i] == '.') {
    buf[n++] = body[i++];
    while (i < body.size() && isDigit(body[i])) buf[n++] = body[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < body.size()) {
    char c = body[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      buf[n++] = 'e';
      ++i;
    } else if (c == '+' || c == '-') {
      buf[n++] = 'e';  // "1.5+3" is an exponent without its letter
    } else {
      return false;
    }
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) buf[n++] = body[i++];
    size_t expDigits = 0;
    while (i < body.size() && isDigit(body[i])) buf[n++] = body[i++], ++expDigits;
    if (expDigits == 0 || i != body.size()) return false;
  }
  F parsed{};
  auto [ptr, ec] = std::from_chars(buf, buf + n, parsed);
  if (ptr != buf + n) return false;
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero, as a formatted read does.
    double probe = std::strtod(std::string(buf, n).c_str(), nullptr);
    parsed = std::fabs(probe) >= 1.0 ? std::numeric_limits<F>::infinity() : F(0);
  } else if (ec != std::errc()) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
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
  return quickRealT(from, end, value);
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
  const char* after = quickRealT(start, end, v);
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

}  // namespace quorvet
