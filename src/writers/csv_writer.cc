#include "driver/run.h"
#include "writers/writers.h"

namespace quorvet {

void writeCsv(Run& run, OutputFile&, OutputFile*) {
  run.fatal("ERROR - .csv output is not available in this build yet.");
}

}  // namespace quorvet
