// Blocks of output written by a thread of their own: while the system
// copies one block into its file, the program formats the next.
//
// A block is handed over with start() and belongs to the writer until
// finish() returns; the file it is written to must not be used meanwhile.
// One thread serves every file of the process, in the order the blocks were
// started.
#pragma once

#include <string>

#include "support/platform.h"

namespace quorvet {

struct PendingWrite {
  platform::File* file = nullptr;
  std::string bytes;
  bool busy = false;     // started and not yet finished
  bool written = false;  // the outcome, once finished
};

/// Starts writing `write.bytes` to `*write.file`.
void startWrite(PendingWrite& write);
/// Waits until `write` is done; false when it failed (the file's error()
/// tells why). Returns true at once for a write that was never started.
bool finishWrite(PendingWrite& write);

}  // namespace quorvet
