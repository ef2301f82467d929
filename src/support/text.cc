/*
 * Byte-level text helpers in which only the space counts as padding: trimming, deleting tabs or
 * quotes, tests for a number start, ASCII case folding, the normalised form used to compare names,
 * a case-blind search and an edit distance. Each function takes a string_view and returns either a
 * view into its input or a new string; none keeps state between calls.
 */
#include "support/text.h"

#include <algorithm>
#include <vector>

namespace quorvet {

namespace {
// Adds 32, the gap between 'A' and 'a' in ASCII, so only 'A' to 'Z' change.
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
  // An empty or all-blank text counts as starting like a number.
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

// The order matters because quotes go before the trim: for "\" a \"" the quotes are removed first,
// leaving " a ", which then trims to "a". Trimming first would keep the blanks that sat inside the
// quotes.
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
  // last is the final start index at which the flag still fits. The size test above keeps this
  // unsigned subtraction from wrapping.
  const size_t last = text.size() - flag.size();
  for (size_t i = 0; i <= last; ++i) {
    if (upperCase(text[i]) != flag[0]) continue;
    size_t k = 1;
    while (k < flag.size() && upperCase(text[i + k]) == flag[k]) ++k;
    if (k == flag.size()) return true;
  }
  return false;
}

// Each cell takes the cheapest of a deletion, an insertion, a replacement, or a swap of two
// neighbours that costs one more than the cell two rows and two columns back.
int editsApart(std::string_view a, std::string_view b) {
  // Three rows of the usual table are enough: swaps look two rows back.
  std::vector<int> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = upperCase(a[i - 1]) == upperCase(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && upperCase(a[i - 1]) == upperCase(b[j - 2]) &&
          upperCase(a[i - 2]) == upperCase(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The rows rotate: the finished row becomes last, the old last becomes before, and the oldest
    // vector is reused as row. Every cell of that row is rewritten on the next pass, cell 0 first.
    std::swap(before, last);
    std::swap(last, row);
  }
  // When a is empty, last is still the first row, so the result is b.size(). For "ubrs" and "urbs"
  // the swap rule gives 1 where plain replacements would give 2.
  return last[b.size()];
}

}  // namespace quorvet
