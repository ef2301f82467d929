// XP interface files into the store: layout detection, a counting pass over
// the time-step records (flows skipped, not decoded), the limits, then a
// data pass that decodes each step's flows straight into the series columns.
#include "readers/xp_extract.h"

#include <cmath>

#include "driver/run.h"
#include "readers/readers.h"
#include "support/termination.h"
#include "support/text.h"

namespace quorvet {

int64_t xpdayno(int32_t code) {
  const int64_t year = code / 1000;  // truncated toward zero
  const int64_t day = code - 1000 * year;
  const int64_t years = year - 1;  // whole years 1 .. year-1 before it
  if (years < 1) return day;
  return day + 365 * years + years / 4 - years / 100 + years / 400;
}

bool xpcontinuous(const XpStep& previous, const XpStep& next) {
  // In single precision, like the times themselves, so that a step exactly
  // at the cut is cut and one second less is not.
  const float seconds =
      static_cast<float>(next.day_seconds) - static_cast<float>(previous.day_seconds);
  const float days = static_cast<float>(xpdayno(next.day_code) - xpdayno(previous.day_code));
  const float distance = seconds + days * 86400.0f;
  return std::fabs(distance) < 1.0e7f;  // false for a NaN
}

float xpelapsed(const XpStep& step, int32_t firstDayCode) {
  // Whole seconds in 64 bits: 32 would overflow after some 68 years.
  const int64_t days = xpdayno(step.day_code) - xpdayno(firstDayCode);
  return static_cast<float>(step.day_seconds + static_cast<double>(days * 86400));
}

namespace {

// Accepted records of the counting pass; stops once `limit` is passed, as
// the count is then only needed to say that it was.
int countSteps(const std::string& path, int layout, int limit) {
  XpConnection c;
  XpHeader h;
  if (!c.open(path, xpframed(layout)) || xpreadheader(c, layout, h) != kXpOk) return 0;
  // The flows are skipped: where a step's flows are long, read little more
  // than each step's time.
  if (h.blockFile() && h.location_count > 1024) c.setReadSize(4096);
  XpPass pass;
  XpStep previous, step;
  int count = 0;
  while (count <= limit) {
    if (xpreadstep(c, layout, h, pass, step, nullptr) != kXpOk) break;
    if (count > 0 && !xpcontinuous(previous, step)) break;
    previous = step;
    ++count;
  }
  return count;
}

// Reads `count` steps into new series of the store and their times (hours)
// into store.T. Returns the number of steps read, which is less only when
// the file changed after it was counted.
int readSteps(SeriesStore& store, const std::string& path, int layout, int32_t locations,
              int count) {
  XpConnection c;
  XpHeader h;
  if (!c.open(path, xpframed(layout)) || xpreadheader(c, layout, h) != kXpOk ||
      h.location_count != locations)
    return 0;
  const int first = store.NTS() + 1;
  for (const std::string& name : h.KJN) {
    Series& s = store.append();
    s.id = std::string(rtrim(name));
    // Room for the zero flows that -s0 and -e0 may add, so that they never
    // make a column grow (and double) later.
    s.s.reserve(static_cast<size_t>(count) + 2);
  }
  // The file holds rows, the store columns: each step's flows go straight
  // into their columns, sized for the counted steps (and cut back should
  // the file have changed since it was counted). Taken once every series
  // exists: appending may move the series.
  std::vector<float*> columns;
  columns.reserve(h.KJN.size());
  for (int n = first; n <= store.NTS(); ++n) {
    std::vector<float>& column = store.at(n).s;
    column.resize(static_cast<size_t>(count));
    columns.push_back(column.data());
  }
  std::vector<float>& T = store.T;
  T.clear();
  T.reserve(static_cast<size_t>(count));

  XpPass pass;
  XpStep step;
  std::vector<double> flows;
  int32_t firstDay = 0;
  int read = 0;
  while (read < count) {
    if (xpreadstep(c, layout, h, pass, step, &flows) != kXpOk) break;
    if (read == 0) firstDay = step.day_code;
    T.push_back(xpelapsed(step, firstDay) / 3600.0f);
    for (size_t i = 0; i < columns.size(); ++i) columns[i][read] = static_cast<float>(flows[i]);
    ++read;
  }
  if (read < count)
    for (int n = first; n <= store.NTS(); ++n) store.at(n).s.resize(static_cast<size_t>(read));
  return read;
}

}  // namespace

XpExtraction xpreadswmmintfile(Run& run, const std::string& path, int maxSteps, int maxLocations) {
  XpExtraction result;
  const std::string file(rtrim(path));
  const XpLayout found = xpdetectlayout(file);
  if (found.layout == kXpNoLayout) return result;

  const int count = countSteps(file, found.layout, maxSteps);
  result.locations = found.location_count;
  if (count > maxSteps) {
    run.console.line(
        std::string("ERROR 0130 - Exceeded number of allowable XP interface timesteps - contact ") +
        supportEmail());
    pauses(run.console);  // nobody to answer: carry on as if Enter was pressed
    result.steps = -1;
    return result;
  }
  if (result.locations > maxLocations) {
    run.console.line(
        std::string("ERROR 0131 - Exceeded number of allowable XP interface nodes - contact ") +
        supportEmail());
    pauses(run.console);
    result.steps = -1;
    return result;
  }
  result.steps = count;
  if (result.locations == 0 || count == 0) return result;
  result.steps = readSteps(run.store, file, found.layout, found.location_count, count);
  return result;
}

void readXp(Run& run, const std::string& path) {
  run.console.line("...Reading XP Interface Hydrographs");
  const XpExtraction x = xpreadswmmintfile(run, path, kMaxValues, kMaxSeries);
  run.console.line("...Finished Extracting Data");
  if (x.locations > kMaxSeries) run.fatal(limitMessage("XP Interface", "time-series allowed."));
  if (x.steps < 1) run.fatal("ERROR - Reading XP interface file.");

  SeriesStore& store = run.store;
  std::vector<float>& T = store.T;
  if (store.NTS() == 0) return;  // a file without locations delivers nothing
  // Times in hours for .ts2; the other forms take them from the axis, and a
  // copy per series would double the memory of a large file.
  if (run.opt.output == OutputForm::Ts2)
    for (int n = 1; n <= store.NTS(); ++n) store.at(n).tts.assign(T.begin(), T.end());
  for (float& t : T) t *= 60.0f;
  for (int n = 1; n <= store.NTS(); ++n) {
    Series& s = store.at(n);
    s.nval = x.steps;
    s.ts = T.front();
    s.te = T[static_cast<size_t>(x.steps - 1)];
    registerpeaks(run, n, "XP Interface");
  }
}

}  // namespace quorvet
