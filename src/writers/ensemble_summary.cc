/*
 * Builds the ensemble summary and the critical summary as csv text, one row per location. Each row
 * has the quoted location name, then counts and peaks written through the helpers below. Each
 * helper writes the comma that separates its cell from the one before, so a cell stays in place
 * even when its value is missing. The critical summary asks the run's ensembles for one pick by
 * mean and one by median at each location.
 */
#include "writers/ensemble_summary.h"

#include <cmath>

#include "support/file_names.h"
#include "support/name_cell.h"
#include "support/number_format.h"
#include "support/text.h"

namespace quorvet {

namespace {

void appendQuoted(std::string& out, std::string_view text) {
  appendNameCell(out, rtrim(text), CellQuoting::Always);
}

// The comma is written even for a missing value, so an absent statistic leaves an empty cell and
// the later columns stay aligned.
void appendPeak(std::string& out, double value) {
  out.push_back(',');
  // A statistic that does not exist is NaN here; a peak that is NaN never
  // reaches a statistic, so the two cannot be confused.
  if (!std::isnan(value)) appendFixed(out, value, 16, 3);
}

void appendName(std::string& out, std::string_view name) {
  out.push_back(',');
  appendQuoted(out, name);
}

}  // namespace

std::string ensembleSummaryName(std::string_view pattern, std::string_view firstFile) {
  // Without a '*' the argument names one file, so the name comes from the first file with its
  // extension removed.
  if (pattern.find('*') == std::string_view::npos)
    return withoutExtension(firstFile) + "_ensemble_Q.csv";
  return patternSummaryName(pattern, "_ensemble_Q_");
}

void appendEnsembleSummary(std::string& out, const std::vector<std::string>& locations,
                           const GroupEnsemble& group) {
  out +=
      "\"ID\",\"Files\",\"NaN Files\",\"Q Min\",\"Q Mean\",\"Q Median\",\"Q Max\","
      "\"File Above Mean\",\"Q Above Mean\",\"File Above Median\",\"Q Above Median\"\n";
  for (size_t k = 0; k < locations.size(); ++k) {
    const EnsembleStatistics& s = group.at(k);
    appendQuoted(out, locations[k]);
    out.push_back(',');
    appendInt(out, s.fileCount, 6);
    out.push_back(',');
    appendInt(out, s.nanCount, 6);
    appendPeak(out, s.minimum);
    appendPeak(out, s.mean);
    appendPeak(out, s.median);
    appendPeak(out, s.maximum);
    appendName(out, group.fileName(s.aboveMeanFile));
    appendPeak(out, s.aboveMeanPeak);
    appendName(out, group.fileName(s.aboveMedianFile));
    appendPeak(out, s.aboveMedianPeak);
    out.push_back('\n');
  }
}

void appendCriticalSummary(std::string& out, const std::vector<std::string>& locations,
                           const RunEnsembles& ensembles) {
  out +=
      "\"ID\",\"Group Highest Mean\",\"Q Mean\",\"File Above Mean\",\"Q Above Mean\","
      "\"Group Highest Median\",\"Q Median\",\"File Above Median\",\"Q Above Median\"\n";
  for (size_t k = 0; k < locations.size(); ++k) {
    appendQuoted(out, locations[k]);
    for (const bool byMedian : {false, true}) {
      const CriticalPick pick = ensembles.pick(k, byMedian);
      // No group was picked at this location: four empty cells are written, "" for each name and
      // nothing for each number, so the row keeps all its columns.
      if (!pick.group) {
        out += ",\"\",,\"\",";
        continue;
      }
      appendName(out, pick.group->label);
      appendPeak(out, pick.statistic);
      // A pick that has a group is expected to carry its file as well, which is dereferenced here
      // without a check.
      appendName(out, *pick.file);
      appendPeak(out, pick.filePeak);
    }
    out.push_back('\n');
  }
}

}  // namespace quorvet
