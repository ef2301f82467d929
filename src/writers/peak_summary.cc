/*
 * Writes the peak-flow csv summaries and builds their file names. A group summary lists each
 * location with its peak for one group and, when the group came from a wildcard pattern, the file
 * that reached that peak. An event summary lists each location with one peak per event. Both
 * writers append each row to the OutputFile's buffer and call flushIfFull after it, so the buffer
 * stays small whatever the number of locations. Locations, groups' files and events are counted
 * from 1, as LocationTable indexes them.
 */
#include "writers/peak_summary.h"

#include "support/file_names.h"
#include "support/name_cell.h"
#include "support/number_format.h"
#include "support/text.h"

namespace quorvet {

namespace {

// Trailing blanks of the text are dropped before it is written as an always-quoted cell.
void quoted(std::string& b, std::string_view text) {
  appendNameCell(b, rtrim(text), CellQuoting::Always);
}

}  // namespace

// Only a '*' in the pattern counts as a wildcard here.
bool groupSummaryNamesFiles(const std::string& pattern) {
  return pattern.find('*') != std::string::npos;
}

std::string groupSummaryName(const std::string& pattern, const std::string& firstFile) {
  if (!groupSummaryNamesFiles(pattern)) return withoutExtension(firstFile) + "_peak_Q.csv";
  return patternSummaryName(pattern, "_peak_Q_");
}

std::string summaryNameWithExtension(const std::string& summaryName, const std::string& inputName) {
  // Requires summaryName to end in the four characters ".csv". For example, "a_peak_Q.csv" with
  // input "b.dat" gives the stem "a_peak_Q", then what fileExtension returns for "b.dat", then
  // ".csv".
  const std::string stem = summaryName.substr(0, summaryName.size() - 4);  // less ".csv"
  return stem + fileExtension(inputName) + ".csv";
}

void writeGroupSummary(const LocationTable& locations, int group, bool namesFiles,
                       const std::vector<std::string>& fileNames, OutputFile& out) {
  out.line(namesFiles ? "\"ID\",\"Q Peak\",\"File\"" : "\"ID\",\"Q Peak\"");
  for (int k = 1; k <= locations.count(); ++k) {
    std::string& b = out.buffer();
    quoted(b, locations.name(k));
    b.push_back(',');
    // Each peak is written fixed-point, 16 wide with 3 decimals.
    appendFixed(b, locations.groupPeak(k, group), 16, 3);
    if (namesFiles) {
      b.push_back(',');
      // File numbers count from 1. Any number outside 1 to fileNames.size() gets an empty quoted
      // cell instead of indexing past the list.
      const int f = locations.groupPeakFile(k, group);
      quoted(b, f >= 1 && f <= static_cast<int>(fileNames.size())
                    ? fileNames[static_cast<size_t>(f - 1)]
                    : "");
    }
    b.push_back('\n');
    out.flushIfFull();
  }
}

std::string eventSummaryName(const std::string& matchedName) {
  return withoutExtension(matchedName) + "_peak_Q" + fileExtension(matchedName) + ".csv";
}

void writeEventSummary(const LocationTable& locations, const std::vector<std::string>& eventNames,
                       bool hours, OutputFile& out) {
  std::string& head = out.buffer();
  // Both titles are 12 characters, so the header lines up the same in either unit.
  head += hours ? "Time (hr)   " : "Time (min)  ";
  for (const std::string& e : eventNames) {
    head.push_back(',');
    // Event names are quoted only when needed, while location names in the rows are always quoted.
    appendNameCell(head, rtrim(e), CellQuoting::WhenNeeded);
  }
  head.push_back('\n');
  for (int k = 1; k <= locations.count(); ++k) {
    std::string& b = out.buffer();
    quoted(b, locations.name(k));
    // Writes one cell for each event from 1 to eventCount(); eventNames must list the same events
    // in the same order for the header to match.
    for (int e = 1; e <= locations.eventCount(); ++e) {
      b.push_back(',');
      appendFixed(b, locations.eventPeak(k, e), 16, 3);
    }
    b.push_back('\n');
    out.flushIfFull();
  }
}

}  // namespace quorvet
