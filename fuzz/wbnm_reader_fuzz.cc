// A WBNM result file of any content through reader, time base and writer.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "readers/readers.h"
#include "writers/writers.h"

using namespace quorvet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzing::FuzzRun f;
  f.run.opt.zeroStart = size % 2;
  f.run.opt.zeroEnd = size % 3 == 0;
  LineReader in(text);
  fuzzing::endsOrReturns([&] {
    for (int e = 1; e <= 2; ++e) {
      f.run.store.resetEvent();
      readWbnm(f.run, in, e);
      timebase(f.run);
      OutputFile& out = fuzzing::nullOutput();
      writeTs1(f.run, out, &out);
      out.buffer().clear();
    }
  });
  return 0;
}
