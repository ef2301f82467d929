// An XP-RAFTS .loc/.tot file through reader, time base and writer. Input
// with a NUL byte is a multi-storm run (-mr): the bytes before it are the
// file, those after it the event-name file.
#include <cstdint>
#include <string>

#include "driver/multi_event.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "readers/readers.h"

namespace quorvet::fuzzing {

void raftsReader(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzRun f;
  Run& run = f.run;
  run.opt.input = InputKind::Rafts;
  chooseOutput(run, size);
  const size_t nul = input.find('\0');
  if (nul == std::string_view::npos)
    return convertTwoFiles(run, input, [&](LineReader& in) { readRafts(run, in, 1); });

  const std::string_view text = input.substr(0, nul);
  static MemoryFile file("rafts"), names("events");
  file.assign(text);
  names.assign(input.substr(nul + 1));
  run.opt.multiRafts = run.opt.multiEvent = true;
  run.opt.eventFile = names.path();
  if (run.opt.output == OutputForm::Ts2) run.opt.output = OutputForm::Ts1;  // refused with -mr
  endsOrReturns([&] {
    setupEvents(run, file.path(), "fuzz.loc");
    LineReader in(text);
    run.LINENO = 0;
    const int events = static_cast<int>(run.EVENT_LIST.size());
    for (int e = 1; e <= events; ++e) convertEvent(run, e, [&] { readRafts(run, in, e); });
  });
}

}  // namespace quorvet::fuzzing
