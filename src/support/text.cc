#include "support/text.h"

#include <algorithm>

namespace quorvet {

namespace {
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string_view rtrim(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

std::string_view trimf(std::string_view text) {
  text = rtrim(text);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

std::string removetabs(std::string_view text) {
  text = rtrim(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\t') out.push_back(c);
  return out;
}

bool blank(std::string& line) {
  line = removetabs(line);
  return rtrim(line).empty();
}

bool startsLikeNumber(std::string_view line) {
  line = rtrim(line);
  if (line.empty()) return true;
  char c = line[0];
  return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool numberline(std::string& line) {
  line = std::string(trimf(line));
  return startsLikeNumber(line);
}

std::string removequotes(std::string_view text) {
  text = rtrim(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"' && c != '\'') out.push_back(c);
  return out;
}

std::string uppercase(std::string_view text) {
  text = rtrim(text);
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::string lowercase(std::string_view text) {
  text = rtrim(text);
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

std::string normalizedWord(std::string_view text) {
  // Each step works in a 1000-character field.
  std::string s = removequotes(cut(text, 1000));
  s = removetabs(s);
  return uppercase(trimf(s));
}

bool asame(std::string_view a, std::string_view b) {
  return normalizedWord(a) == normalizedWord(b);
}

bool containsUpper(std::string_view text, std::string_view flag) {
  text = rtrim(text);
  if (flag.empty()) return true;
  if (flag.size() > text.size()) return false;
  const size_t last = text.size() - flag.size();
  for (size_t i = 0; i <= last; ++i) {
    if (upper(text[i]) != flag[0]) continue;
    size_t k = 1;
    while (k < flag.size() && upper(text[i + k]) == flag[k]) ++k;
    if (k == flag.size()) return true;
  }
  return false;
}

bool flagexists(std::string_view text, std::string_view flag) {
  return containsUpper(text, uppercase(flag));
}

}  // namespace quorvet
