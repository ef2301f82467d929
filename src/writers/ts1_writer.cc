#include "writers/ts1_writer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/build_info.h"
#include "support/number_format.h"

namespace quorvet {

namespace {

constexpr std::string_view kZeroStart = "! Zero flow added at beginning of hydrographs";
constexpr std::string_view kZeroEnd = "! Zero flow added at end of hydrographs";

void writeCounts(const SeriesStore& store, const TimeAxis& axis, OutputFile& out) {
  std::string& b = out.buffer();
  appendInt(b, store.seriesCount(), 10);
  b.push_back(',');
  appendInt(b, axis.rowCount, 10);
  b.push_back('\n');
}

void writeIndexRows(const SeriesStore& store, OutputFile& out) {
  std::string& b = out.buffer();
  b += "Start_Index ";
  for (int n = 1; n <= store.seriesCount(); ++n) {
    b.push_back(',');
    appendInt(b, store.at(n).firstRow, 12);
  }
  b += "\nEnd_Index   ";
  for (int n = 1; n <= store.seriesCount(); ++n) {
    b.push_back(',');
    appendInt(b, store.at(n).lastRow, 12);
  }
  b += "\nTime (min)  ";
  for (int n = 1; n <= store.seriesCount(); ++n) {
    b.push_back(',');
    // The engine that reads .ts1 takes no quotes: what would need them is
    // replaced.
    appendNameCell(b, store.at(n).name, CellQuoting::Never);
    out.flushIfFull();
  }
  b.push_back('\n');
}

}  // namespace

void warnOfNameCells(const SeriesStore& store, int first, int last, CellQuoting quoting,
                     std::string_view table, Console& console) {
  for (int n = first; n <= last; ++n) {
    const std::string warning = nameCellWarning(store.at(n).name, quoting, table);
    if (!warning.empty()) console.warn(warning);
  }
}

void writeTableRows(const SeriesStore& store, const TimeAxis& axis, OutputFile& out, int first,
                    int last, bool local, bool hours) {
  // What each row needs of its series, gathered once: the values and where
  // they are placed.
  struct Column {
    const float* values;
    int count;
    int firstRow, lastRow;
  };
  std::vector<Column> columns;
  // The usual table: every series placed over the whole axis with a value
  // for every row. Its rows need only the values.
  std::vector<const float*> full;
  const int rows = axis.rowCount;
  for (int n = first; n <= last; ++n) {
    const Series& s = store.at(n);
    const FlowColumn& v = local ? s.localValues : s.values;
    columns.push_back({v.data(), static_cast<int>(v.size()), s.firstRow, s.lastRow});
    if (s.firstRow == 1 && s.lastRow == rows && static_cast<int>(v.size()) >= rows)
      full.push_back(v.data());
  }
  if (full.size() != columns.size()) full.clear();
  constexpr int kCell = 12;
  // Every row has the same length, so each is written in place at once.
  const size_t rowLength = kCell + columns.size() * (kCell + 1) + 1;
  auto appendRow = [&](std::string& b, int j) {
    const size_t at = b.size();
    b.resize(at + rowLength);
    char* p = b.data() + at;
    const float t = axis.time(j);
    p = hours ? putFixed(p, t / 60.0f, kCell, 4) : putFixed(p, t, kCell, 2);
    if (!full.empty()) {
      p = putCellRow(p, full.data(), full.size(), static_cast<size_t>(j - 1));
      *p = '\n';
      return;
    }
    for (const Column& c : columns) {
      *p++ = ',';
      // A series placed from row firstRow shows its first value there; a
      // slot beyond what was stored reads as 0.
      if (j >= c.firstRow && j <= c.lastRow) {
        const int i = j - c.firstRow;
        p = putFixed(p, i < c.count ? c.values[i] : 0.0f, kCell, 3);
      } else {
        std::memset(p, ' ', kCell);
        p += kCell;
      }
    }
    *p = '\n';
  };

  // Rows of equal length: a large table is made and written in two halves
  // at once, each at its place in the file.
  const size_t rowTotal = static_cast<size_t>(std::max(rows, 0));
  out.writeRows(rowTotal, rowLength, [&](size_t from, size_t to, std::string& text) {
    for (size_t j = from + 1; j <= to; ++j) appendRow(text, static_cast<int>(j));
  });
}

void writeTs1(const SeriesStore& store, const TimeAxis& axis, const Ts1Header& header,
              Console& console, OutputFile& main, OutputFile* local) {
  console.newline();
  console.line("Writing to .ts1 file...");
  warnOfNameCells(store, 1, store.seriesCount(), CellQuoting::Never, ".ts1", console);

  main.line("! File created from: " + header.inputName + " using " + header.invocation + " " +
            kBuildLabel);
  if (header.zeroAtStart) main.line(kZeroStart);
  if (header.zeroAtEnd) main.line(kZeroEnd);
  writeCounts(store, axis, main);
  if (local) {
    if (header.zeroAtStart) local->line(kZeroStart);
    if (header.zeroAtEnd) local->line(kZeroEnd);
    local->line("! File created from: " + header.inputName);
    writeCounts(store, axis, *local);
  }
  writeIndexRows(store, main);
  if (local) writeIndexRows(store, *local);
  writeTableRows(store, axis, main, 1, store.seriesCount(), false, false);
  if (local) writeTableRows(store, axis, *local, 1, store.seriesCount(), true, false);
}

}  // namespace quorvet
