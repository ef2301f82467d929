#include "driver/run.h"

#include "support/number_format.h"
#include "support/termination.h"

namespace quorvet {

void Run::fatal(std::string_view message) {
  console.para(message);
  stop();
}

void Run::stop() { exits(console, units, 1); }

void Run::readFailure() {
  console.line("ERROR - Reading input file at line" + formatInt(LINENO, 12));
  stop();
}

std::string limitMessage(std::string_view word, std::string_view what) {
  return "ERROR - Exceeded maximum number of 10000 " + std::string(word) + " " + std::string(what);
}

void registerpeaks(Run& run, int n, std::string_view word) {
  const Series& s = run.store.at(n);
  const int k = run.locations.findOrAdd(s.id, kMaxLocations);
  if (k == 0) run.fatal(limitMessage(word, "maximum/minimum records allowed."));
  const int count = std::min<int>(s.nval, static_cast<int>(s.s.size()));
  if (run.opt.multiEvent) {
    float best = run.locations.MQM(k, run.event);
    for (int j = 1; j <= count; ++j) {
      const float v = s.s[static_cast<size_t>(j - 1)];
      if (v > best) {
        best = v;
        run.locations.setEventPeak(k, run.event, v, run.NF);
      }
    }
    return;
  }
  float best = run.locations.MQ(k, run.group);
  for (int j = 1; j <= count; ++j) {
    const float v = s.s[static_cast<size_t>(j - 1)];
    if (v > best) {
      best = v;
      run.locations.setGroupPeak(k, run.group, v, run.NF);
    }
  }
}

}  // namespace quorvet
