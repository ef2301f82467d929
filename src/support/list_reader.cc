#include "support/list_reader.h"

#include <charconv>
#include <cmath>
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

template <typename F>
bool parseRealT(std::string_view token, F& value) {
  if (token.empty()) return false;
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

bool ListReader::readReal(float& value) {
  std::string_view item;
  return nextItem(item) && parseReal(item, value);
}

bool ListReader::readReal(double& value) {
  std::string_view item;
  return nextItem(item) && parseReal(item, value);
}

bool ListReader::readItem(std::string& value) {
  std::string_view item;
  if (!nextItem(item)) return false;
  value.assign(item);
  return true;
}

}  // namespace quorvet
