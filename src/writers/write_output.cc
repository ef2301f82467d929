/*
 * Sends the run to the writer of its output form; the second file goes only to the .ts1 and .csv
 * writers.
 */
#include "driver/run.h"
#include "writers/writers.h"

namespace quorvet {

void writeOutput(Run& run, OutputFile& main, OutputFile* second) {
  switch (run.opt.output) {
    case OutputForm::Ts1:
      writeTs1(run, main, second);
      break;
    case OutputForm::Csv:
      writeCsv(run, main, second);
      break;
    case OutputForm::Ts2:
      writeTs2(run, main);
      break;
  }
}

}  // namespace quorvet
