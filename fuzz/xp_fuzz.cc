// XP interface files from memory. xp_format: layout detection, then the
// detected layout's header and steps read twice side by side, once skipping the flows
// as the counting pass does and once decoding them as the data pass does;
// the two must agree step for step, or the extraction would store a count
// of steps that the data pass cannot deliver. Then the extraction with
// small limits. xp_reader: the reader as a run calls it, through time base
// and writer, twice on one file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "readers/readers.h"
#include "readers/xp_extract.h"
#include "readers/xp_format.h"

namespace quorvet::fuzzing {

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

MemoryFile& xpFile(const uint8_t* data, size_t size) {
  static MemoryFile file("xp");
  file.assign({reinterpret_cast<const char*>(data), size});
  return file;
}

void checkHeader(const XpHeader& h) {
  if (h.KJN.size() != static_cast<size_t>(h.location_count)) std::abort();
  for (const std::string& name : h.KJN)
    if (name.size() != 16) std::abort();
  const auto p = static_cast<size_t>(h.pollutant_count);
  if (h.PNAME.size() != p || h.PUNIT.size() != p || h.NDIM.size() != p) std::abort();
}

void readBothWays(const std::string& path, int layout) {
  XpConnection counting, data;
  if (!counting.open(path, xpframed(layout)) || !data.open(path, xpframed(layout))) std::abort();
  XpHeader hc, hd;
  const int status = xpreadheader(counting, layout, hc);
  if (xpreadheader(data, layout, hd) != status) std::abort();
  if (status != kXpOk) return;
  checkHeader(hc);
  XpPass pc, pd;
  XpStep sc, sd;
  std::vector<double> flows;
  for (;;) {
    const int a = xpreadstep(counting, layout, hc, pc, sc, nullptr);
    const int b = xpreadstep(data, layout, hd, pd, sd, &flows);
    if ((a == kXpOk) != (b == kXpOk)) std::abort();
    if (a != kXpOk) return;
    if (sc.day_code != sd.day_code || !same(sc.day_seconds, sd.day_seconds) ||
        !same(sc.step_value, sd.step_value) || pc.daySwitch != pd.daySwitch ||
        flows.size() != static_cast<size_t>(hd.location_count))
      std::abort();
  }
}

}  // namespace

void xpFormat(const uint8_t* data, size_t size) {
  const MemoryFile& file = xpFile(data, size);
  const XpLayout found = xpdetectlayout(file.path());
  if (found.layout != kXpNoLayout && (found.layout < 1 || found.layout > 5)) std::abort();
  // Only the detected layout is read further, as in a run.
  if (found.layout != kXpNoLayout) readBothWays(file.path(), found.layout);

  FuzzRun f;
  f.run.opt.input = InputKind::Xp;
  const int maxSteps = 1 + static_cast<int>(size % 4);
  const int maxLocations = 1 + static_cast<int>(size / 4 % 3);
  const XpExtraction x = xpreadswmmintfile(f.run, file.path(), maxSteps, maxLocations);
  if (x.steps > maxSteps) std::abort();
  if (x.steps > 0) {
    for (int n = 1; n <= f.run.store.NTS(); ++n)
      if (f.run.store.at(n).s.size() != static_cast<size_t>(x.steps)) std::abort();
    if (x.locations > 0 && f.run.store.T.size() != static_cast<size_t>(x.steps)) std::abort();
  }
}

void xpReader(const uint8_t* data, size_t size) {
  const MemoryFile& file = xpFile(data, size);
  FuzzRun f;
  Run& run = f.run;
  run.opt.input = InputKind::Xp;
  chooseOutput(run, size);
  endsOrReturns([&] {
    for (int k = 1; k <= 2; ++k) {
      convertEvent(run, 1, [&] { readXp(run, file.path()); });
      ++run.NF;
    }
  });
}

}  // namespace quorvet::fuzzing
