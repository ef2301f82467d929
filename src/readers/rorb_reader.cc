// RORB .out files: the hydrograph summary tables.
//
//   ... Hydrograph summary ...      anywhere in the file
//   ... Hyd001 ...                  (or Hyd0001) the first table's heading
//   heading                         12 characters, then one name per 10
//   step time q1 q2 ...             free form, one line per time step (hours)
//   (blank or text line)            ends the table
//
// Markers are found without regard to case. The line that ends a table is
// never a heading itself; the next heading is looked for after it. The
// times of the file are too coarse to use: the written times come from -dt.
#include <vector>

#include "driver/run.h"
#include "readers/reader_support.h"
#include "readers/readers.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kTitleWidth = 12;  // step and time titles of a heading
constexpr size_t kNameWidth = 10;

class RorbReader {
 public:
  RorbReader(Run& run, LineReader& in) : run_(run), in_(in) {}

  void read() {
    std::string_view line;
    if (!skipTo(line, "HYDROGRAPH SUMMARY", "")) return;
    if (!skipTo(line, "HYD001", "HYD0001")) return;
    for (;;) {
      if (containsUpper(line, "HYD") && !readTable(line)) break;
      ++run_.LINENO;
      if (!in_.next(line)) break;
    }
    for (int n = 1; n <= run_.store.NTS(); ++n) registerpeaks(run_, n, "RORB");
    run_.console.line("...Finished Extracting Data");
  }

 private:
  // Reads up to the first line that contains `a` or (when given) `b`.
  bool skipTo(std::string_view& line, std::string_view a, std::string_view b) {
    for (;;) {
      ++run_.LINENO;
      if (!in_.next(line)) return false;
      if (containsUpper(line, a) || (!b.empty() && containsUpper(line, b))) return true;
    }
  }

  static bool isDataLine(std::string_view line) {
    return startsLikeNumber(trimf(line)) && !blankLine(line);
  }

  // `line` holds the heading; on return it holds the line that ended the
  // table. Returns false when the file ended instead.
  bool readTable(std::string_view& line) {
    SeriesStore& store = run_.store;
    const std::string heading(line);
    ++run_.LINENO;
    if (!in_.next(line)) run_.readFailure();
    const int h = numberofnumbers(line) - 2;
    if (h <= 0)
      run_.fatal("ERROR - The hydrograph table of " + run_.inputName + " at line " +
                 ainteger(run_.LINENO) +
                 " has no flow columns: its first data line must hold a step number, a time "
                 "and at least one flow.");
    if (store.NTS() + h > kMaxSeries) run_.fatal(limitMessage("RORB", "time-series allowed."));

    const int first = store.NTS() + 1;
    for (int i = 0; i < h; ++i) {
      Series& s = store.append();
      const size_t from = kTitleWidth + static_cast<size_t>(i) * kNameWidth;
      if (from < heading.size()) s.id = std::string(trimf(heading.substr(from, kNameWidth)));
    }
    const int last = store.NTS();
    run_.console.line("...Reading RORB Hydrographs " + store.at(first).id + " to " +
                      store.at(last).id);

    int rows = 0;
    float firstTime = 0, lastTime = 0;
    bool ended = false;
    while (isDataLine(line)) {
      if (rows == kMaxValues) tooManyValues(run_, run_.LINENO, store.at(first).id);
      ++rows;
      ++run_.LINENO;
      ListReader list(line);
      int step = 0;
      float hours = 0;
      if (!list.readInt(step) || !list.readReal(hours)) badLine(run_, in_);
      for (int n = first; n <= last; ++n) {
        float q = 0;
        if (!list.readReal(q)) badLine(run_, in_);
        store.at(n).s.push_back(q);
      }
      if (rows == 1) firstTime = hours * 60.0f;
      lastTime = hours * 60.0f;
      if (!in_.next(line)) {
        ended = true;
        break;
      }
    }

    // Values lie on the -dt axis (row j at j increments); .ts2 shows the
    // same times, in hours.
    const float dt = run_.opt.dt;
    for (int n = first; n <= last; ++n) {
      Series& s = store.at(n);
      s.nval = rows;
      s.ts = firstTime;
      s.te = lastTime;
      s.tts.resize(static_cast<size_t>(rows));
      for (int j = 1; j <= rows; ++j)
        s.tts[static_cast<size_t>(j - 1)] = (dt + static_cast<float>(j - 1) * dt) / 60.0f;
    }
    return !ended;
  }

  Run& run_;
  LineReader& in_;
};

}  // namespace

void readRorb(Run& run, LineReader& in) { RorbReader(run, in).read(); }

}  // namespace quorvet
