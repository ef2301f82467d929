// The files of a wildcard group converted on several threads, with a result
// that cannot be told from converting them one after another.
#pragma once

#include <span>
#include <string>

#include "driver/run.h"

namespace quorvet {

/// The number of threads that convert the files of a group: -workers, or
/// else one per core.
int workerCount(const Options& options);

/// True when the files of a group from here on may be converted ahead of
/// their turn: `remaining` files, more than one worker, and nothing that
/// would make a file's conversion depend on the one before (files of
/// several events, the report's charts, the .csv width set by the first
/// file of the run).
bool canConvertAhead(const Run& run, size_t remaining);

/// Converts `names` of `folder` in order, as convertFile would one after
/// another: each file is converted ahead on a worker with a console, a
/// store and hidden outputs of its own, and committed to the run in group
/// order, its console text shown and its outputs put in place. A file whose
/// result could differ from converting it at its turn (a question, an
/// error, an input an earlier file wrote, a table of another input) is
/// converted again at its turn. Throws what convertFile throws, for the
/// first file that fails. False when no file found anything.
/// When memory runs out on a worker, no worker begins another file, and the
/// files that ran out or were not begun are converted at their turns, with
/// one WARNING.
bool convertGroupAhead(Run& run, const std::string& folder, std::span<const std::string> names);

/// Tests only: when set, called on a worker as it begins the file `matched`,
/// so that a test can make that file run out of memory (throw
/// std::bad_alloc) without a limit on the process.
extern void (*beforeWorkerConvertsForTests)(const std::string& matched);

}  // namespace quorvet
