#include "support/list_reader.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "support/text.h"

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
#include <emmintrin.h>
#define QUORVET_PLAIN_ROWS 1
#endif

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

bool PlainNumberLine::pick(std::span<const int> wanted, std::span<std::string_view> picked) {
  const bool remembered = wanted.size() <= kRemembered;
  if (remembered && last_.valid && last_.blanks[0] == blanks_[0] && last_.blanks[1] == blanks_[1] &&
      last_.count == wanted.size() && std::equal(wanted.begin(), wanted.end(), last_.wanted)) {
    if (!last_.found) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
      picked[i] = std::string_view(line_.data() + last_.start[i], last_.length[i]);
    return true;
  }
  const bool found = pickAfresh(wanted, picked);
  if (remembered) {
    last_.valid = true;
    last_.found = found;
    last_.blanks[0] = blanks_[0];
    last_.blanks[1] = blanks_[1];
    last_.count = wanted.size();
    std::copy(wanted.begin(), wanted.end(), last_.wanted);
    for (size_t i = 0; found && i < wanted.size(); ++i) {
      // A line is at most 127 bytes.
      last_.start[i] = static_cast<uint8_t>(picked[i].data() - line_.data());
      last_.length[i] = static_cast<uint8_t>(picked[i].size());
    }
  }
  return found;
}

bool PlainNumberLine::pickAfresh(std::span<const int> wanted,
                                 std::span<std::string_view> picked) const {
  // The start bits are taken away one by one up to each item wanted; the
  // item ends at the first blank after its start, which there is, past the
  // line if not in it.
  uint64_t low = starts_[0], high = starts_[1];
  int item = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    for (; item < wanted[i]; ++item) {
      if (low != 0)
        low &= low - 1;
      else
        high &= high - 1;
    }
    int start, end;
    if (low != 0) {
      start = std::countr_zero(low);
      const uint64_t after = blanks_[0] >> start;
      end = after != 0 ? start + std::countr_zero(after) : 64 + std::countr_zero(blanks_[1]);
    } else if (high != 0) {
      start = 64 + std::countr_zero(high);
      end = start + std::countr_zero(blanks_[1] >> (start - 64));
    } else {
      return false;
    }
    picked[i] = std::string_view(line_.data() + start, static_cast<size_t>(end - start));
  }
  return true;
}

bool PlainNumberLine::value(std::string_view item, float& value) {
  // Digits and a point: fast_float's own fixed form, with nothing to
  // respell and no sign to add, read here without the general path.
  const char* const end = item.data() + item.size();
  float read;
  const auto [after, error] =
      fast_float::from_chars(item.data(), end, read, fast_float::chars_format::fixed);
  if (error != std::errc() || after != end) return false;
  value = read;
  return true;
}

#ifdef QUORVET_PLAIN_ROWS

namespace {

// Sixteen bytes of a line as three masks, one bit per byte: blanks, digits
// and points.
struct ChunkBits {
  uint32_t blank, digit, point;
};

inline ChunkBits classify(const char* sixteen) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
  // '0'..'9' moved to the lowest ten signed byte values.
  const __m128i moved = _mm_sub_epi8(chunk, _mm_set1_epi8(static_cast<char>('0' + 128)));
  const __m128i digit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 10)));
  return {static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')))),
          static_cast<uint32_t>(_mm_movemask_epi8(digit)),
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('.'))))};
}

}  // namespace

bool PlainNumberLine::take(std::string_view line) {
  // A tab also separates items; lines with one are left to the ListReader.
  using LineBits = unsigned __int128;
  const size_t n = line.size();
  if (n > 127) return false;  // so that no item is longer than kLongestNumber
  uint64_t blankWords[2] = {}, digitWords[2] = {}, pointWords[2] = {};
  auto place = [&](const ChunkBits& bits, size_t at) {
    blankWords[at / 64] |= uint64_t{bits.blank} << at % 64;
    digitWords[at / 64] |= uint64_t{bits.digit} << at % 64;
    pointWords[at / 64] |= uint64_t{bits.point} << at % 64;
  };
  size_t at = 0;
  for (; at + 16 <= n; at += 16) place(classify(line.data() + at), at);
  if (at < n) {
    // The last sixteen bytes of the line, or the line padded with blanks
    // when it is shorter: nothing past its end is read.
    char padded[16];
    const char* last = line.data() + n - 16;
    if (n < 16) {
      std::memset(padded, ' ', sizeof padded);
      std::memcpy(padded + 16 - n, line.data(), n);
      last = padded;
    }
    ChunkBits bits = classify(last);
    const int drop = static_cast<int>(16 - (n - at));
    bits.blank >>= drop;
    bits.digit >>= drop;
    bits.point >>= drop;
    place(bits, at);
  }
  auto joined = [](const uint64_t(&words)[2]) { return LineBits{words[1]} << 64 | words[0]; };
  const LineBits inLine = (LineBits{1} << n) - 1;
  const LineBits blank = joined(blankWords), digit = joined(digitWords), point = joined(pointWords);
  if ((inLine & ~(blank | digit | point)) != 0) return false;
  // Every item has at most one point and at least one digit. After a
  // point, the digits that follow it (none or a run) must end at a blank or
  // the line's end, not at another point: adding a bit at the foot of each
  // such run carries it through the run to the byte after.
  const LineBits afterPoint = point << 1;
  const LineBits runEnds = (digit + (afterPoint & digit)) & ~digit;
  if (((runEnds | afterPoint) & point) != 0) return false;
  if ((point & ~(digit << 1) & ~(digit >> 1)) != 0) return false;  // a point alone
  const LineBits inItem = inLine & ~blank;
  const LineBits starts = inItem & ~(inItem << 1);
  const LineBits blanks = ~inItem;
  line_ = line;
  starts_[0] = static_cast<uint64_t>(starts);
  starts_[1] = static_cast<uint64_t>(starts >> 64);
  blanks_[0] = static_cast<uint64_t>(blanks);
  blanks_[1] = static_cast<uint64_t>(blanks >> 64);
  return true;
}

#else

// Without the vector instructions every line is read item by item.
bool PlainNumberLine::take(std::string_view) { return false; }

#endif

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

bool leadingInt(std::string_view text, int& value) {
  ListReader reader(text);
  int v = 0;
  if (!reader.readInt(v)) return false;
  value = v;
  return true;
}

}  // namespace quorvet
