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
#include "harness.h"
#include "support/conversion_error.h"
#include "support/output_file.h"

namespace quorvet::fuzzing {

/// The harness of the tests: a run in process, its console on strings and
/// nobody to answer.
struct FuzzRun {
  testing::Harness harness;
  Run& run = harness.run;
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
