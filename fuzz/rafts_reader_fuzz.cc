// An XP-RAFTS .loc/.tot file through reader, time axis and writer. Input
// with a NUL byte is a multi-storm run (-mr): the bytes before it are the
// file, those after it the event-name file.
#include <cstdint>
#include <string>

#include "driver/multi_event.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace quorvet::fuzzing {

void raftsReader(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Rafts;
  chooseOutput(run, size);
  const size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return convertTwoFiles(run, input);

  const std::string_view text = input.substr(0, nul);
  run.options.multiRafts = run.options.multiEvent = true;
  run.options.eventFile = "events.txt";
  if (run.options.output == OutputForm::Ts2) run.options.output = OutputForm::Ts1;  // refused
  endsOrReturns([&] {
    LineReader setup(text), names(input.substr(nul + 1));
    setupEvents(run, setup, "fuzz.loc", &names);
    LineReader in(text);
    const int events = static_cast<int>(run.eventNames.size());
    for (int e = 1; e <= events; ++e) convertEvent(run, EventInput{&in, nullptr}, e);
  });
}

}  // namespace quorvet::fuzzing
