// Text tests, trimming and comparison of words, keywords and markers.
//
// Texts are held without their blank padding: the significant length of a
// text is its size once trailing blanks are dropped. A blank is the space
// character only; the tab is never a blank here.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

/// The text without trailing blanks.
std::string_view rtrim(std::string_view text);

/// The text without leading and trailing blanks; inner blanks and tabs stay.
std::string_view trim(std::string_view text);

/// The text without trailing blanks and with every tab deleted (not replaced).
std::string withoutTabs(std::string_view text);

/// The text without trailing blanks and with every double and single quote
/// deleted.
std::string withoutQuotes(std::string_view text);

/// True when the line holds nothing but blanks and tabs.
bool isBlankLine(std::string_view line);

/// True when the text, without trailing blanks, starts with a digit, "-" or
/// "." or is empty. Leading blanks are not skipped.
bool startsLikeNumber(std::string_view text);

/// True when the first character that is neither a blank nor a tab is a
/// digit, "-" or ".", or there is none.
bool startsLikeNumberPastBlanks(std::string_view line);

/// ASCII case folding; other bytes pass unchanged.
inline char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
/// ASCII case folding of a text without its trailing blanks.
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

/// The form in which two names are compared: quotes and tabs removed,
/// surrounding blanks trimmed, upper case.
std::string normalizedWord(std::string_view text);

/// True when the two texts are the same name after normalisation.
bool sameName(std::string_view a, std::string_view b);

/// True when `upperFlag` (upper case, no trailing blanks) occurs in `text`
/// without regard to ASCII case. An empty flag occurs everywhere.
bool containsUpperCase(std::string_view text, std::string_view upperFlag);

/// How many one-letter edits (insert, delete, replace, swap two neighbours)
/// turn one text into the other, case ignored: 1 for "ubrs" and "urbs".
int editsApart(std::string_view a, std::string_view b);

/// Cuts a text to at most `capacity` characters, as a fixed-size field does.
inline std::string_view cut(std::string_view text, size_t capacity) {
  return text.substr(0, capacity);
}

/// The field of `width` characters from `from` (0-based): shorter where the
/// line ends inside it, empty where the line ends before it.
inline std::string_view fieldAt(std::string_view line, size_t from, size_t width) {
  if (from >= line.size()) return {};
  return line.substr(from, width);
}

}  // namespace quorvet
