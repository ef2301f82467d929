#include "driver/run.h"

#include <limits>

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
  LocationTable& table = run.locations;
  const float record = run.opt.multiEvent ? table.MQM(k, run.event) : table.MQ(k, run.group);
  // Only a strictly greater value takes the record: ties keep the earlier
  // file, and a value that is not a number never wins.
  // A record that is not a number gives way to any value that is.
  const bool hasRecord = record == record;
  float best = hasRecord ? record : -std::numeric_limits<float>::infinity();
  bool found = false;
  for (int j = 0; j < count; ++j)
    if (s.s[static_cast<size_t>(j)] > best) {
      best = s.s[static_cast<size_t>(j)];
      found = true;
    }
  if (!found) return;
  if (run.opt.multiEvent)
    table.setEventPeak(k, run.event, best, run.NF);
  else
    table.setGroupPeak(k, run.group, best, run.NF);
}

}  // namespace quorvet
