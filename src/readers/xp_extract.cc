#include "driver/run.h"
#include "readers/readers.h"

namespace quorvet {

void readXp(Run& run, const std::string&) {
  run.fatal("ERROR - XP interface input is not available in this build yet.");
}

}  // namespace quorvet
