// A WBNM result file of any content through reader, time axis and writer;
// every fifth size as a multi-storm file (-mw) with the storm set-up first.
#include <cstdint>
#include <string>

#include "driver/multi_event.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace quorvet::fuzzing {

void wbnmReader(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Wbnm;
  chooseOutput(run, size);
  if (run.options.output == OutputForm::Ts2) run.options.output = OutputForm::Ts1;  // refused
  if (size % 5 != 0) return convertTwoFiles(run, text);

  run.options.multiWbnm = run.options.multiEvent = true;
  endsOrReturns([&] {
    LineReader setup(text);
    setupEvents(run, setup, "fuzz_Meta.out", nullptr);
    LineReader in(text);
    const int events = static_cast<int>(run.eventNames.size());
    for (int e = 1; e <= events; ++e) convertEvent(run, EventInput{&in, nullptr}, e);
  });
}

}  // namespace quorvet::fuzzing
