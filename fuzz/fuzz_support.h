// Runs one piece of the program on fuzzer input the way a run would, with
// the console on string streams and nobody to answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/conversion.h"
#include "driver/run.h"
#include "support/conversion_error.h"
#include "support/units.h"

namespace quorvet::fuzzing {

struct FuzzRun {
  std::ostringstream out;
  std::istringstream in;
  Console console{out, in};
  Run run{console};
  FuzzRun() {
    run.group = 1;
    run.fileNames.push_back("fuzz");
    run.inputName = "fuzz.in";
    run.options.batch = true;
  }
};

/// Calls `body`; a run that ends with an error is a normal outcome for bad
/// input.
template <typename F>
void endsOrReturns(F body) {
  try {
    body();
  } catch (const ConversionError&) {
  }
}

/// Output options taken from the input's size, so that the bytes themselves
/// stay the file's content: the form, -s0, -e0, -thour and -col.
void chooseOutput(Run& run, size_t size);

/// One event the way the run loop converts it, into outputs that discard
/// what is written.
void convertEvent(Run& run, const EventInput& input, int event);

/// Converts `text` as the first file of a group, then its second half as
/// the next file of the same run, so that the store's columns are reused.
/// Stops quietly where the run ends.
void convertTwoFiles(Run& run, std::string_view text);

}  // namespace quorvet::fuzzing
