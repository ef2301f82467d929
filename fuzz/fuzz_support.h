// Runs one piece of the program on fuzzer input the way a run would, with
// the console on string streams and nobody to answer.
#pragma once

#include <sstream>
#include <string>

#include "driver/run.h"
#include "support/termination.h"
#include "support/units.h"

namespace quorvet::fuzzing {

struct FuzzRun {
  std::ostringstream out;
  std::istringstream in;
  Console console{out, in};
  Run run{console};
  FuzzRun() {
    run.group = 1;
    run.NF = 1;
    run.FNAME.push_back("fuzz");
    run.inputName = "fuzz.in";
  }
};

/// Calls `body`; a run that ends (RunEnd) is a normal outcome for bad input.
template <typename F>
void endsOrReturns(F body) {
  try {
    body();
  } catch (const RunEnd&) {
  }
}

/// An output file that discards what is written.
OutputFile& nullOutput();

}  // namespace quorvet::fuzzing
