/*
 * Guesses from a file's leading bytes which model kinds it resembles, each phrased for a hint that
 * names its switch. kindsFileLooksLike reads at most 64 KiB and passes the bytes to
 * kindsLookedLike. That function first decides between binary and text from the control bytes in
 * the first 512. For binary input it checks a leading magic number, then the XP layout detector;
 * for text it searches for fixed marker strings.
 */
#include "driver/input_kind_guess.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "readers/swmm5_format.h"
#include "readers/xp_format.h"
#include "support/byte_source.h"

namespace quorvet {

namespace {

// One cap serves both the file read and the scan.
constexpr size_t kLookedAtBytes = 64 * 1024;

bool contains(std::string_view bytes, std::string_view marker) {
  return bytes.find(marker) != std::string_view::npos;
}

// Text files of these models hold no NUL or other control bytes near the
// start; binary ones do, in their integer fields.
bool looksBinary(std::string_view bytes) {
  for (const char c : bytes.substr(0, 512)) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Tab through carriage return (0x09 to 0x0D) are allowed; any other byte below 0x20 marks the
    // data as binary, while bytes of 0x7F and above count as text.
    if (u < 0x09 || (u > 0x0D && u < 0x20)) return true;
  }
  return false;
}

}  // namespace

std::string_view inputSwitchName(InputKind kind) {
  switch (kind) {
    case InputKind::Wbnm:
      return "-wbnm";
    case InputKind::Rafts:
      return "-rafts";
    case InputKind::Rorb:
      return "-rorb";
    case InputKind::Urbs:
      return "-urbs";
    case InputKind::Xp:
      return "-xp";
    case InputKind::Durna:
      return "-durna";
    case InputKind::Rows:
      return "-rows";
  }
  return "";
}

std::vector<std::string> kindsLookedLike(std::string_view bytes) {
  bytes = bytes.substr(0, kLookedAtBytes);
  std::vector<std::string> kinds;
  if (looksBinary(bytes)) {
    int32_t first = 0;
    // With fewer than 4 bytes, first stays 0. memcpy reads the value in host byte order without an
    // aligned load.
    if (bytes.size() >= 4) std::memcpy(&first, bytes.data(), 4);
    if (first == kSwmm5Magic) {
      kinds.push_back("EPA SWMM 5 binary output, which no input switch reads yet");
    } else {
      MemoryBytes source(bytes);
      if (detectXpLayout(source).layout != kXpNoLayout)
        kinds.push_back("an XP interface file (-xp)");
    }
    // Binary input is never checked for the text markers.
    return kinds;
  }
  // The marker must begin a line, either at the very start or right after a newline.
  if (contains(bytes, "\n#####START_") || bytes.starts_with("#####START_"))
    kinds.push_back("a WBNM metafile (-wbnm)");
  // The batch summary is tested first and excludes plain output, so a summary is never reported as
  // readable output.
  if (contains(bytes, "RORBWin Batch Run Summary"))
    kinds.push_back("a RORB batch run summary, which holds peaks but no hydrographs");
  else if (contains(bytes, "Hydrograph summary") || contains(bytes, "RORBWin Output File"))
    kinds.push_back("RORB output (-rorb)");
  // Tested on its own, so a file can yield several phrases at once.
  if (contains(bytes, "DATA PARAMETERS")) kinds.push_back("URBS output (-urbs)");
  return kinds;
}

std::vector<std::string> kindsFileLooksLike(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kLookedAtBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // An unreadable or empty file leaves gcount at 0, which gives an empty string and so no kinds.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return kindsLookedLike(bytes);
}

}  // namespace quorvet
