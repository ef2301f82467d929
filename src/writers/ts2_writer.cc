// .ts2 tables: a time and a value column per series, so that series of
// different times and lengths share one file. A series shorter than the
// longest leaves its pair of cells blank in the later rows.
#include <algorithm>
#include <string>

#include "driver/run.h"
#include "support/number_format.h"
#include "writers/writers.h"

namespace quorvet {

void writeTs2(Run& run, OutputFile& out) {
  run.console.newline();
  run.console.line("Writing to .ts2 file...");
  const SeriesStore& store = run.store;

  for (int n = 1; n <= store.NTS(); ++n) {
    const std::string& id = store.at(n).id;
    std::string& b = out.buffer();
    if (n > 1) b.push_back(',');
    b += "\"Time_";
    b += id;
    b += "\",\"";
    b += id;
    b.push_back('"');
    out.flushIfFull();
  }
  out.buffer().push_back('\n');

  int rows = 0;
  for (int n = 1; n <= store.NTS(); ++n) rows = std::max(rows, store.at(n).nval);
  run.axis.NT = rows;

  for (int j = 1; j <= rows; ++j) {
    std::string& b = out.buffer();
    for (int n = 1; n <= store.NTS(); ++n) {
      const Series& s = store.at(n);
      if (n > 1) b.push_back(',');
      if (j > s.nval) {
        b.append(12, ' ');
        b.push_back(',');
        b.append(12, ' ');
      } else {
        appendFixed(b, s.TTS(j), 12, 4);
        b.push_back(',');
        appendFixed(b, s.S(j), 12, 3);
      }
    }
    b.push_back('\n');
    out.flushIfFull();
  }
}

}  // namespace quorvet
