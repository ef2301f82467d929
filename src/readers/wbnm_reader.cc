// WBNM _Meta.out files: per storm, hydrograph blocks and a peak summary.
//
//   #####START_STORM#<n>            start of storm n
//   #####START_HYDROGRAPHS_<name>   a block; one line skipped, then data lines
//                                   of >= 9 numbers: time, 4 ignored, two
//                                   parts of the local flow, 1 ignored, total
//   #####START_PEAK_SUMMARY         six lines skipped, then lines of a name in
//                                   columns 1-12 and >= 8 numbers, the 8th
//                                   being the peak
//
// Only lines that begin with "#" are examined for markers; any other "#"
// line ends a block.
#include "driver/run.h"
#include "readers/readers.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr std::string_view kHydrographs = "#####START_HYDROGRAPHS_";
constexpr std::string_view kPeakSummary = "#####START_PEAK_SUMMARY";

bool isMarker(std::string_view line, std::string_view upperMarker) {
  return !line.empty() && line[0] == '#' && containsUpper(line, upperMarker);
}

std::string stormMarker(int storm) { return "#####START_STORM#" + ainteger(storm); }

class WbnmReader {
 public:
  WbnmReader(Run& run, LineReader& in, int event)
      : run_(run), in_(in), event_(event), nextStorm_(stormMarker(event + 1)) {}

  void read() {
    if (!skipTo(stormMarker(event_))) return;
    if (!skipTo(kHydrographs)) return;
    std::string_view line;
    while (next(line)) {
      bool more = true;
      if (isMarker(line, kHydrographs)) {
        more = readHydrograph(line);
      } else if (isMarker(line, kPeakSummary)) {
        more = readPeakSummary(line);
      }
      if (!more) return;  // the file ended inside the block
      if (isMarker(line, nextStorm_)) {
        back();
        return;
      }
    }
  }

 private:
  bool next(std::string_view& line) {
    if (!in_.next(line)) return false;
    ++run_.LINENO;
    return true;
  }
  void back() {
    in_.back();
    --run_.LINENO;
  }

  // Reads up to the first line holding `marker` and steps back onto it.
  bool skipTo(std::string_view marker) {
    std::string_view line;
    while (next(line)) {
      if (isMarker(line, marker)) {
        back();
        return true;
      }
    }
    return false;
  }

  // `line` holds the block's marker; on return it holds the line that ended
  // the block. Returns false when the file ended instead.
  bool readHydrograph(std::string_view& line) {
    if (run_.store.NTS() >= kMaxSeries) run_.fatal(limitMessage("WBNM", "time-series allowed."));
    Series& s = run_.store.append();
    s.id = std::string(
        rtrim(cut(line.size() > 23 ? line.substr(23) : std::string_view(), kNameLength)));
    run_.console.line("...Reading WBNM Hydrograph: " + s.id);
    if (!next(line)) return false;  // the column titles
    float first = 0, last = 0;
    for (;;) {
      if (!next(line)) {
        finish(s, first, last);
        return false;
      }
      if (!line.empty() && line[0] == '#') break;
      if (s.nval >= kMaxValues)
        run_.fatal("ERROR - Exceeded maximum number of 10000 points in a WBNM time-series.");
      float v[9];
      ListReader list(line);
      for (float& x : v)
        if (!list.readReal(x)) run_.readFailure();
      if (s.nval == 0) first = v[0];
      last = v[0];
      ++s.nval;
      s.s.push_back(v[8]);
      s.sloc.push_back(v[5] + v[6]);
    }
    finish(s, first, last);
    return true;
  }

  static void finish(Series& s, float first, float last) {
    s.ts = first;
    s.te = last;
  }

  bool readPeakSummary(std::string_view& line) {
    for (int i = 0; i < 6; ++i)
      if (!next(line)) return false;
    for (;;) {
      if (!next(line)) return false;
      if (!line.empty() && line[0] == '#') return true;
      const std::string_view name = trimf(line.substr(0, std::min<size_t>(line.size(), 12)));
      const int k = run_.locations.findOrAdd(name, kMaxLocations);
      if (k == 0) run_.fatal(limitMessage("WBNM", "maximum/minimum records allowed."));
      ListReader list(line.size() > 12 ? line.substr(12) : std::string_view());
      float q = 0;
      for (int i = 0; i < 8; ++i)
        if (!list.readReal(q)) run_.readFailure();
      LocationTable& table = run_.locations;
      if (run_.opt.multiEvent) {
        if (beatsRecord(q, table.MQM(k, event_), table.MIM(k, event_) != 0))
          table.setEventPeak(k, event_, q, run_.NF);
      } else if (beatsRecord(q, table.MQ(k, run_.group), table.MI(k, run_.group) != 0)) {
        table.setGroupPeak(k, run_.group, q, run_.NF);
      }
    }
  }

  Run& run_;
  LineReader& in_;
  const int event_;
  const std::string nextStorm_;
};

}  // namespace

void readWbnm(Run& run, LineReader& in, int event) { WbnmReader(run, in, event).read(); }

}  // namespace quorvet
