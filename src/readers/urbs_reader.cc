#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readUrbs(Run& run, LineReader&) {
  run.fatal("ERROR - URBS input is not available in this build yet.");
}

}  // namespace quorvet
