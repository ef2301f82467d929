// .ts1 tables: a comment header, the counts, three index rows and one row per
// increment of the common axis. Cells after the time are 12 characters wide
// after their comma so that the columns line up under the index rows.
#include <cstring>
#include <string>
#include <vector>

#include "driver/run.h"
#include "support/number_format.h"
#include "writers/writers.h"

namespace quorvet {

namespace {

constexpr std::string_view kZeroStart = "! Zero flow added at beginning of hydrographs";
constexpr std::string_view kZeroEnd = "! Zero flow added at end of hydrographs";

void writeCounts(const Run& run, OutputFile& out) {
  std::string& b = out.buffer();
  appendInt(b, run.store.NTS(), 10);
  b.push_back(',');
  appendInt(b, run.axis.NT, 10);
  b.push_back('\n');
}

void writeIndexRows(const Run& run, OutputFile& out) {
  const SeriesStore& store = run.store;
  std::string& b = out.buffer();
  b += "Start_Index ";
  for (int n = 1; n <= store.NTS(); ++n) {
    b.push_back(',');
    appendInt(b, store.at(n).js, 12);
  }
  b += "\nEnd_Index   ";
  for (int n = 1; n <= store.NTS(); ++n) {
    b.push_back(',');
    appendInt(b, store.at(n).je, 12);
  }
  b += "\nTime (min)  ";
  for (int n = 1; n <= store.NTS(); ++n) {
    b.push_back(',');
    b += store.at(n).id;
    out.flushIfFull();
  }
  b.push_back('\n');
}

}  // namespace

void writeTableRows(const Run& run, OutputFile& out, int first, int last, bool local, bool hours) {
  // What each row needs of its series, gathered once: the values and where
  // they are placed.
  struct Column {
    const float* values;
    int count;
    int js, je;
  };
  std::vector<Column> columns;
  // The usual table: every series placed over the whole axis with a value
  // for every row. Its rows need only the values.
  std::vector<const float*> full;
  const int nt = run.axis.NT;
  for (int n = first; n <= last; ++n) {
    const Series& s = run.store.at(n);
    const std::vector<float>& v = local ? s.sloc : s.s;
    columns.push_back({v.data(), static_cast<int>(v.size()), s.js, s.je});
    if (s.js == 1 && s.je == nt && static_cast<int>(v.size()) >= nt) full.push_back(v.data());
  }
  if (full.size() != columns.size()) full.clear();
  constexpr int kCell = 12;
  // Every row has the same length, so each is written in place at once.
  const size_t rowLength = kCell + columns.size() * (kCell + 1) + 1;
  for (int j = 1; j <= nt; ++j) {
    std::string& b = out.buffer();
    const size_t at = b.size();
    b.resize(at + rowLength);
    char* p = b.data() + at;
    const float t = run.axis.t(j);
    p = hours ? putFixed(p, t / 60.0f, kCell, 4) : putFixed(p, t, kCell, 2);
    if (!full.empty()) {
      p = putCellRow(p, full.data(), full.size(), static_cast<size_t>(j - 1));
      *p = '\n';
      out.flushIfFull();
      continue;
    }
    for (const Column& c : columns) {
      *p++ = ',';
      // A series placed from increment JS shows its first value there; a
      // slot beyond what was stored reads as 0.
      if (j >= c.js && j <= c.je) {
        const int i = j - c.js;
        p = putFixed(p, i < c.count ? c.values[i] : 0.0f, kCell, 3);
      } else {
        std::memset(p, ' ', kCell);
        p += kCell;
      }
    }
    *p = '\n';
    out.flushIfFull();
  }
}

void writeTs1(Run& run, OutputFile& main, OutputFile* second) {
  run.console.newline();
  run.console.line("Writing to .ts1 file...");
  placeSeries(run);

  main.line("! File created from: " + run.inputName + " using " + run.opt.invocation + " " +
            kBuildLabel);
  if (run.opt.zeroStart) main.line(kZeroStart);
  if (run.opt.zeroEnd) main.line(kZeroEnd);
  writeCounts(run, main);
  if (second) {
    if (run.opt.zeroStart) second->line(kZeroStart);
    if (run.opt.zeroEnd) second->line(kZeroEnd);
    second->line("! File created from: " + run.inputName);
    writeCounts(run, *second);
  }
  writeIndexRows(run, main);
  if (second) writeIndexRows(run, *second);
  writeTableRows(run, main, 1, run.store.NTS(), false, false);
  if (second) writeTableRows(run, *second, 1, run.store.NTS(), true, false);
}

}  // namespace quorvet
