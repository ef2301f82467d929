#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readDurna(Run& run, LineReader&) {
  run.fatal("ERROR - DURNA input is not available in this build yet.");
}

}  // namespace quorvet
