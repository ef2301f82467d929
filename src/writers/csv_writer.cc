// .csv tables: a header row naming the series, then one row per increment,
// in blocks of at most -col series one after the other (an empty line
// between blocks in the main file). Cells are laid out as in the .ts1 form.
#include <string>

#include "driver/run.h"
#include "writers/writers.h"

namespace quorvet {

namespace {

void writeHeader(const Run& run, OutputFile& out, int first, int last) {
  std::string& b = out.buffer();
  b += run.opt.hours ? "Time (hr)   " : "Time (min)  ";
  for (int n = first; n <= last; ++n) {
    b.push_back(',');
    b += run.store.at(n).id;
    out.flushIfFull();
  }
  b.push_back('\n');
}

}  // namespace

void writeCsv(Run& run, OutputFile& main, OutputFile* second) {
  const int nts = run.store.NTS();
  // Without -col the first conversion's series count becomes the limit for
  // the rest of the run.
  int& ncol = run.opt.maxColumns;
  if (ncol < 1) ncol = nts;
  // No series and no limit: nothing to write, the file stays empty.
  if (ncol < 1) return;

  const bool hours = run.opt.hours;
  const int blocks = (nts - 1) / ncol + 1;
  placeSeries(run);  // the same for every block
  int first = 1, last = ncol;
  for (int b = 1; b <= blocks; ++b) {
    if (b > 1) {
      main.line("");
      first += ncol;
      last += ncol;
    }
    if (b == blocks) last = nts;
    run.console.newline();
    run.console.line("Writing to .csv file...");
    writeHeader(run, main, first, last);
    if (second) writeHeader(run, *second, first, last);
    writeTableRows(run, main, first, last, false, hours);
    if (second) writeTableRows(run, *second, first, last, true, hours);
  }
}

}  // namespace quorvet
