// XP interface files from memory. xp_format: layout detection, then the
// detected layout's header and steps read twice side by side, once skipping the flows
// as the counting pass does and once decoding them as the data pass does;
// the two must agree step for step, or the extraction would store a count
// of steps that the data pass cannot deliver. Then the extraction with
// small limits. xp_reader: the reader as a run calls it, through time axis
// and writer, twice on one file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "readers/xp_format.h"
#include "readers/xp_reader.h"
#include "support/byte_source.h"

namespace quorvet::fuzzing {

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

MemoryBytes xpBytes(const uint8_t* data, size_t size) {
  return MemoryBytes({reinterpret_cast<const char*>(data), size});
}

void checkHeader(const XpHeader& h) {
  if (h.locationNames.size() != static_cast<size_t>(h.locationCount)) std::abort();
  for (const std::string& name : h.locationNames)
    if (name.size() != 16) std::abort();
  const auto p = static_cast<size_t>(h.pollutantCount);
  if (h.pollutantNames.size() != p || h.pollutantUnits.size() != p ||
      h.pollutantDimensions.size() != p)
    std::abort();
}

void readBothWays(ByteSource& bytes, int layout) {
  XpRecordReader counting(bytes, isFramedLayout(layout)), data(bytes, isFramedLayout(layout));
  XpHeader hc, hd;
  const XpStatus status = readXpHeader(counting, layout, hc);
  if (readXpHeader(data, layout, hd) != status) std::abort();
  if (status != XpStatus::Ok) return;
  checkHeader(hc);
  XpPass pc, pd;
  XpStep sc, sd;
  std::vector<double> flows;
  for (;;) {
    const XpStatus a = readXpStep(counting, layout, hc, pc, sc, nullptr);
    const XpStatus b = readXpStep(data, layout, hd, pd, sd, &flows);
    if ((a == XpStatus::Ok) != (b == XpStatus::Ok)) std::abort();
    if (a != XpStatus::Ok) return;
    if (sc.dayCode != sd.dayCode || !same(sc.seconds, sd.seconds) ||
        !same(sc.stepValue, sd.stepValue) || pc.daySwitch != pd.daySwitch ||
        flows.size() != static_cast<size_t>(hd.locationCount))
      std::abort();
  }
}

}  // namespace

void xpFormat(const uint8_t* data, size_t size) {
  MemoryBytes bytes = xpBytes(data, size);
  const XpLayout found = detectXpLayout(bytes);
  if (found.layout != kXpNoLayout && (found.layout < 1 || found.layout > 5)) std::abort();
  // Only the detected layout is read further, as in a run.
  if (found.layout != kXpNoLayout) readBothWays(bytes, found.layout);

  SeriesStore store;
  const XpExtraction x = extractXpSeries(bytes, store);
  if (x.steps > 0) {
    for (int n = 1; n <= store.seriesCount(); ++n)
      if (store.at(n).values.size() != static_cast<size_t>(x.steps)) std::abort();
    if (x.locations > 0 && store.sharedTimes.size() != static_cast<size_t>(x.steps)) std::abort();
  }
}

void xpReader(const uint8_t* data, size_t size) {
  MemoryBytes bytes = xpBytes(data, size);
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Xp;
  chooseOutput(run, size);
  endsOrReturns([&] {
    for (int k = 1; k <= 2; ++k) {
      convertEvent(run, EventInput{nullptr, &bytes}, 1);
      run.fileNames.push_back("fuzz" + std::to_string(k + 1));
    }
  });
}

}  // namespace quorvet::fuzzing
