#include "support/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvet {
namespace {

std::string xml(std::string_view text, size_t maxChars = 0) {
  std::string out;
  appendXmlText(out, text, maxChars);
  return out;
}

TEST(XmlText, TextIsEscapedAndRepairedForXml) {
  EXPECT_EQ("a&lt;b&amp;c&quot;d&#39;e&gt;", xml("a<b&c\"d'e>"));
  EXPECT_EQ("caf\xC3\xA9", xml("caf\xC3\xA9"));                    // UTF-8 stays
  EXPECT_EQ("caf\xC3\xA9", xml("caf\xE9"));                        // a Latin-1 byte
  EXPECT_EQ("\xE2\x80\x9Cq\xE2\x80\x9D", xml("\x93q\x94"));        // Windows-1252 quotes
  EXPECT_EQ("ok\xEF\xBF\xBD\tx", xml("ok\x01\tx"));                // a control character
  EXPECT_EQ("\xEF\xBF\xBD", xml("\xEF\xBF\xBF"));                  // U+FFFF is no XML character
  EXPECT_EQ("\xC3\xAD\xC2\xA0\xE2\x82\xAC", xml("\xED\xA0\x80"));  // an encoded surrogate
  EXPECT_EQ("\xC3\x83", xml("\xC3"));                              // a sequence cut short: Latin-1
  EXPECT_EQ("abcd\xE2\x80\xA6", xml("abcdefgh", 5));
  EXPECT_EQ("abcde", xml("abcde", 5));
  EXPECT_EQ("\xC3\xA9\xC3\xA9\xE2\x80\xA6", xml("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3));
}

}  // namespace
}  // namespace quorvet
