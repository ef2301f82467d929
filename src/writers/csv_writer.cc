/*
 * Writes the series of a store as .csv tables, in blocks of at most columnLimit series. Each block
 * gets a header row, with a time label and the series names quoted when needed, followed by the
 * rows from writeTableRows. Both go to the main file and, when given, to the local file.
 */
#include "writers/csv_writer.h"

#include <string>

#include "writers/ts1_writer.h"

namespace quorvet {

namespace {

void writeHeader(const SeriesStore& store, OutputFile& out, int first, int last, bool hours) {
  std::string& b = out.buffer();
  b += hours ? "Time (hr)   " : "Time (min)  ";
  for (int n = first; n <= last; ++n) {
    b.push_back(',');
    appendNameCell(b, store.at(n).name, CellQuoting::WhenNeeded);
    out.flushIfFull();
  }
  b.push_back('\n');
}

}  // namespace

void writeCsv(const SeriesStore& store, const TimeAxis& axis, int columnLimit, bool hours,
              Console& console, OutputFile& main, OutputFile* local) {
  if (columnLimit < 1) return;
  const int count = store.seriesCount();
  // This is ceiling division: 25 series with a limit of 10 give 3 blocks, covering series 1–10,
  // 11–20 and 21–25.
  const int blocks = (count - 1) / columnLimit + 1;
  int first = 1, last = columnLimit;
  for (int b = 1; b <= blocks; ++b) {
    if (b > 1) {
      main.line("");
      first += columnLimit;
      last += columnLimit;
    }
    if (b == blocks) last = count;
    console.newline();
    console.line("Writing to .csv file...");
    warnOfNameCells(store, first, last, CellQuoting::WhenNeeded, ".csv", console);
    writeHeader(store, main, first, last, hours);
    if (local) writeHeader(store, *local, first, last, hours);
    writeTableRows(store, axis, main, first, last, false, hours);
    if (local) writeTableRows(store, axis, *local, first, last, true, hours);
  }
}

}  // namespace quorvet
