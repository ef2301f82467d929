#include "driver/run.h"
#include "writers/writers.h"

namespace quorvet {

void writeTs2(Run& run, OutputFile&) {
  run.fatal("ERROR - .ts2 output is not available in this build yet.");
}

}  // namespace quorvet
