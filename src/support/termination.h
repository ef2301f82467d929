// Ending and interrupting the run.
#pragma once

namespace quorvet {

class Console;
class UnitTable;

/// Thrown to end the run; main() returns `status` as the exit status.
struct RunEnd {
  int status;
};

/// Closes every open unit, writes "Press Enter to Close", waits for Enter and
/// ends the run with `status` (1 after an error, 0 at a normal end).
[[noreturn]] void exits(Console& console, UnitTable& units, int status);

/// Writes "Press Enter to Continue" and waits for Enter. Returns false when
/// nobody can answer (standard input closed or exhausted).
bool pauses(Console& console);

/// The support address that some messages end with (a build setting).
const char* supportEmail();

}  // namespace quorvet
