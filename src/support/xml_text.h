// Names from model files as text of an XML page (the report is XHTML with
// inline SVG), which must stay well-formed whatever bytes a name holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvet {

/// `text` as well-formed XML character data or attribute text: & < > " '
/// escaped, bytes that are not UTF-8 read as Windows-1252 (support/utf8.h),
/// control characters shown as U+FFFD. When `maxChars` is given, longer
/// texts are cut to that many characters ending in "…".
void appendXmlText(std::string& out, std::string_view text, size_t maxChars = 0);

}  // namespace quorvet
