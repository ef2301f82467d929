/*
 * Decodes names character by character, taking well-formed UTF-8 first and otherwise one
 * Windows-1252 byte, and encodes code points back to UTF-8. nextCharacter() is the single decoding
 * step, and characterCount() uses it too, so counts always match what a reader of the text
 * consumes.
 */
#include "support/utf8.h"

namespace quorvet {

namespace {

// Windows-1252 for the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The code point of the well-formed UTF-8 sequence at text[at] and its
// length; length 0 when the bytes there are not one.
size_t readUtf8(std::string_view text, size_t at, char32_t& point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  size_t length;
  char32_t least;
  // The lead byte fixes the length and gives the high bits; least is the smallest point that needs
  // this length, checked below to reject overlong forms such as C0 80.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, least = 0x10000;
  } else {
    // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 or above starts no sequence.
    return 0;
  }
  // A sequence cut short by the end of the text is rejected rather than read past it; at <
  // text.size() keeps this subtraction from wrapping.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and points past Unicode are not UTF-8.
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

char32_t nextCharacter(std::string_view text, size_t& at) {
  char32_t point;
  if (const size_t length = readUtf8(text, at, point); length > 0) {
    at += length;
    return point;
  }
  // A byte that starts no valid sequence is consumed alone, so at always advances by at least one
  // and callers' loops end.
  const unsigned char b = static_cast<unsigned char>(text[at++]);
  return b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : b;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) nextCharacter(text, at);
  return count;
}

void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | point >> 6));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | point >> 12));
    out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | point >> 18));
    out.push_back(static_cast<char>(0x80 | (point >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

}  // namespace quorvet
