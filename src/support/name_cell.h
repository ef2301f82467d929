// Names as cells of a comma-separated table.
//
// A comma in a name splits its cell for any CSV reader and a double quote
// opens a quoted one; a line end splits the row for every reader that reads
// line by line, inside quotes too, and other control characters are no
// safer. So where a table allows quotes a name that needs them is quoted as
// CSV quotes (RFC 4180: in double quotes, each quote doubled), and where it
// does not (the .ts1 header, which the VORLAX engine reads) commas and
// quotes are replaced by "_"; line ends and other control characters are
// replaced by "_" in every table.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

enum class CellQuoting {
  Always,      // every cell in quotes (.ts2 header, peak and ensemble summaries)
  WhenNeeded,  // quotes around a name with a comma or a double quote (.csv header)
  Never,       // no quotes: what would need them is replaced (.ts1 header)
};

/// Appends `name` as one cell.
void appendNameCell(std::string& out, std::string_view name, CellQuoting quoting);

/// The WARNING for a name of which appendNameCell replaces something, naming
/// it, what was replaced and how it is written; empty when nothing is.
/// `table` names the form (".ts1").
std::string nameCellWarning(std::string_view name, CellQuoting quoting, std::string_view table);

}  // namespace quorvet
