// XP interface files into the store: layout detection, a counting pass over
// the time-step records (flows skipped, not decoded), then a
// data pass that decodes each step's flows straight into the series columns.
#include "readers/xp_reader.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "readers/swmm5_reader.h"
#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/text.h"
#include "support/work_aside.h"

namespace quorvet {

int64_t xpDayNumber(int32_t code) {
  const int64_t year = code / 1000;  // truncated toward zero
  const int64_t day = code - 1000 * year;
  const int64_t years = year - 1;  // whole years 1 .. year-1 before it
  if (years < 1) return day;
  return day + 365 * years + years / 4 - years / 100 + years / 400;
}

bool areContinuous(const XpStep& previous, const XpStep& next) {
  // In single precision, like the times themselves, so that a step exactly
  // at the cut is cut and one second less is not.
  const float seconds = static_cast<float>(next.seconds) - static_cast<float>(previous.seconds);
  const float days = static_cast<float>(xpDayNumber(next.dayCode) - xpDayNumber(previous.dayCode));
  const float distance = seconds + days * 86400.0f;
  return std::fabs(distance) < 1.0e7f;  // false for a NaN
}

float secondsSinceFirstDay(const XpStep& step, int32_t firstDayCode) {
  // Whole seconds in 64 bits: 32 would overflow after some 68 years.
  const int64_t days = xpDayNumber(step.dayCode) - xpDayNumber(firstDayCode);
  return static_cast<float>(step.seconds + static_cast<double>(days * 86400));
}

namespace {

// Accepted records of the counting pass; stops once `limit` is passed, as
// the count is then only needed to say that it was.
int countSteps(ByteSource& bytes, int layout) {
  XpRecordReader c(bytes, isFramedLayout(layout));
  XpHeader h;
  if (readXpHeader(c, layout, h) != XpStatus::Ok) return 0;
  // The flows are skipped: where a step's flows are long, read little more
  // than each step's time.
  if (h.isBlockFile() && h.locationCount > 1024) c.setReadSize(4096);
  XpPass pass;
  XpStep previous, step;
  int count = 0;
  while (count < std::numeric_limits<int>::max()) {
    if (readXpStep(c, layout, h, pass, step, nullptr) != XpStatus::Ok) break;
    if (count > 0 && !areContinuous(previous, step)) break;
    previous = step;
    ++count;
  }
  return count;
}

// The places of the locations that `context` selects, in order; null when
// it selects every one, so that all are read as they stand.
std::unique_ptr<std::vector<size_t>> pickedLocations(const std::vector<std::string>& names,
                                                     const ReaderContext* context) {
  if (!context || !context->selection) return nullptr;
  auto picked = std::make_unique<std::vector<size_t>>();
  for (size_t i = 0; i < names.size(); ++i)
    if (context->wants(rtrim(names[i]))) picked->push_back(i);
  return picked;
}

// Steps [from, to) from where `c` stands into the columns and `hours`;
// returns the step after the last one read. A step is a row and the store
// holds columns: the flows of several steps are gathered first and then
// put into each column side by side, so that every column's memory is
// written a cache line at a time rather than one float per step.
int readStepRange(XpRecordReader& c, int layout, const XpHeader& h, XpPass& pass, int32_t firstDay,
                  int from, int to, const std::vector<float*>& columns, FlowColumn& hours,
                  const std::vector<size_t>* picked) {
  constexpr int kStepsAtOnce = 8;
  const size_t width = columns.size();
  XpStep step;
  std::vector<double> flows;
  std::vector<float> gathered(width * kStepsAtOnce);
  int k = from;
  bool ended = false;
  while (k < to && !ended) {
    int steps = 0;
    for (; steps < kStepsAtOnce && k + steps < to; ++steps) {
      if (readXpStep(c, layout, h, pass, step, &flows, picked) != XpStatus::Ok) {
        ended = true;
        break;
      }
      hours[static_cast<size_t>(k + steps)] = secondsSinceFirstDay(step, firstDay) / 3600.0f;
      float* row = gathered.data() + static_cast<size_t>(steps) * width;
      for (size_t i = 0; i < width; ++i) row[i] = static_cast<float>(flows[i]);
    }
    for (size_t i = 0; i < width; ++i) {
      float* const column = columns[i] + k;
      for (int j = 0; j < steps; ++j) column[j] = gathered[static_cast<size_t>(j) * width + i];
    }
    k += steps;
  }
  return k;
}

// Calls each(i) for every i in [0, count), the later half on a second
// thread when a job of `bytes` is worth it: the first touch of fresh memory
// is dear.
template <typename F>
void inTwoHalves(size_t count, uint64_t bytes, F each) {
  WorkAside aside;
  const bool shared = count >= 2 && aside.start(bytes, [&, from = count / 2] {
    for (size_t i = from; i < count; ++i) each(i);
  });
  for (size_t i = 0, mine = shared ? count / 2 : count; i < mine; ++i) each(i);
  if (const std::exception_ptr failure = aside.join()) std::rethrow_exception(failure);
}

// Reads `count` steps into new series of the store and their times (hours)
// into store.sharedTimes. Returns the number of steps read, which is less only when
// the file changed after it was counted.
int readSteps(SeriesStore& store, ByteSource& bytes, int layout, int32_t locations, int count,
              const ReaderContext* context) {
  XpRecordReader c(bytes, isFramedLayout(layout));
  XpHeader h;
  if (readXpHeader(c, layout, h) != XpStatus::Ok || h.locationCount != locations) return 0;
  const int first = store.seriesCount() + 1;
  const std::unique_ptr<std::vector<size_t>> picked = pickedLocations(h.locationNames, context);
  if (picked) {
    for (const size_t i : *picked) store.append().name = std::string(rtrim(h.locationNames[i]));
  } else {
    for (const std::string& name : h.locationNames) store.append().name = std::string(rtrim(name));
  }
  // The file holds rows, the store columns: each step's flows go straight
  // into their columns, sized for the counted steps (and cut back should
  // the file have changed since it was counted), with room for the zero
  // flows that -s0 and -e0 may add, so that they never make a column grow
  // (and double) later. Taken once every series exists: appending may move
  // the series.
  std::vector<float*> columns(static_cast<size_t>(store.seriesCount() - first + 1));
  FlowColumn& hours = store.sharedTimes;
  hours.reserve(static_cast<size_t>(count));
  store.reserveValues(first, static_cast<size_t>(count) + 2);
  const uint64_t columnBytes = uint64_t{sizeof(float)} * static_cast<uint64_t>(count);
  inTwoHalves(columns.size(), columnBytes * columns.size(), [&](size_t i) {
    FlowColumn& column = store.at(first + static_cast<int>(i)).values;
    column.resize(static_cast<size_t>(count));
    columns[i] = column.data();
  });
  hours.resize(static_cast<size_t>(count));

  XpPass pass;
  int32_t firstDay = 0;
  const uint64_t firstStepAt = c.position();
  XpStep step;
  std::vector<double> flows;
  int read = 0;
  if (count > 0 && readXpStep(c, layout, h, pass, step, &flows, picked.get()) == XpStatus::Ok) {
    firstDay = step.dayCode;
    hours[0] = secondsSinceFirstDay(step, firstDay) / 3600.0f;
    for (size_t i = 0; i < columns.size(); ++i) columns[i][0] = static_cast<float>(flows[i]);
    read = 1;
    bool done = false;
    // Steps that are all of one form and size (a block file) are read in
    // two halves at once: the second from where the first step's size puts
    // it, taken when the first half ends exactly there.
    const uint64_t stepBytes = c.position() - firstStepAt;
    const int half = count / 2;
    if (h.sourceReal > 0 && half >= 1) {
      const uint64_t secondAt = firstStepAt + stepBytes * static_cast<uint64_t>(half);
      int secondRead = half;
      WorkAside aside;
      // Without a thread, or for a small file, all is read on alone below.
      if (aside.start(stepBytes * static_cast<uint64_t>(count),
                      [&, secondPass = pass, framed = c.framed()]() mutable {
                        XpRecordReader second(bytes, framed);
                        second.seek(secondAt);
                        secondRead = readStepRange(second, layout, h, secondPass, firstDay, half,
                                                   count, columns, hours, picked.get());
                      })) {
        read = readStepRange(c, layout, h, pass, firstDay, 1, half, columns, hours, picked.get());
        if (const std::exception_ptr failure = aside.join()) std::rethrow_exception(failure);
        // A first half that stopped early ends the reading there, as it
        // would alone; one that ended elsewhere than the second began is
        // read on alone.
        if (read < half) {
          done = true;
        } else if (c.position() == secondAt) {
          read = secondRead;
          done = true;
        }
      }
    }
    if (!done)
      read = readStepRange(c, layout, h, pass, firstDay, read, count, columns, hours, picked.get());
  }
  hours.resize(static_cast<size_t>(read));
  if (read < count)
    for (int n = first; n <= store.seriesCount(); ++n)
      store.at(n).values.resize(static_cast<size_t>(read));
  return read;
}

}  // namespace

XpExtraction extractXpSeries(ByteSource& bytes, SeriesStore& store, const ReaderContext* context) {
  XpExtraction result;
  const XpLayout found = detectXpLayout(bytes);
  if (found.layout == kXpNoLayout) return result;

  const int count = countSteps(bytes, found.layout);
  result.locations = found.locationCount;
  result.steps = count;
  if (result.locations == 0 || count == 0) return result;
  result.steps = readSteps(store, bytes, found.layout, found.locationCount, count, context);
  return result;
}

void readXp(ByteSource& bytes, const ReaderContext& context, Swmm5Kind swmm5Kind) {
  if (isSwmm5Output(bytes)) return readSwmm5(bytes, context, swmm5Kind);
  context.console.line("...Reading XP Interface Hydrographs");
  SeriesStore& store = context.store;
  const XpExtraction x = extractXpSeries(bytes, store, &context);
  // Nothing was extracted from a file that is no interface file.
  if (x.steps < 1) throw ConversionError("ERROR - Reading XP interface file.");
  context.console.line("...Finished Extracting Data");

  FlowColumn& times = store.sharedTimes;
  if (store.seriesCount() == 0) return;  // a file without locations delivers nothing
  if (context.keepHourTimes)
    for (int n = 1; n <= store.seriesCount(); ++n)
      store.at(n).hourTimes.assign(times.begin(), times.end());
  for (float& t : times) t *= 60.0f;
  for (int n = 1; n <= store.seriesCount(); ++n) {
    Series& s = store.at(n);
    s.valueCount = x.steps;
    s.firstTime = times.front();
    s.lastTime = times[static_cast<size_t>(x.steps - 1)];
    recordPeaks(context, n);
  }
}

bool beginsLikeXpInterfaceFile(std::string_view firstBytes) {
  MemoryBytes bytes(firstBytes);
  return !beginsLikeSwmm5Output(firstBytes) && detectXpLayout(bytes).layout != kXpNoLayout;
}

}  // namespace quorvet
