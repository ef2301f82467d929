#include "support/text.h"

namespace quorvet {

namespace {
inline char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string_view rtrim(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

std::string_view trim(std::string_view text) {
  text = rtrim(text);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

std::string withoutTabs(std::string_view text) {
  text = rtrim(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\t') out.push_back(c);
  return out;
}

std::string withoutQuotes(std::string_view text) {
  text = rtrim(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"' && c != '\'') out.push_back(c);
  return out;
}

bool isBlankLine(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}

bool startsLikeNumber(std::string_view text) {
  text = rtrim(text);
  if (text.empty()) return true;
  const char c = text[0];
  return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool startsLikeNumberPastBlanks(std::string_view line) {
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  return true;
}

std::string toUpper(std::string_view text) {
  std::string out(rtrim(text));
  for (char& c : out) c = upperCase(c);
  return out;
}

std::string toLower(std::string_view text) {
  std::string out(rtrim(text));
  for (char& c : out) c = lowerCase(c);
  return out;
}

std::string normalizedWord(std::string_view text) {
  // Each step works in a 1000-character field.
  return toUpper(trim(withoutTabs(withoutQuotes(cut(text, 1000)))));
}

bool sameName(std::string_view a, std::string_view b) {
  return normalizedWord(a) == normalizedWord(b);
}

bool containsUpperCase(std::string_view text, std::string_view flag) {
  text = rtrim(text);
  if (flag.empty()) return true;
  if (flag.size() > text.size()) return false;
  const size_t last = text.size() - flag.size();
  for (size_t i = 0; i <= last; ++i) {
    if (upperCase(text[i]) != flag[0]) continue;
    size_t k = 1;
    while (k < flag.size() && upperCase(text[i + k]) == flag[k]) ++k;
    if (k == flag.size()) return true;
  }
  return false;
}

}  // namespace quorvet
