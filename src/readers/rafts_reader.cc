#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readRafts(Run& run, LineReader&, int) {
  run.fatal("ERROR - XP-RAFTS input is not available in this build yet.");
}

}  // namespace quorvet
