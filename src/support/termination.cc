/*
 * Ends or pauses the run through the console. exits() closes every unit before prompting, then
 * throws RunEnd instead of exiting, so the stack unwinds back to main().
 */
#include "support/termination.h"

#include "support/console.h"
#include "support/units.h"

#ifndef QUORVET_SUPPORT_EMAIL
#define QUORVET_SUPPORT_EMAIL "support@example.com"
#endif

namespace quorvet {

void exits(Console& console, UnitTable& units, int status) {
  units.closeAll();
  console.newline();
  console.line("Press Enter to Close");
  console.waitForEnter();
  console.flush();
  throw RunEnd{status};
}

bool pauses(Console& console) {
  console.newline();
  console.line("Press Enter to Continue");
  std::string ignored;
  return console.readLine(ignored);
}

const char* supportEmail() { return QUORVET_SUPPORT_EMAIL; }

}  // namespace quorvet
