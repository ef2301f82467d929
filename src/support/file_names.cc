/*
 * Takes paths apart using 1-based positions of the last dot and the last separator, with 0 meaning
 * absent, so the tests need no npos checks. A dot marks an extension only when it lies after the
 * last separator. cleanPath() removes doubled separators one pair per pass.
 */
#include "support/file_names.h"

#include <algorithm>

#include "support/text.h"

namespace quorvet {

namespace {
// 1-based positions of the last dot and the last separator, 0 when absent.
size_t lastDot(std::string_view p) {
  size_t i = p.rfind('.');
  return i == std::string_view::npos ? 0 : i + 1;
}
size_t lastSeparator(std::string_view p) {
  size_t i = p.find_last_of("/\\");
  return i == std::string_view::npos ? 0 : i + 1;
}
}  // namespace

std::string fileExtension(std::string_view path) {
  const size_t d = lastDot(path), s = lastSeparator(path);
  if (d == 0 || s > d) return "";
  return toLower(path.substr(d - 1));
}

std::string baseName(std::string_view path) {
  size_t d = lastDot(path);
  const size_t s = lastSeparator(path);
  if (s == 0) {
    if (d > 1) return std::string(path.substr(0, d - 1));
    if (d == 1) return "";
    return std::string(path);
  }
  // A dot before the name or at its first character ("a/.cfg": s is 2, d is 3) counts as no
  // extension, so the whole name is returned.
  if (d <= s + 1) d = path.size() + 1;
  return std::string(path.substr(s, d - 1 - s));
}

std::string withoutExtension(std::string_view path) {
  const size_t d = lastDot(path), s = lastSeparator(path);
  if (d > 1 && s < d) return std::string(path.substr(0, d - 1));
  return std::string(path);
}

std::string withoutWildcards(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != '*' && c != '?') kept.push_back(c);
  return kept;
}

std::string patternSummaryName(std::string_view pattern, std::string_view label) {
  const std::string_view name = pattern.substr(lastSeparator(pattern));
  const size_t star = std::min(name.find('*'), name.size());
  return withoutWildcards(rtrim(name.substr(0, star))) + std::string(label) +
         withoutWildcards(rtrim(name.substr(std::min(star + 1, name.size())))) + ".csv";
}

std::string cleanPath(std::string_view path) {
  std::string p(cut(path, 1000));
  for (;;) {
    const size_t b = p.find("\\\\"), f = p.find("//");
    const size_t ib = b == std::string::npos ? 0 : b + 1;
    const size_t iff = f == std::string::npos ? 0 : f + 1;
    const size_t i = ib > iff ? ib : iff;
    // For "C:\\d" the doubled pair starts at index 2, so i is 3: head keeps "C:\" and the tail
    // resumes at "d". A pair at index 0 gives i of 1 and ends the loop, so a leading share prefix
    // stays.
    if (i <= 1) break;
    std::string head(rtrim(std::string_view(p).substr(0, i)));
    std::string_view tail = std::string_view(p).substr(i + 1);
    p = head + std::string(tail);
  }
  return p;
}

}  // namespace quorvet
