/*
 * Checks that nextCharacter reads well-formed UTF-8 as such and reads other bytes as Windows-1252.
 * Each character read is re-encoded and compared. The test also checks that characterCount agrees
 * with what is read.
 */
#include "support/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvet {
namespace {

// Each character of `text` as nextCharacter() reads it, written again in UTF-8.
std::string reencoded(std::string_view text) {
  std::string out;
  // There is no increment: nextCharacter must move `at` forward itself.
  for (size_t at = 0; at < text.size();) appendUtf8(out, nextCharacter(text, at));
  return out;
}

TEST(Utf8, CharactersAreUtf8WhereWellFormedElseWindows1252) {
  struct Case {
    const char* what;
    std::string_view text, characters;
    // The count is in characters, not bytes. A malformed sequence counts one character per byte,
    // as in the overlong form and the bytes past U+10FFFF.
    size_t count;
  } cases[] = {
      {"ASCII", "Q100", "Q100", 4},
      {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x8A",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x8A", 3},
      {"Windows-1252 bytes", "\x80\x97\xE9", "\xE2\x82\xAC\xE2\x80\x94\xC3\xA9", 3},
      {"a byte the code page leaves undefined", "\x81", "\xEF\xBF\xBD", 1},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF", 2},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC", 4},
      {"a sequence cut short by the end", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A", 3},
      {"a NUL byte", std::string_view("a\0b", 3), std::string_view("a\0b", 3), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.characters, reencoded(c.text));
    // A NUL byte is an ordinary character here and does not end the text.
    EXPECT_EQ(c.count, characterCount(c.text));
  }
}

}  // namespace
}  // namespace quorvet
