// XP-RAFTS .loc / .tot hydrographs.
//
//   header      storm number, subcatchments, time increments N, increment
//               (minutes), in free form
//   per hydrograph:
//     name line   the name in columns 11-110
//     value lines ceil(N / 5) lines of five fixed-width fields; the width
//                 (20, 16 or 12) follows from the length of the first line
//
// Without -mr the whole file is one storm and its hydrographs run to the end
// of the file. With -mr the file is a sequence of such blocks, measured
// beforehand by the multi-event set-up (run.storms), and each call reads one.
// Value j of a hydrograph stands at j increments (the first not at zero).
#include <algorithm>
#include <cstring>

#include "driver/run.h"
#include "readers/readers.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr int kFieldsPerLine = 5;

int fieldWidth(std::string_view firstValueLine) {
  const size_t length = rtrim(firstValueLine).size();
  if (length > 80) return 20;
  if (length > 60) return 16;
  return 12;
}

// One fixed-width number field: blanks anywhere in it are ignored and a
// field of blanks (or beyond the end of a short line) is 0.0.
bool readField(std::string_view line, size_t from, int width, float& value) {
  const size_t end = std::min(line.size(), from + static_cast<size_t>(width));
  size_t first = from;
  while (first + 8 <= end && std::memcmp(line.data() + first, "        ", 8) == 0) first += 8;
  while (first < end && line[first] == ' ') ++first;
  if (first >= end) {  // blanks, or beyond the end of a short line
    value = 0.0f;
    return true;
  }
  // Nearly always one plain number, right-aligned: read in place.
  const char* const stop = line.data() + end;
  const char* after = quickReal(line.data() + first, stop, value);
  while (after && after < stop && *after == ' ') ++after;
  if (after == stop) return true;
  char packed[32];
  size_t n = 0;
  for (size_t i = first; i < end; ++i)
    if (line[i] != ' ') packed[n++] = line[i];
  return parseReal(std::string_view(packed, n), value);
}

class RaftsReader {
 public:
  RaftsReader(Run& run, LineReader& in, int event) : run_(run), in_(in), event_(event) {}

  void read() {
    readHeader();
    const RaftsStorm* storm = nullptr;
    if (run_.opt.multiEvent) {
      storm = &run_.storms[static_cast<size_t>(event_ - 1)];
      increments_ = storm->increments;
      increment_ = storm->increment;
    }
    for (;;) {
      if (storm && (in_.atEnd() || run_.LINENO == storm->lastLine)) {
        run_.console.line("...Finished Extracting Data for storm: " + ainteger(event_));
        return;
      }
      if (!storm && in_.atEnd()) return;
      readHydrograph();
      if (!storm) run_.console.line("...Finished Extracting Data");
    }
  }

 private:
  // The next line; a missing line is a read failure at its number.
  std::string_view next() {
    ++run_.LINENO;
    std::string_view line;
    if (!in_.next(line)) run_.readFailure();
    return line;
  }

  void readHeader() {
    ListReader list(next());
    int storm = 0, catchments = 0;
    if (!list.readInt(storm) || !list.readInt(catchments) || !list.readInt(increments_) ||
        !list.readReal(increment_))
      run_.readFailure();
    // The header sizes every hydrograph; a count beyond the store is refused
    // before anything is allocated from it.
    if (!run_.opt.multiEvent && (increments_ < 1 || increments_ > kMaxValues))
      run_.fatal("ERROR - The header at line " + ainteger(run_.LINENO) + " of " + run_.inputName +
                 " gives " + ainteger(increments_) + " time increments; 1 to " +
                 ainteger(kMaxValues) + " are allowed.");
  }

  void readHydrograph() {
    const std::string_view nameLine = next();
    std::string_view line = next();  // the first value line sets the field width
    const int width = fieldWidth(line);

    if (run_.store.NTS() >= kMaxSeries) run_.fatal(limitMessage("RAFTS", "time-series allowed."));
    Series& s = run_.store.append();
    s.id = std::string(
        rtrim(cut(nameLine.size() > 10 ? nameLine.substr(10) : std::string_view(), kNameLength)));
    s.nval = increments_;
    run_.console.line("...Reading RAFTS Hydrograph: " + s.id + " (5g" + ainteger(width) +
                      " format)...");

    const size_t count = static_cast<size_t>(increments_);
    s.s.resize(count);
    if (count > 0) {
      s.ts = increment_;
      s.te = static_cast<float>(count) * increment_;
    }
    // Times in hours are for .ts2 only; other forms take them from the axis.
    if (run_.opt.output == OutputForm::Ts2) {
      s.tts.resize(count);
      for (size_t j = 0; j < count; ++j) s.tts[j] = static_cast<float>(j + 1) * increment_ / 60.0f;
    }
    for (size_t j = 0; j < count; ++j) {
      const size_t field = j % kFieldsPerLine;
      if (field == 0 && j > 0) line = next();
      if (!readField(line, field * static_cast<size_t>(width), width, s.s[j])) run_.readFailure();
    }
    registerpeaks(run_, run_.store.NTS(), "RAFTS");
  }

  Run& run_;
  LineReader& in_;
  const int event_;
  int increments_ = 0;      // N
  float increment_ = 0.0f;  // minutes
};

}  // namespace

void readRafts(Run& run, LineReader& in, int event) { RaftsReader(run, in, event).read(); }

}  // namespace quorvet
