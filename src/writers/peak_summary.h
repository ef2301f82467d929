// Peak-flow summaries: per file argument (group), and per file of several
// events. Both are csv tables with quoted names and F16.3 peaks.
#pragma once

#include <string>
#include <vector>

#include "store/locations.h"
#include "support/output_file.h"

namespace quorvet {

/// The name of a group's summary: for a pattern with "*", the text before
/// the first "*", "_peak_Q_" and the text after it, wildcards left out; else
/// the first file's name without its extension and "_peak_Q.csv". Without
/// folder, as outputs are written in the current folder.
std::string groupSummaryName(const std::string& pattern, const std::string& firstFile);

/// True when the group's summary names the file that reached each peak
/// (groups given by a pattern).
bool groupSummaryNamesFiles(const std::string& pattern);

/// The name a group summary takes when `summaryName` (ending ".csv") was
/// already written in this run: the extension of `inputName` put before
/// ".csv", as event summaries carry it.
std::string summaryNameWithExtension(const std::string& summaryName, const std::string& inputName);

/// Every location with its peak in group `group`; with `fileNames` (the
/// files of the run in order, from 1) not empty, also the file of the peak.
void writeGroupSummary(const LocationTable& locations, int group, bool namesFiles,
                       const std::vector<std::string>& fileNames, OutputFile& out);

/// The name of the event summary of the file `matchedName`.
std::string eventSummaryName(const std::string& matchedName);

/// Every location with its peak in each event; `hours` titles the first
/// column in hours.
void writeEventSummary(const LocationTable& locations, const std::vector<std::string>& eventNames,
                       bool hours, OutputFile& out);

}  // namespace quorvet
