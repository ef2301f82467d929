#include "readers/swmm5_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "readers/xp_format.h"
#include "readers/xp_reader.h"
#include "support/conversion_error.h"
#include "support/number_text.h"
#include "support/text.h"
#include "support/work_aside.h"

namespace quorvet {

namespace {

bool beginsWithMagic(ByteSource& bytes) {
  unsigned char first[4];
  if (bytes.size() < 4 || bytes.readAt(0, first, 4) != 4) return false;
  const uint32_t word = static_cast<uint32_t>(first[0]) | static_cast<uint32_t>(first[1]) << 8 |
                        static_cast<uint32_t>(first[2]) << 16 |
                        static_cast<uint32_t>(first[3]) << 24;
  return static_cast<int32_t>(word) == kSwmm5Magic;
}

[[noreturn]] void refuse(const ReaderContext& context, const std::string& reason) {
  throw ConversionError("ERROR - " + context.fileName +
                        " is not a complete SWMM 5 output file: " + reason + ".");
}

[[noreturn]] void readFailed(const ReaderContext& context) {
  throw ConversionError("ERROR - " + context.fileName + " could not be read.");
}

const char* pluralName(Swmm5Kind kind) {
  switch (kind) {
    case Swmm5Kind::Subcatchment:
      return "subcatchments";
    case Swmm5Kind::Node:
      return "nodes";
    case Swmm5Kind::Link:
      break;
  }
  return "links";
}

const char* seriesName(Swmm5Kind kind) {
  switch (kind) {
    case Swmm5Kind::Subcatchment:
      return "runoff of each subcatchment";
    case Swmm5Kind::Node:
      return "total inflow of each node";
    case Swmm5Kind::Link:
      break;
  }
  return "flow of each link";
}

void report(Console& console, const Swmm5Layout& layout, Swmm5Kind kind) {
  const std::string_view units = swmm5FlowUnitText(layout.flowUnitCode);
  console.line("   Model version:  SWMM " + swmm5VersionText(layout.version));
  console.line("   Flow units:     " +
               (units.empty() ? "code " + intText(layout.flowUnitCode) : std::string(units)));
  console.line("   Subcatchments:  " +
               intText(static_cast<long long>(layout.subcatchments.names.size())));
  console.line("   Nodes:          " + intText(static_cast<long long>(layout.nodes.names.size())));
  console.line("   Links:          " + intText(static_cast<long long>(layout.links.names.size())));
  console.line("   Pollutants:     " +
               intText(static_cast<long long>(layout.pollutantNames.size())));
  console.line("   Report periods: " + intText(layout.periodCount) + " of " +
               intText(layout.reportStepSeconds) + " seconds");
  console.line("   Time-series:    " + std::string(seriesName(kind)));
}

// Most of the time goes into the system copying the bytes read: a large
// file's periods are read in two halves at once, each into its own part of
// every column.
Swmm5Status readFlowsInHalves(ByteSource& bytes, const Swmm5Layout& layout, Swmm5Kind kind,
                              const std::vector<float*>& columns, double* dates) {
  const int32_t periods = layout.periodCount;
  const int32_t half = periods / 2;
  const uint64_t flowBytes =
      uint64_t{sizeof(float)} * columns.size() * static_cast<uint64_t>(periods);
  Swmm5Status second = Swmm5Status::Ok;
  WorkAside aside;
  const bool split = aside.start(flowBytes, [&] {
    second = readSwmm5Flows(bytes, layout, kind, columns, half, periods, dates);
  });
  const Swmm5Status first =
      readSwmm5Flows(bytes, layout, kind, columns, 0, split ? half : periods, dates);
  // Out of memory there is raised here.
  if (const std::exception_ptr failure = aside.join()) std::rethrow_exception(failure);
  return first != Swmm5Status::Ok ? first : second;
}

// Seconds of each period after the saved start, from the period's own date
// stamp, to the millisecond (the engine's clock). Stamps one report step
// apart are made exactly that (no error builds up over long runs), and
// true is returned: the rows then lie on the regular axis.
bool periodSeconds(const Swmm5Layout& layout, const std::vector<double>& dates,
                   std::vector<double>& seconds) {
  seconds.resize(dates.size());
  for (size_t k = 0; k < dates.size(); ++k)
    seconds[k] = std::round((dates[k] - layout.startDate) * 86400000.0) / 1000.0;
  const double step = layout.reportStepSeconds;
  for (size_t k = 1; k < seconds.size(); ++k)
    if (std::fabs(seconds[k] - (seconds[0] + static_cast<double>(k) * step)) > 0.0015) return false;
  for (size_t k = 1; k < seconds.size(); ++k)
    seconds[k] = seconds[0] + static_cast<double>(k) * step;
  return true;
}

}  // namespace

bool isSwmm5Output(ByteSource& bytes) {
  if (!beginsWithMagic(bytes)) return false;
  return looksLikeSwmm5(bytes) || detectXpLayout(bytes).layout == kXpNoLayout;
}

void readSwmm5(ByteSource& bytes, const ReaderContext& context, Swmm5Kind kind) {
  Console& console = context.console;
  console.line("...Reading SWMM 5 Output Hydrographs");
  Swmm5Layout layout;
  std::string reason;
  const Swmm5Status status = readSwmm5Layout(bytes, layout, reason);
  if (status == Swmm5Status::ReadError) readFailed(context);
  if (status != Swmm5Status::Ok) refuse(context, reason);
  report(console, layout, kind);
  context.store.flowUnit = swmm5FlowUnitText(layout.flowUnitCode);
  if (layout.periodCount == 0) {
    console.warn("WARNING - " + context.fileName +
                 " holds no reporting periods: nothing was written.");
    return;
  }

  const std::vector<std::string>& names = layout.objects(kind).names;
  const int periods = layout.periodCount;

  SeriesStore& store = context.store;
  const int first = store.seriesCount() + 1;
  for (const std::string& name : names) {
    Series& s = store.append();
    s.name = std::string(rtrim(cut(name, kNameLength)));
  }
  // Room for the zero flows of -s0 and -e0, as for XP interface files.
  store.reserveValues(first, static_cast<size_t>(periods) + 2);
  // Taken once every series exists: appending may move the series.
  std::vector<float*> columns;
  columns.reserve(names.size());
  for (int n = first; n <= store.seriesCount(); ++n) {
    store.at(n).values.resize(static_cast<size_t>(periods));
    columns.push_back(store.at(n).values.data());
  }
  std::vector<double> dates(static_cast<size_t>(periods));
  const Swmm5Status read = readFlowsInHalves(bytes, layout, kind, columns, dates.data());
  if (read == Swmm5Status::ReadError) readFailed(context);
  if (read != Swmm5Status::Ok) refuse(context, "the file got shorter while it was read");
  console.line("...Finished Extracting Data");
  if (names.empty()) {
    console.warn("WARNING - " + context.fileName + " holds no " + pluralName(kind) +
                 ": no time-series were written.");
    return;
  }

  // Minutes and hours in double, then rounded once. Uneven stamps are
  // rows of their own, as the axis makes them for any shared time column.
  std::vector<double> seconds;
  if (periodSeconds(layout, dates, seconds))
    store.rowStep = static_cast<float>(layout.reportStepSeconds / 60.0);
  FlowColumn& minutes = store.sharedTimes;
  minutes.resize(static_cast<size_t>(periods));
  std::vector<float> hours(context.keepHourTimes ? static_cast<size_t>(periods) : 0);
  for (size_t k = 0; k < seconds.size(); ++k) {
    minutes[k] = static_cast<float>(seconds[k] / 60.0);
    if (!hours.empty()) hours[k] = static_cast<float>(seconds[k] / 3600.0);
  }
  for (int n = first; n <= store.seriesCount(); ++n) {
    Series& s = store.at(n);
    s.valueCount = periods;
    s.firstTime = minutes.front();
    s.lastTime = minutes.back();
    if (!hours.empty()) s.hourTimes.assign(hours.begin(), hours.end());
    recordPeaks(context, n);
  }
}

bool beginsLikeSwmm5Output(std::string_view firstBytes) {
  MemoryBytes bytes(firstBytes);
  return beginsWithMagic(bytes);
}

}  // namespace quorvet
