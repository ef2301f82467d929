#include "driver/multi_event.h"

#include "driver/run.h"

namespace quorvet {

void setupEvents(Run& run, const std::string&, const std::string&) {
  run.fatal("ERROR - Multiple-event processing is not available in this build yet.");
}

}  // namespace quorvet
