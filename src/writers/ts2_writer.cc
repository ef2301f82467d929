/*
 * Writes the .ts2 table: a header row of a quoted time name and value name per series, then rows
 * up to the longest series. In each row a series gives its hour time (width 12, 4 decimals) and
 * its value (width 12, 3 decimals), or two 12-blank cells once its values run out.
 */
#include "writers/ts2_writer.h"

#include <algorithm>
#include <string>

#include "support/name_cell.h"
#include "support/number_format.h"

namespace quorvet {

void writeTs2(const SeriesStore& store, Console& console, OutputFile& out) {
  console.newline();
  console.line("Writing to .ts2 file...");

  for (int n = 1; n <= store.seriesCount(); ++n) {
    const std::string& id = store.at(n).name;
    const std::string warning = nameCellWarning(id, CellQuoting::Always, ".ts2");
    if (!warning.empty()) console.warn(warning);
    std::string& b = out.buffer();
    if (n > 1) b.push_back(',');
    appendNameCell(b, "Time_" + id, CellQuoting::Always);
    b.push_back(',');
    appendNameCell(b, id, CellQuoting::Always);
    out.flushIfFull();
  }
  out.buffer().push_back('\n');

  // With no series, rows stays 0 and only the header's line end is written.
  int rows = 0;
  for (int n = 1; n <= store.seriesCount(); ++n) rows = std::max(rows, store.at(n).valueCount);

  for (int j = 1; j <= rows; ++j) {
    std::string& b = out.buffer();
    for (int n = 1; n <= store.seriesCount(); ++n) {
      const Series& s = store.at(n);
      if (n > 1) b.push_back(',');
      if (j > s.valueCount) {
        b.append(12, ' ');
        b.push_back(',');
        b.append(12, ' ');
      } else {
        appendFixed(b, s.hourTime(j), 12, 4);
        b.push_back(',');
        appendFixed(b, s.value(j), 12, 3);
      }
    }
    b.push_back('\n');
    out.flushIfFull();
  }
}

}  // namespace quorvet
