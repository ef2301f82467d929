// What an interruption (Ctrl+C, a closed console window, SIGTERM) does
// before the program ends. Each part that would otherwise leave something
// behind adds its clean-up: the hidden files of the outputs being written,
// the console text not yet written out. They run last added first, as
// atexit's do, so the console (added at the start) is written out after
// the hidden files are gone. On POSIX they run inside a signal handler:
// each may only do what is safe there (no allocation, no lock), such as
// platform::removeFileInCleanUp and platform::writeToStandardOutput.
#pragma once

namespace quorvet {

/// Adds `cleanUp`; a clean-up already added is not added again. At most
/// four are kept.
void addInterruptionCleanUp(void (*cleanUp)());

}  // namespace quorvet
