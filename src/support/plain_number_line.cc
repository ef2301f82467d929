#include "support/plain_number_line.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
#include <emmintrin.h>
#define QUORVET_PLAIN_ROWS 1
#endif

namespace quorvet {

bool PlainNumberLine::pick(std::span<const int> wanted, std::span<std::string_view> picked) {
  const bool remembered = wanted.size() <= kRemembered;
  if (remembered && last_.valid && last_.blanks[0] == blanks_[0] && last_.blanks[1] == blanks_[1] &&
      last_.count == wanted.size() && std::equal(wanted.begin(), wanted.end(), last_.wanted)) {
    if (!last_.found) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
      picked[i] = std::string_view(line_.data() + last_.start[i], last_.length[i]);
    return true;
  }
  const bool found = pickAfresh(wanted, picked);
  if (remembered) {
    last_.valid = true;
    last_.found = found;
    last_.blanks[0] = blanks_[0];
    last_.blanks[1] = blanks_[1];
    last_.count = wanted.size();
    std::copy(wanted.begin(), wanted.end(), last_.wanted);
    for (size_t i = 0; found && i < wanted.size(); ++i) {
      // A line is at most 127 bytes.
      last_.start[i] = static_cast<uint8_t>(picked[i].data() - line_.data());
      last_.length[i] = static_cast<uint8_t>(picked[i].size());
    }
  }
  return found;
}

bool PlainNumberLine::pickAfresh(std::span<const int> wanted,
                                 std::span<std::string_view> picked) const {
  // The start bits are taken away one by one up to each item wanted; the
  // item ends at the first blank after its start, which there is, past the
  // line if not in it.
  uint64_t low = starts_[0], high = starts_[1];
  int item = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    for (; item < wanted[i]; ++item) {
      if (low != 0)
        low &= low - 1;
      else
        high &= high - 1;
    }
    int start, end;
    if (low != 0) {
      start = std::countr_zero(low);
      const uint64_t after = blanks_[0] >> start;
      end = after != 0 ? start + std::countr_zero(after) : 64 + std::countr_zero(blanks_[1]);
    } else if (high != 0) {
      start = 64 + std::countr_zero(high);
      end = start + std::countr_zero(blanks_[1] >> (start - 64));
    } else {
      return false;
    }
    picked[i] = std::string_view(line_.data() + start, static_cast<size_t>(end - start));
  }
  return true;
}

bool PlainNumberLine::value(std::string_view item, float& value) {
  // Most items of a model's table have few digits: their value is then the
  // digits as a whole number over a power of ten, both exact in a float,
  // and the one rounding of the division is the right one (the same bits as
  // a full reading). Longer items take fast_float's fixed form.
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};
  constexpr uint32_t kExactBelow = uint32_t{1} << 24;
  // Up to nine digits fit 32 bits, with or without a point among them.
  const size_t n = item.size();
  if (n > 9) return fullValue(item, value);
  uint32_t digits = 0;
  size_t point = n;  // where the point is, if there is one
  for (size_t i = 0; i < n; ++i) {
    const auto digit = static_cast<uint32_t>(item[i] - '0');
    if (digit > 9) {
      point = i;
      continue;
    }
    digits = digits * 10 + digit;
  }
  if (digits >= kExactBelow) return fullValue(item, value);
  value = static_cast<float>(digits) / kPowersOfTen[point == n ? 0 : n - 1 - point];
  return true;
}

bool PlainNumberLine::fullValue(std::string_view item, float& value) {
  // Digits and a point: fast_float's own fixed form, with nothing to
  // respell and no sign to add, read here without the general path.
  const char* const end = item.data() + item.size();
  float read;
  const auto [after, error] =
      fast_float::from_chars(item.data(), end, read, fast_float::chars_format::fixed);
  if (error != std::errc() || after != end) return false;
  value = read;
  return true;
}

#ifdef QUORVET_PLAIN_ROWS

namespace {

// Sixteen bytes of a line as three masks, one bit per byte: blanks, digits
// and points.
struct ChunkBits {
  uint32_t blank, digit, point;
};

inline ChunkBits classify(const char* sixteen) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
  // '0'..'9' moved to the lowest ten signed byte values.
  const __m128i moved = _mm_sub_epi8(chunk, _mm_set1_epi8(static_cast<char>('0' + 128)));
  const __m128i digit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 10)));
  return {static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')))),
          static_cast<uint32_t>(_mm_movemask_epi8(digit)),
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('.'))))};
}

}  // namespace

bool PlainNumberLine::take(std::string_view line) {
  // A tab also separates items; lines with one are left to the ListReader.
  using LineBits = unsigned __int128;
  const size_t n = line.size();
  if (n > 127) return false;  // so that no item is longer than a ListReader takes
  uint64_t blankWords[2] = {}, digitWords[2] = {}, pointWords[2] = {};
  auto place = [&](const ChunkBits& bits, size_t at) {
    blankWords[at / 64] |= uint64_t{bits.blank} << at % 64;
    digitWords[at / 64] |= uint64_t{bits.digit} << at % 64;
    pointWords[at / 64] |= uint64_t{bits.point} << at % 64;
  };
  size_t at = 0;
  for (; at + 16 <= n; at += 16) place(classify(line.data() + at), at);
  if (at < n) {
    // The last sixteen bytes of the line, or the line padded with blanks
    // when it is shorter: nothing past its end is read.
    char padded[16];
    const char* last = line.data() + n - 16;
    if (n < 16) {
      std::memset(padded, ' ', sizeof padded);
      std::memcpy(padded + 16 - n, line.data(), n);
      last = padded;
    }
    ChunkBits bits = classify(last);
    const int drop = static_cast<int>(16 - (n - at));
    bits.blank >>= drop;
    bits.digit >>= drop;
    bits.point >>= drop;
    place(bits, at);
  }
  auto joined = [](const uint64_t(&words)[2]) { return LineBits{words[1]} << 64 | words[0]; };
  const LineBits inLine = (LineBits{1} << n) - 1;
  const LineBits blank = joined(blankWords), digit = joined(digitWords), point = joined(pointWords);
  if ((inLine & ~(blank | digit | point)) != 0) return false;
  // Every item has at most one point and at least one digit. After a
  // point, the digits that follow it (none or a run) must end at a blank or
  // the line's end, not at another point: adding a bit at the foot of each
  // such run carries it through the run to the byte after.
  const LineBits afterPoint = point << 1;
  const LineBits runEnds = (digit + (afterPoint & digit)) & ~digit;
  if (((runEnds | afterPoint) & point) != 0) return false;
  if ((point & ~(digit << 1) & ~(digit >> 1)) != 0) return false;  // a point alone
  const LineBits inItem = inLine & ~blank;
  const LineBits starts = inItem & ~(inItem << 1);
  const LineBits blanks = ~inItem;
  line_ = line;
  starts_[0] = static_cast<uint64_t>(starts);
  starts_[1] = static_cast<uint64_t>(starts >> 64);
  blanks_[0] = static_cast<uint64_t>(blanks);
  blanks_[1] = static_cast<uint64_t>(blanks >> 64);
  return true;
}

#else

// Without the vector instructions every line is read item by item.
bool PlainNumberLine::take(std::string_view) { return false; }

#endif

}  // namespace quorvet
