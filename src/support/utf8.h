// The characters of names from model files. Newer files are UTF-8; older
// ones are in Windows-1252, so a byte that does not begin a well-formed UTF-8
// sequence is taken as that code page's character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvet {

/// The character at text[at] (at < text.size()), moving `at` past it: the
/// code point of the well-formed UTF-8 sequence there, else the byte read as
/// Windows-1252 (U+FFFD for the five bytes that code page leaves undefined).
char32_t nextCharacter(std::string_view text, size_t& at);

/// The number of characters nextCharacter() finds in `text`.
size_t characterCount(std::string_view text);

/// Appends the code point `point` (at most U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t point);

}  // namespace quorvet
