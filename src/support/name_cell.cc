/*
 * Writes a location name into a header cell of a table, and words the warning for a name that
 * cannot be written as it stands. appendNameCell puts the cell in double quotes when the quoting
 * mode asks, or for WhenNeeded when the name holds a comma or double quote, and doubles each quote
 * inside. It writes an underscore for each control character, and under Never for each comma and
 * quote too. nameCellWarning lists the replaced kinds in words and shows the name with its
 * controls escaped beside the cell as written.
 */
#include "support/name_cell.h"

#include <vector>

namespace quorvet {

namespace {

bool isControl(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Bytes 0x00 to 0x1f and DEL; bytes from 0x80 up, as in UTF-8, are kept.
  return u < 0x20 || u == 0x7f;
}

bool needsQuotes(char c) { return c == ',' || c == '"'; }

bool isReplaced(char c, CellQuoting quoting) {
  return isControl(c) || (quoting == CellQuoting::Never && needsQuotes(c));
}

bool quoted(std::string_view name, CellQuoting quoting) {
  if (quoting != CellQuoting::WhenNeeded) return quoting == CellQuoting::Always;
  for (char c : name)
    if (needsQuotes(c)) return true;
  return false;
}

// The name on one console line: control characters as C writes them.
std::string shown(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : name) {
    if (!isControl(c)) {
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      const unsigned char u = static_cast<unsigned char>(c);
      out += "\\x";
      // The high and low four bits each pick one hex digit: byte 0x1b gives \x1b.
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

// "a comma", "a comma and a line end", "a comma, a double quote and a line end".
std::string inWords(const std::vector<std::string_view>& kinds) {
  std::string words;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The last kind is joined by "and" and earlier ones by commas; a single kind stands alone.
    if (i > 0) words += i + 1 == kinds.size() ? " and " : ", ";
    words += kinds[i];
  }
  return words;
}

}  // namespace

void appendNameCell(std::string& out, std::string_view name, CellQuoting quoting) {
  const bool quotes = quoted(name, quoting);
  if (quotes) out.push_back('"');
  for (char c : name) {
    if (isReplaced(c, quoting)) {
      out.push_back('_');
      continue;
    }
    // Inside quotes a double quote is written twice: a"b under WhenNeeded becomes "a""b".
    if (quotes && c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quotes) out.push_back('"');
}

std::string nameCellWarning(std::string_view name, CellQuoting quoting, std::string_view table) {
  bool comma = false, quote = false, lineEnd = false, control = false;
  for (char c : name) {
    if (!isReplaced(c, quoting)) continue;
    comma |= c == ',';
    quote |= c == '"';
    lineEnd |= c == '\n' || c == '\r';
    control |= isControl(c) && c != '\n' && c != '\r';
  }
  std::vector<std::string_view> kinds;
  if (comma) kinds.push_back("a comma");
  if (quote) kinds.push_back("a double quote");
  if (lineEnd) kinds.push_back("a line end");
  if (control) kinds.push_back("a control character");
  // An empty string means the name is written as it stands.
  if (kinds.empty()) return "";
  std::string written;
  appendNameCell(written, name, quoting);
  return "WARNING - Location \"" + shown(name) + "\": its name holds " + inWords(kinds) +
         ", which a " + std::string(table) + " header cell cannot hold; it is written as " +
         written + ".";
}
}  // namespace quorvet
