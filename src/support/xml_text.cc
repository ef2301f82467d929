/*
 * Copies a name into XML text one decoded character at a time: characters XML cannot hold are
 * replaced, markup characters are escaped, and long names can be cut.
 */
#include "support/xml_text.h"

#include <limits>

#include "support/utf8.h"

namespace quorvet {

namespace {

// `point` as a character an XML page may hold.
char32_t xmlCharacter(char32_t point) {
  // Tab is the only C0 control kept, so newlines and CRs also become U+FFFD.
  const bool control = (point < 0x20 && point != '\t') || (point >= 0x7F && point < 0xA0);
  if (control || point == 0xFFFE || point == 0xFFFF) return 0xFFFD;
  return point;
}

void appendEscaped(std::string& out, char32_t point) {
  switch (point) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&#39;";
      return;
  }
  appendUtf8(out, point);
}

}  // namespace

void appendXmlText(std::string& out, std::string_view text, size_t maxChars) {
  size_t keep = std::numeric_limits<size_t>::max();
  // One character is kept back for the ellipsis: maxChars 5 on a seven-character name gives four
  // characters and then the ellipsis.
  if (maxChars > 0 && characterCount(text) > maxChars) keep = maxChars - 1;
  size_t at = 0;
  for (size_t n = 0; at < text.size() && n < keep; ++n)
    appendEscaped(out, xmlCharacter(nextCharacter(text, at)));
  if (at < text.size()) out += "\u2026";
}

}  // namespace quorvet
