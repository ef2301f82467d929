// The conversion of one file of a group, shared by the run loop and the
// conversion of a group's files in parallel.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"

namespace quorvet {

/// Converts the file `matched` of `folder`: its tables, and with -mw or
/// -mr its event summary; false when it found nothing and so wrote nothing.
/// Throws ConversionError.
bool convertFile(Run& run, const std::string& folder, const std::string& matched);

/// Shows, on a terminal under -quiet, which file of the run is under way.
void showFileProgress(Run& run);

/// Throws when one of `outputs` is a table that another input wrote in this
/// run.
void refuseTableOfAnotherInput(const Run& run, const std::string& path,
                               const std::vector<std::string>& outputs);

/// Throws ConversionError when the file at `path` has another size or time
/// of last writing than `before` (its state when its conversion began): it
/// changed while it was being read.
void refuseIfChanged(const std::string& path, const platform::PathInfo& before);

/// Notes that the input `path` was converted to `output`.
void noteTableWritten(Run& run, const std::string& path, const std::string& output);

}  // namespace quorvet
