#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readRows(Run& run, LineReader&) {
  run.fatal("ERROR - Row-block input is not available in this build yet.");
}

}  // namespace quorvet
