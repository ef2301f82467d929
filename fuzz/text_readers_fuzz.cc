// The RORB, URBS, DURNA and row-block readers through time axis and writer,
// two files to a run. The options that change how a file is read (-dt,
// -date) come from the input's size like the output options.
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace quorvet::fuzzing {

namespace {

std::string_view textOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

void rorbReader(const uint8_t* data, size_t size) {
  // Ordinary steps, and steps whose times overflow or vanish.
  constexpr float kDt[] = {
      5.0f, 1.0f, 0.5f, 60.0f, 1.0e-3f, 3.0e37f, std::numeric_limits<float>::infinity()};
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Rorb;
  run.options.rorbStep = kDt[size % 7];
  chooseOutput(run, size);
  convertTwoFiles(run, textOf(data, size));
}

void urbsReader(const uint8_t* data, size_t size) {
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Urbs;
  run.options.datedRows = size % 5 < 2;
  chooseOutput(run, size);
  convertTwoFiles(run, textOf(data, size));
}

void durnaReader(const uint8_t* data, size_t size) {
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Durna;
  chooseOutput(run, size);
  convertTwoFiles(run, textOf(data, size));
}

void rowsReader(const uint8_t* data, size_t size) {
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Rows;
  chooseOutput(run, size);
  convertTwoFiles(run, textOf(data, size));
}

}  // namespace quorvet::fuzzing
