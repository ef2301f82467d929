// A WBNM result file of any content through reader, time base and writer;
// every fifth size as a multi-storm file (-mw) with the storm set-up first.
#include <cstdint>
#include <string>

#include "driver/multi_event.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "readers/readers.h"

namespace quorvet::fuzzing {

void wbnmReader(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzRun f;
  Run& run = f.run;
  run.opt.input = InputKind::Wbnm;
  chooseOutput(run, size);
  if (run.opt.output == OutputForm::Ts2) run.opt.output = OutputForm::Ts1;  // refused for WBNM
  if (size % 5 != 0)
    return convertTwoFiles(run, text, [&](LineReader& in) { readWbnm(run, in, 1); });

  static MemoryFile file("wbnm");
  file.assign(text);
  run.opt.multiWbnm = run.opt.multiEvent = true;
  endsOrReturns([&] {
    setupEvents(run, file.path(), "fuzz_Meta.out");
    LineReader in(text);
    const int events = static_cast<int>(run.EVENT_LIST.size());
    for (int e = 1; e <= events; ++e) convertEvent(run, e, [&] { readWbnm(run, in, e); });
  });
}

}  // namespace quorvet::fuzzing
