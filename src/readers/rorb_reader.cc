#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readRorb(Run& run, LineReader&) {
  run.fatal("ERROR - RORB input is not available in this build yet.");
}

}  // namespace quorvet
