/*
 * Gathers charts and peaks while groups of files are processed, then writes one HTML page with a
 * critical-groups table, box plots of peaks by location and line charts of the tables. addTable
 * queues a file's chart in pending_. finishGroup hands the pending charts to the group just
 * finished, keeps every representative file's chart but only up to limits_.charts others, and
 * stores the group's dots when the group is small enough. appendHtml runs after all groups are
 * done; it ranks locations by their largest peak and writes the three sections, each bounded by
 * the ReportLimits. The groups in drawn_ and the group numbers on the charts are matched to the
 * ensembles' groups by position, so finishGroup must be called once per group, in run order.
 */
#include "writers/html_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "support/number_text.h"
#include "support/xml_text.h"

namespace quorvet {

namespace {

constexpr const char* kStyle =
    "body{font:14px/1.45 system-ui,-apple-system,'Segoe UI',Roboto,Arial,sans-serif;color:#222;"
    "max-width:1220px;margin:12px auto;padding:0 12px}"
    "h1{font-size:22px;margin:8px 0}h2{font-size:18px;margin:28px 0 8px;border-bottom:1px solid "
    "#ccc}h3{font-size:16px;margin:22px 0 6px}h4{font-size:14px;margin:16px 0 2px}"
    "svg{display:block;max-width:100%;height:auto;margin:4px 0 14px}"
    "table{border-collapse:collapse;font-size:13px;margin:6px 0}"
    "th,td{padding:2px 8px;border-bottom:1px solid #e2e2e2;text-align:left;vertical-align:top}"
    "th{background:#f4f4f4}td.q{text-align:right;font-variant-numeric:tabular-nums}"
    "summary{cursor:pointer;font-weight:600;margin:10px 0;color:#1f5fa8}"
    ".note{color:#666;margin:2px 0 8px}nav a{margin-right:14px}a{color:#1f5fa8}";

constexpr size_t kNamesListed = 40;  // files named under a group's heading

// Appends n and then the singular or plural word: 1 gives "1 group", 3 gives "3 groups".
void appendCount(std::string& out, size_t n, const char* one, const char* many) {
  out += std::to_string(n);
  out.push_back(' ');
  out += n == 1 ? one : many;
}

// A table cell with a peak to three decimals, empty when there is none.
void appendPeakCell(std::string& out, double value) {
  out += "<td class=\"q\">";
  if (!std::isnan(value)) appendDecimal(out, value, 3);
  out += "</td>";
}

void appendNameCell(std::string& out, std::string_view name) {
  out += "<td>";
  appendXmlText(out, name);
  out += "</td>";
}

// "Q (m3/s)", or "Q" when the unit is not known.
std::string valueTitle(std::string_view label, std::string_view unit) {
  std::string title(label);
  if (!unit.empty()) title += " (" + std::string(unit) + ")";
  return title;
}

// Counts, for each group, how many locations pick it as critical by mean and how many by median. A
// choice that is negative or out of range is not counted.
std::vector<CriticalCounts> criticalCounts(const RunEnsembles& ensembles, size_t locationCount) {
  std::vector<CriticalCounts> counts(ensembles.groups().size());
  for (size_t k = 0; k < locationCount; ++k) {
    const CriticalChoice c = ensembles.critical(k);
    if (c.meanGroup >= 0 && static_cast<size_t>(c.meanGroup) < counts.size())
      ++counts[static_cast<size_t>(c.meanGroup)].byMean;
    if (c.medianGroup >= 0 && static_cast<size_t>(c.medianGroup) < counts.size())
      ++counts[static_cast<size_t>(c.medianGroup)].byMedian;
  }
  return counts;
}

// The groups in the order their charts are shown: those critical at the
// most locations first, the others in run order.
std::vector<size_t> chartedGroupOrder(const std::vector<CriticalCounts>& counts) {
  std::vector<size_t> order(counts.size());
  // The stable sort keeps run order among equal totals: groups with totals 0, 4, 4 and 1 come out
  // in the order 1, 2, 3, 0.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return counts[a].byMean + counts[a].byMedian > counts[b].byMean + counts[b].byMedian;
  });
  return order;
}

// The highest finite value of a series, or NaN.
double seriesPeak(const ChartTable& table, const ChartSeries& s) {
  // The peak starts as NaN, so a series with no finite value, or one whose first row lies past the
  // time axis, reports NaN. A value counts only where its time is finite as well.
  double peak = kNoValue;
  if (s.firstRow >= table.times.size()) return peak;
  // A series' values begin at row firstRow of the shared time column; n keeps i inside both the
  // values and the times.
  const size_t n = std::min(s.values.size(), table.times.size() - s.firstRow);
  for (size_t i = 0; i < n; ++i) {
    const float v = s.values[i];
    if (std::isfinite(v) && std::isfinite(table.times[s.firstRow + i]) &&
        (std::isnan(peak) || v > peak))
      peak = v;
  }
  return peak;
}

// The series of `table` to chart: those with the `limit` largest peaks, in
// the table's order.
std::vector<size_t> chartedSeries(const ChartTable& table, size_t limit) {
  std::vector<size_t> chosen(table.series.size());
  std::iota(chosen.begin(), chosen.end(), 0);
  // When there are no more series than the limit, all of them are charted and the peak scan is
  // skipped.
  if (chosen.size() <= limit) return chosen;
  std::vector<double> peaks;
  peaks.reserve(table.series.size());
  for (const ChartSeries& s : table.series) peaks.push_back(seriesPeak(table, s));
  // Sorts largest peak first, with NaN peaks last and ties in table order. After the cut to limit,
  // the indices are sorted back into table order. Peaks 5, NaN, 9, 7 with a limit of 2 keep series
  // 2 and 3.
  std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
    return !std::isnan(peaks[a]) && (std::isnan(peaks[b]) || peaks[a] > peaks[b]);
  });
  chosen.resize(limit);
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// By file: whether it is nearest above the mean or the median anywhere.
std::vector<bool> representatives(const GroupEnsemble& ensemble) {
  // A file index of -1, or one past the file list, marks nothing.
  std::vector<bool> representative(ensemble.files.size());
  for (const EnsembleStatistics& s : ensemble.statistics) {
    for (int f : {s.aboveMeanFile, s.aboveMedianFile})
      if (f >= 0 && static_cast<size_t>(f) < representative.size())
        representative[static_cast<size_t>(f)] = true;
  }
  return representative;
}

// The numeric peaks of each location, in file order.
std::vector<std::vector<FilePeak>> numericPeaks(const GroupPeaks& peaks) {
  // NaN peaks are dropped, so the dots of a location show only numeric peaks.
  std::vector<std::vector<FilePeak>> numeric(peaks.peaksAt.size());
  for (size_t k = 0; k < peaks.peaksAt.size(); ++k)
    for (const FilePeak& p : peaks.peaksAt[k])
      if (!std::isnan(p.peak)) numeric[k].push_back(p);
  return numeric;
}

// The locations with the largest peaks first; those no file gives a peak at
// last, `unheld` of them.
struct RankedLocations {
  std::vector<size_t> order;
  size_t unheld = 0;
};

RankedLocations rankLocations(const RunEnsembles& ensembles, size_t locationCount) {
  // largest[k] becomes the highest maximum at k over the groups with at least one numeric peak
  // there. It stays NaN when no group has one.
  std::vector<double> largest(locationCount, kNoValue);
  for (size_t k = 0; k < locationCount; ++k) {
    for (const GroupEnsemble& e : ensembles.groups()) {
      const EnsembleStatistics& s = e.at(k);
      if (s.fileCount > 0 && (std::isnan(largest[k]) || s.maximum > largest[k]))
        largest[k] = s.maximum;
    }
  }
  RankedLocations ranked;
  for (size_t k = 0; k < locationCount; ++k)
    if (!std::isnan(largest[k])) ranked.order.push_back(k);
  // Held locations are sorted by that peak, largest first; the sort is stable, so ties keep
  // location order. Unheld locations are then appended in location order. Peaks 4, NaN, 9 give the
  // order 2, 0, 1 with one unheld.
  std::stable_sort(ranked.order.begin(), ranked.order.end(),
                   [&](size_t a, size_t b) { return largest[a] > largest[b]; });
  ranked.unheld = locationCount - ranked.order.size();
  for (size_t k = 0; k < locationCount; ++k)
    if (std::isnan(largest[k])) ranked.order.push_back(k);
  return ranked;
}

// The page's head, its title, what it holds and the links to its parts.
void appendPageStart(std::string& out, const std::string& title, const RunEnsembles& ensembles,
                     size_t locationCount) {
  size_t fileCount = 0;
  for (const GroupEnsemble& g : ensembles.groups()) fileCount += g.files.size();
  out +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width\"/>\n"
      "<title>";
  appendXmlText(out, title);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>";
  appendXmlText(out, title);
  out += "</h1>\n<p>";
  appendCount(out, ensembles.groups().size(), "group", "groups");
  out += " of files, ";
  appendCount(out, fileCount, "file", "files");
  out += ", ";
  appendCount(out, locationCount, "location", "locations");
  out +=
      ". In each group the peaks of its files at a location are taken together: the critical "
      "group of a location has the highest mean (or median) peak, and its representative file "
      "is the one whose peak is nearest above that mean (or median).</p>\n<nav><a "
      "href=\"#critical\">Critical groups</a><a href=\"#peaks\">Peaks by location</a><a "
      "href=\"#hydrographs\">Hydrographs</a></nav>\n";
}

// Called a second time when the rows pass openLocations, to start a table inside the details
// element.
void openCriticalTable(std::string& out) {
  out +=
      "<table><tr><th rowspan=\"2\">Location</th><th colspan=\"4\">Highest mean</th><th "
      "colspan=\"4\">Highest median</th></tr><tr><th>Group</th><th>Mean</th><th>File nearest "
      "above</th><th>Its peak</th><th>Group</th><th>Median</th><th>File nearest above</th>"
      "<th>Its peak</th></tr>\n";
}

// One row of the critical groups table; `linked` to the location's box plot.
void appendCriticalRow(std::string& out, size_t location, std::string_view name, bool linked,
                       const RunEnsembles& ensembles) {
  out += "<tr><td>";
  if (linked) {
    out += "<a href=\"#location-";
    out += std::to_string(location);
    out += "\">";
    appendXmlText(out, name);
    out += "</a>";
  } else {
    appendXmlText(out, name);
  }
  out += "</td>";
  for (const bool byMedian : {false, true}) {
    const CriticalPick pick = ensembles.pick(location, byMedian);
    if (!pick.group) {
      out += "<td></td><td></td><td></td><td></td>";
      continue;
    }
    appendNameCell(out, pick.group->label);
    appendPeakCell(out, pick.statistic);
    appendNameCell(out, *pick.file);
    appendPeakCell(out, pick.filePeak);
  }
  out += "</tr>\n";
}

// "Group label (h3)" with its critical marks, where it is critical, its
// files named.
void appendGroupHeading(std::string& out, const GroupEnsemble& group, CriticalCounts critical) {
  out += "<h3>";
  // Writes one mark for each way the group is critical, then a space only if a mark was written.
  if (critical.byMean > 0) out += kCriticalMeanSign;
  if (critical.byMedian > 0) out += kCriticalMedianSign;
  if (critical.byMean + critical.byMedian > 0) out += " ";
  appendXmlText(out, group.label);
  out += "</h3>\n<p class=\"note\">";
  if (critical.byMean > 0) {
    out += "Highest mean peak at ";
    appendCount(out, critical.byMean, "location", "locations");
    out += ". ";
  }
  if (critical.byMedian > 0) {
    out += "Highest median peak at ";
    appendCount(out, critical.byMedian, "location", "locations");
    out += ". ";
  }
  appendCount(out, group.files.size(), "file", "files");
  out += ": ";
  // Only the first kNamesListed file names are written; an ellipsis follows when there are more.
  for (size_t f = 0; f < group.files.size() && f < kNamesListed; ++f) {
    if (f > 0) out += ", ";
    appendXmlText(out, group.files[f]);
  }
  if (group.files.size() > kNamesListed) out += ", \u2026";
  out += ".</p>\n";
}

// What a file stands for, counted in locations: ": nearest above the mean at
// 3 locations; ...", and a full stop.
void appendRoles(std::string& out, int critical, int aboveMean, int aboveMedian) {
  // joint starts as ": " and becomes "; " after the first part written. Counts 2, 0, 1 give ": the
  // critical group's representative at 2 locations; nearest above the median at 1 location." When
  // all counts are zero, only the full stop is written.
  const char* joint = ": ";
  const std::pair<const char*, int> parts[] = {
      {"the critical group's representative at ", critical},
      {"nearest above the mean at ", aboveMean},
      {"nearest above the median at ", aboveMedian}};
  for (const auto& [what, count] : parts) {
    if (count == 0) continue;
    out += joint;
    out += what;
    appendCount(out, static_cast<size_t>(count), "location", "locations");
    joint = "; ";
  }
  out += ".";
}

}  // namespace

HtmlReport::HtmlReport(std::string title, ReportLimits limits)
    : title_(std::move(title)), limits_(limits) {}

void HtmlReport::addTable(const ChartTable& table) {
  // The group number is -1 until finishGroup sets it; the chart's series are filled in below.
  KeptChart kept{table.name, -1, table.file, table.series.size(),
                 LineChart{table.timeUnit, valueTitle(table.valueLabel, table.flowUnit), {}}};
  // The box plots show the peaks of every table: they take a unit that all
  // of them state.
  if (charts_.empty() && pending_.empty())
    flowUnit_ = table.flowUnit;
  else if (flowUnit_ != table.flowUnit)
    flowUnit_.clear();
  const std::vector<size_t> chosen = chartedSeries(table, limits_.seriesPerChart);
  // The point budget is shared among the chosen series: with 3 series, pointsPerChart 3000 and
  // pointsPerSeries 2000, each series keeps at most 1000 points. The empty case avoids a division
  // by zero.
  const size_t perSeries =
      chosen.empty() ? 0
                     : std::min(limits_.pointsPerSeries, limits_.pointsPerChart / chosen.size());
  for (size_t n : chosen) {
    const ChartSeries& s = table.series[n];
    kept.chart.series.push_back(thinSeries(s.name, table.times, s.firstRow, s.values, perSeries));
  }
  pending_.push_back(std::move(kept));
}

void HtmlReport::finishGroup(const GroupPeaks& peaks, const GroupEnsemble& ensemble) {
  // The group number is the count of groups finished before this one, which is its position in the
  // run's ensembles.
  const int g = static_cast<int>(drawn_.size());
  const std::vector<bool> representative = representatives(ensemble);
  for (KeptChart& c : pending_) {
    c.group = g;
    const bool isRepresentative = c.file >= 0 &&
                                  static_cast<size_t>(c.file) < representative.size() &&
                                  representative[static_cast<size_t>(c.file)];
    // Tables of other files cannot outrank a representative's, so no more
    // of them than the page can hold need be kept.
    if (!isRepresentative) {
      // otherCharts_ counts across all groups. Once non-representative charts reach the page's
      // chart limit, later groups keep only their representatives' charts.
      if (otherCharts_ >= limits_.charts) continue;
      ++otherCharts_;
    }
    charts_.push_back(std::move(c));
  }
  // tableCount records every table the group handed in, including those dropped above, so the page
  // can say how many were left out.
  DrawnGroup drawn{pending_.size(), {}};
  // Dots are kept only for groups with at most dotsPerBox files; a larger group keeps an empty
  // list, and its boxes show no dots.
  if (ensemble.files.size() <= limits_.dotsPerBox) drawn.dotsAt = numericPeaks(peaks);
  drawn_.push_back(std::move(drawn));
  // Clearing pending_ lets the next group's addTable calls start fresh; the moved-from entries are
  // discarded.
  pending_.clear();
}

void HtmlReport::appendHtml(std::string& out, const std::vector<std::string>& locations,
                            const RunEnsembles& ensembles) const {
  // The ranking is computed once and shared by the critical table and the box plots, so both list
  // locations in the same order and the table's links refer to the locations the box plots draw.
  const RankedLocations ranked = rankLocations(ensembles, locations.size());
  appendPageStart(out, title_, ensembles, locations.size());
  appendCriticalTable(out, locations, ranked.order, ensembles);
  appendBoxPlots(out, locations, ranked.order, ranked.unheld, ensembles);
  appendHydrographs(out, locations.size(), ensembles);
  out += "</body>\n</html>\n";
}

size_t HtmlReport::plottedLocations(size_t groupCount) const {
  // Gives the number of box plots. It is as many as plottedBoxes allows at one box per group, but
  // never fewer than openLocations nor more than plottedLocations. With 6 groups, plottedBoxes
  // 600, openLocations 10 and plottedLocations 50, the 100 this allows is cut to 50. Zero groups
  // count as one.
  const size_t perPlot = std::max<size_t>(groupCount, 1);
  return std::min(limits_.plottedLocations,
                  std::max(limits_.openLocations, limits_.plottedBoxes / perPlot));
}

std::span<const FilePeak> HtmlReport::dotsAt(size_t group, size_t location) const {
  // A group or location with no kept dots, such as a group too large for dots, gives an empty
  // span.
  if (group >= drawn_.size() || location >= drawn_[group].dotsAt.size()) return {};
  return drawn_[group].dotsAt[location];
}

size_t HtmlReport::tableCount(size_t group) const {
  return group < drawn_.size() ? drawn_[group].tableCount : 0;
}

void HtmlReport::appendCriticalTable(std::string& out, const std::vector<std::string>& locations,
                                     const std::vector<size_t>& ranked,
                                     const RunEnsembles& ensembles) const {
  out += "<h2 id=\"critical\">Critical groups</h2>\n";
  // rows is at most tableLocations. The first open rows stay visible, and the rest are folded into
  // a details element.
  const size_t rows = std::min(ranked.size(), limits_.tableLocations);
  const size_t open = std::min(rows, limits_.openLocations);
  const size_t plotted = plottedLocations(ensembles.groups().size());
  openCriticalTable(out);
  for (size_t r = 0; r < rows; ++r) {
    if (r == open) {
      out += "</table>\n<details><summary>The other ";
      appendCount(out, rows - open, "location", "locations");
      out += "</summary>\n";
      openCriticalTable(out);
    }
    const size_t k = ranked[r];
    // A row links to a box plot only if it lies within the plotted count and its location has a
    // critical group by mean.
    const bool linked = r < plotted && ensembles.critical(k).meanGroup >= 0;
    appendCriticalRow(out, k, locations[k], linked, ensembles);
  }
  out += "</table>\n";
  if (rows > open) out += "</details>\n";
  if (ranked.size() > rows) {
    out += "<p class=\"note\">";
    appendCount(out, ranked.size() - rows, "more location is", "more locations are");
    out += " left out here; every location is in the critical and ensemble summaries.</p>\n";
  }
}

void HtmlReport::appendBoxPlots(std::string& out, const std::vector<std::string>& locations,
                                const std::vector<size_t>& ranked, size_t unheld,
                                const RunEnsembles& ensembles) const {
  out += "<h2 id=\"peaks\">Peaks by location</h2>\n";
  // Locations with a peak lead the ranking and only they can get a box plot, so the unheld
  // locations at the end are never plotted.
  const size_t held = ranked.size() - unheld;
  const size_t plotted = std::min(held, plottedLocations(ensembles.groups().size()));
  const size_t open = std::min(plotted, limits_.openLocations);
  out += "<p class=\"note\">";
  appendCount(out, held, "location", "locations");
  out +=
      " with a peak, largest peak first. Hover over a box for its figures. The boxes span the "
      "quartiles (interpolated between ranks).</p>\n";
  for (size_t r = 0; r < plotted; ++r) {
    if (r == open) {
      out += "<details><summary>Box plots of the other ";
      appendCount(out, plotted - open, "location", "locations");
      out += "</summary>\n";
    }
    const size_t k = ranked[r];
    out += "<div id=\"location-";
    out += std::to_string(k);
    out += "\">";
    appendBoxPlot(out, locations[k], boxesAt(k, ensembles), valueTitle("Peak Q", flowUnit_));
    out += "</div>\n";
  }
  if (plotted > open) out += "</details>\n";
  if (held > plotted) {
    out += "<p class=\"note\">";
    appendCount(out, held - plotted, "location with smaller peaks has",
                "locations with smaller peaks have");
    out += " no box plot here; their figures are in the ensemble summaries.</p>\n";
  }
  if (unheld > 0) {
    out += "<p class=\"note\">";
    appendCount(out, unheld, "location has", "locations have");
    out += " no numeric peak in any group.</p>\n";
  }
}

std::vector<BoxPlotGroup> HtmlReport::boxesAt(size_t location,
                                              const RunEnsembles& ensembles) const {
  // Every group gets a box at the location, even one without numeric peaks there, so the boxes
  // follow group order.
  const CriticalChoice critical = ensembles.critical(location);
  std::vector<BoxPlotGroup> boxes;
  for (size_t g = 0; g < ensembles.groups().size(); ++g) {
    const GroupEnsemble& e = ensembles.groups()[g];
    BoxPlotGroup box;
    box.label = e.label;
    box.statistics = e.at(location);
    box.fileCount = static_cast<int>(e.files.size());
    const std::span<const FilePeak> dots = dotsAt(g, location);
    box.dots.assign(dots.begin(), dots.end());
    box.criticalMean = critical.meanGroup == static_cast<int>(g);
    box.criticalMedian = critical.medianGroup == static_cast<int>(g);
    // The statistic's file index is passed as it is; it is -1 when the statistic has no file.
    box.aboveMeanFile = e.fileName(box.statistics.aboveMeanFile);
    box.aboveMedianFile = e.fileName(box.statistics.aboveMedianFile);
    boxes.push_back(std::move(box));
  }
  return boxes;
}

HtmlReport::FileRoles HtmlReport::fileRoles(const RunEnsembles& ensembles, size_t locationCount) {
  const std::span<const GroupEnsemble> groups = ensembles.groups();
  FileRoles roles(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) roles[g].resize(groups[g].files.size());
  Roles ignored;  // for a file that is not there: -1 where a statistic has none
  const auto roleAt = [&](size_t g, int f) -> Roles& {
    return f >= 0 && static_cast<size_t>(f) < roles[g].size() ? roles[g][static_cast<size_t>(f)]
                                                              : ignored;
  };
  for (size_t k = 0; k < locationCount; ++k) {
    for (size_t g = 0; g < groups.size(); ++g) {
      const EnsembleStatistics& s = groups[g].at(k);
      // Each group's own nearest-above files are counted at every location, whether or not the
      // group is critical there.
      ++roleAt(g, s.aboveMeanFile).aboveMean;
      ++roleAt(g, s.aboveMedianFile).aboveMedian;
    }
    const CriticalChoice c = ensembles.critical(k);
    Roles* byMean = nullptr;
    if (c.meanGroup >= 0) {
      const size_t g = static_cast<size_t>(c.meanGroup);
      // byMean remembers which file was credited for the mean. If the median pick lands on the
      // same file, that file is not counted twice at this location.
      byMean = &roleAt(g, groups[g].at(k).aboveMeanFile);
      ++byMean->critical;
    }
    if (c.medianGroup >= 0) {
      const size_t g = static_cast<size_t>(c.medianGroup);
      Roles& byMedian = roleAt(g, groups[g].at(k).aboveMedianFile);
      if (&byMedian != byMean) ++byMedian.critical;  // one file counts once
    }
  }
  return roles;
}

HtmlReport::Roles HtmlReport::roleOf(const FileRoles& roles, const KeptChart& chart) {
  const size_t g = static_cast<size_t>(chart.group);
  const size_t f = static_cast<size_t>(chart.file);
  // A chart whose group or file index is negative or out of range gets all-zero roles, and so
  // ranks last.
  if (chart.group < 0 || g >= roles.size() || chart.file < 0 || f >= roles[g].size()) return {};
  return roles[g][f];
}

std::vector<size_t> HtmlReport::shownCharts(const FileRoles& roles) const {
  // The representatives of critical groups first, then those of any group,
  // then the rest.
  const auto rank = [&](const KeptChart& c) {
    const Roles r = roleOf(roles, c);
    // Rank 0 is a file critical somewhere, rank 1 a file nearest above a mean or median of its own
    // group, rank 2 any other file.
    return r.critical > 0 ? 0 : r.aboveMean + r.aboveMedian > 0 ? 1 : 2;
  };
  std::vector<size_t> shown(charts_.size());
  std::iota(shown.begin(), shown.end(), 0);
  std::stable_sort(shown.begin(), shown.end(),
                   [&](size_t a, size_t b) { return rank(charts_[a]) < rank(charts_[b]); });
  // The cut to limits_.charts comes after ranking, so the representatives of critical groups are
  // dropped last. The second sort then gathers charts by group, keeping rank order and, within one
  // rank, the order they were added.
  if (shown.size() > limits_.charts) shown.resize(limits_.charts);
  std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
    const KeptChart &first = charts_[a], &second = charts_[b];
    if (first.group != second.group) return first.group < second.group;
    return rank(first) < rank(second);
  });
  return shown;
}

void HtmlReport::appendHydrographs(std::string& out, size_t locationCount,
                                   const RunEnsembles& ensembles) const {
  out += "<h2 id=\"hydrographs\">Hydrographs</h2>\n";
  const FileRoles roles = fileRoles(ensembles, locationCount);
  const std::vector<size_t> shown = shownCharts(roles);
  out += "<p class=\"note\">";
  appendCount(out, shown.size(), "table is", "tables are");
  out += " charted. The groups with the highest mean peak somewhere (";
  out += kCriticalMeanSign;
  out += ") or the highest median peak (";
  out += kCriticalMedianSign;
  out +=
      ") come first, those critical at the most locations first; in each group first the "
      "tables of the files that represent a critical group, then those of other representative "
      "files. A dot marks each series' peak.</p>\n";
  const std::vector<CriticalCounts> critical = criticalCounts(ensembles, locationCount);
  // Each group gets its heading even when none of its charts is shown.
  for (const size_t g : chartedGroupOrder(critical)) {
    std::vector<size_t> ofGroup;
    for (const size_t n : shown)
      if (static_cast<size_t>(charts_[n].group) == g) ofGroup.push_back(n);
    appendGroupCharts(out, g, ensembles.groups()[g], critical[g], ofGroup, roles);
  }
}

void HtmlReport::appendGroupCharts(std::string& out, size_t group, const GroupEnsemble& ensemble,
                                   CriticalCounts critical, std::span<const size_t> shown,
                                   const FileRoles& roles) const {
  appendGroupHeading(out, ensemble, critical);
  for (const size_t n : shown) {
    const KeptChart& c = charts_[n];
    out += "<h4>";
    appendXmlText(out, c.name);
    out += "</h4>\n<p class=\"note\">";
    appendXmlText(out, ensemble.fileName(c.file));
    const Roles r = roleOf(roles, c);
    appendRoles(out, r.critical, r.aboveMean, r.aboveMedian);
    // seriesTotal is the table's series count before chartedSeries cut it to seriesPerChart.
    if (c.chart.series.size() < c.seriesTotal) {
      out += " ";
      out += std::to_string(c.chart.series.size());
      out += " of ";
      out += std::to_string(c.seriesTotal);
      out += " series shown: those with the largest peaks.";
    }
    out += "</p>\n";
    if (c.chart.series.empty())
      out += "<p class=\"note\">The table holds no series.</p>\n";
    else
      appendLineChart(out, c.chart);
  }
  if (shown.empty()) out += "<p class=\"note\">No table of this group is charted.</p>\n";
  // tableCount includes both the tables dropped in finishGroup and those cut by shownCharts.
  if (tableCount(group) > shown.size()) {
    out += "<p class=\"note\">";
    appendCount(out, tableCount(group) - shown.size(), "more table", "more tables");
    out += " of this group left out for the size of the page.</p>\n";
  }
}

}  // namespace quorvet
