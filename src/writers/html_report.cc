#include "writers/html_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

// The highest finite value of a series, or NaN.
double seriesPeak(const ChartTable& table, const ChartSeries& s) {
  double peak = kNoValue;
  if (s.firstRow >= table.times.size()) return peak;
  const size_t n = std::min(s.values.size(), table.times.size() - s.firstRow);
  for (size_t i = 0; i < n; ++i) {
    const float v = s.values[i];
    if (std::isfinite(v) && std::isfinite(table.times[s.firstRow + i]) &&
        (std::isnan(peak) || v > peak))
      peak = v;
  }
  return peak;
}

}  // namespace

HtmlReport::HtmlReport(std::string title, ReportLimits limits)
    : title_(std::move(title)), limits_(limits) {}

void HtmlReport::addTable(const ChartTable& table) {
  KeptChart kept{table.name, -1, table.file, table.series.size(),
                 LineChart{table.timeUnit, table.valueLabel, {}}};
  // The series with the largest peaks, shown in the table's order.
  std::vector<size_t> chosen(table.series.size());
  std::iota(chosen.begin(), chosen.end(), 0);
  if (chosen.size() > limits_.seriesPerChart) {
    std::vector<double> peaks;
    peaks.reserve(table.series.size());
    for (const ChartSeries& s : table.series) peaks.push_back(seriesPeak(table, s));
    std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
      return !std::isnan(peaks[a]) && (std::isnan(peaks[b]) || peaks[a] > peaks[b]);
    });
    chosen.resize(limits_.seriesPerChart);
    std::sort(chosen.begin(), chosen.end());
  }
  const size_t perSeries =
      chosen.empty() ? 0
                     : std::min(limits_.pointsPerSeries, limits_.pointsPerChart / chosen.size());
  for (size_t n : chosen) {
    const ChartSeries& s = table.series[n];
    kept.chart.series.push_back(thinSeries(s.name, table.times, s.firstRow, s.values, perSeries));
  }
  pending_.push_back(std::move(kept));
}

void HtmlReport::finishGroup(GroupPeaks group) {
  const int g = static_cast<int>(groups_.size());
  ensembles_.push_back(computeEnsemble(group));
  std::vector<bool> representative(group.files.size());
  for (const EnsembleStatistics& s : ensembles_.back().statistics) {
    for (int f : {s.aboveMeanFile, s.aboveMedianFile})
      if (f >= 0 && static_cast<size_t>(f) < representative.size())
        representative[static_cast<size_t>(f)] = true;
  }
  for (KeptChart& c : pending_) {
    c.group = g;
    const bool isRepresentative = c.file >= 0 &&
                                  static_cast<size_t>(c.file) < representative.size() &&
                                  representative[static_cast<size_t>(c.file)];
    // Tables of other files cannot outrank a representative's, so no more
    // of them than the page can hold need be kept.
    if (!isRepresentative) {
      if (otherCharts_ >= limits_.charts) continue;
      ++otherCharts_;
    }
    charts_.push_back(std::move(c));
  }
  tableCounts_.push_back(pending_.size());
  pending_.clear();
  groups_.push_back(std::move(group));
}

void HtmlReport::appendHtml(std::string& out, const std::vector<std::string>& locations) const {
  const size_t locationCount = locations.size();
  std::vector<CriticalChoice> critical(locationCount);
  std::vector<double> largest(locationCount, kNoValue);
  for (size_t k = 0; k < locationCount; ++k) {
    critical[k] = chooseCritical(ensembles_, k);
    for (const GroupEnsemble& e : ensembles_) {
      const EnsembleStatistics& s = e.at(k);
      if (s.fileCount > 0 && (std::isnan(largest[k]) || s.maximum > largest[k]))
        largest[k] = s.maximum;
    }
  }
  // Locations with the largest peaks first; those no file gives a peak at last.
  std::vector<size_t> ranked;
  for (size_t k = 0; k < locationCount; ++k)
    if (!std::isnan(largest[k])) ranked.push_back(k);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](size_t a, size_t b) { return largest[a] > largest[b]; });
  const size_t unheld = locationCount - ranked.size();
  for (size_t k = 0; k < locationCount; ++k)
    if (std::isnan(largest[k])) ranked.push_back(k);

  size_t fileCount = 0;
  for (const GroupPeaks& g : groups_) fileCount += g.files.size();

  out +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
      "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width\"/>\n"
      "<title>";
  appendXmlText(out, title_);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>";
  appendXmlText(out, title_);
  out += "</h1>\n<p>";
  appendCount(out, groups_.size(), "group", "groups");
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
  appendCriticalTable(out, locations, ranked, critical);
  appendBoxPlots(out, locations, ranked, unheld, critical);
  appendHydrographs(out, locationCount, critical);
  out += "</body>\n</html>\n";
}

size_t HtmlReport::plottedLocations() const {
  const size_t perPlot = std::max<size_t>(groups_.size(), 1);
  return std::min(limits_.plottedLocations,
                  std::max(limits_.openLocations, limits_.plottedBoxes / perPlot));
}

void HtmlReport::appendCriticalTable(std::string& out, const std::vector<std::string>& locations,
                                     const std::vector<size_t>& ranked,
                                     const std::vector<CriticalChoice>& critical) const {
  out += "<h2 id=\"critical\">Critical groups</h2>\n";
  const auto openTable = [&] {
    out +=
        "<table><tr><th rowspan=\"2\">Location</th><th colspan=\"4\">Highest mean</th><th "
        "colspan=\"4\">Highest median</th></tr><tr><th>Group</th><th>Mean</th><th>File nearest "
        "above</th><th>Its peak</th><th>Group</th><th>Median</th><th>File nearest above</th>"
        "<th>Its peak</th></tr>\n";
  };
  const size_t rows = std::min(ranked.size(), limits_.tableLocations);
  const size_t open = std::min(rows, limits_.openLocations);
  openTable();
  for (size_t r = 0; r < rows; ++r) {
    if (r == open) {
      out += "</table>\n<details><summary>The other ";
      appendCount(out, rows - open, "location", "locations");
      out += "</summary>\n";
      openTable();
    }
    const size_t k = ranked[r];
    const CriticalChoice& c = critical[k];
    out += "<tr><td>";
    if (r < plottedLocations() && c.meanGroup >= 0) {
      out += "<a href=\"#location-";
      out += std::to_string(k);
      out += "\">";
      appendXmlText(out, locations[k]);
      out += "</a>";
    } else {
      appendXmlText(out, locations[k]);
    }
    out += "</td>";
    for (const bool byMedian : {false, true}) {
      const CriticalPick pick = criticalPick(ensembles_, c, k, byMedian);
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
                                const std::vector<CriticalChoice>& critical) const {
  out += "<h2 id=\"peaks\">Peaks by location</h2>\n";
  const size_t held = ranked.size() - unheld;
  const size_t plotted = std::min(held, plottedLocations());
  const size_t open = std::min(plotted, limits_.openLocations);
  out += "<p class=\"note\">";
  appendCount(out, held, "location", "locations");
  out +=
      " with a peak, largest peak first. Hover over a box for its figures. The boxes span the "
      "quartiles (interpolated between ranks).</p>\n";
  std::vector<BoxPlotGroup> boxes;
  std::vector<double> sorted;
  for (size_t r = 0; r < plotted; ++r) {
    if (r == open) {
      out += "<details><summary>Box plots of the other ";
      appendCount(out, plotted - open, "location", "locations");
      out += "</summary>\n";
    }
    const size_t k = ranked[r];
    boxes.clear();
    for (size_t g = 0; g < groups_.size(); ++g) {
      const GroupEnsemble& e = ensembles_[g];
      BoxPlotGroup box;
      box.label = e.label;
      box.statistics = e.at(k);
      box.fileCount = static_cast<int>(e.files.size());
      sorted.clear();
      for (const FilePeak& p : groups_[g].at(k)) {
        if (std::isnan(p.peak)) continue;
        sorted.push_back(p.peak);
        if (e.files.size() <= limits_.dotsPerBox) box.dots.push_back(p);
      }
      std::sort(sorted.begin(), sorted.end());
      box.lowerQuartile = quantileOfSorted(sorted, 0.25);
      box.upperQuartile = quantileOfSorted(sorted, 0.75);
      box.criticalMean = critical[k].meanGroup == static_cast<int>(g);
      box.criticalMedian = critical[k].medianGroup == static_cast<int>(g);
      box.aboveMeanFile = e.fileName(box.statistics.aboveMeanFile);
      box.aboveMedianFile = e.fileName(box.statistics.aboveMedianFile);
      boxes.push_back(std::move(box));
    }
    out += "<div id=\"location-";
    out += std::to_string(k);
    out += "\">";
    appendBoxPlot(out, locations[k], boxes);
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

void HtmlReport::appendHydrographs(std::string& out, size_t locationCount,
                                   const std::vector<CriticalChoice>& critical) const {
  out += "<h2 id=\"hydrographs\">Hydrographs</h2>\n";
  // What each file represents: [group][file] counts of locations.
  struct Roles {
    int aboveMean = 0, aboveMedian = 0, critical = 0;
  };
  std::vector<std::vector<Roles>> roles(groups_.size());
  for (size_t g = 0; g < groups_.size(); ++g) roles[g].resize(groups_[g].files.size());
  Roles ignored;  // for a file index the caller got wrong
  const auto roleAt = [&](size_t g, int f) -> Roles& {
    return f >= 0 && static_cast<size_t>(f) < roles[g].size() ? roles[g][static_cast<size_t>(f)]
                                                              : ignored;
  };
  for (size_t k = 0; k < locationCount; ++k) {
    for (size_t g = 0; g < groups_.size(); ++g) {
      const EnsembleStatistics& s = ensembles_[g].at(k);
      ++roleAt(g, s.aboveMeanFile).aboveMean;
      ++roleAt(g, s.aboveMedianFile).aboveMedian;
    }
    const CriticalChoice& c = critical[k];
    Roles* byMean = nullptr;
    if (c.meanGroup >= 0) {
      const size_t g = static_cast<size_t>(c.meanGroup);
      byMean = &roleAt(g, ensembles_[g].at(k).aboveMeanFile);
      ++byMean->critical;
    }
    if (c.medianGroup >= 0) {
      const size_t g = static_cast<size_t>(c.medianGroup);
      Roles& byMedian = roleAt(g, ensembles_[g].at(k).aboveMedianFile);
      if (&byMedian != byMean) ++byMedian.critical;  // one file counts once
    }
  }
  const auto roleOf = [&](const KeptChart& c) {
    static const Roles kNoRole;
    const size_t g = static_cast<size_t>(c.group);
    return c.file >= 0 && static_cast<size_t>(c.file) < roles[g].size()
               ? roles[g][static_cast<size_t>(c.file)]
               : kNoRole;
  };
  // The representatives of critical groups first, then those of any group,
  // then the rest; the page shows them by group, in that order within each.
  const auto rank = [&](const KeptChart& c) {
    const Roles r = roleOf(c);
    return r.critical > 0 ? 0 : r.aboveMean + r.aboveMedian > 0 ? 1 : 2;
  };
  std::vector<size_t> shown(charts_.size());
  std::iota(shown.begin(), shown.end(), 0);
  std::stable_sort(shown.begin(), shown.end(),
                   [&](size_t a, size_t b) { return rank(charts_[a]) < rank(charts_[b]); });
  if (shown.size() > limits_.charts) shown.resize(limits_.charts);
  std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
    const KeptChart &first = charts_[a], &second = charts_[b];
    if (first.group != second.group) return first.group < second.group;
    return rank(first) < rank(second);
  });

  out += "<p class=\"note\">";
  appendCount(out, shown.size(), "table is", "tables are");
  out +=
      " charted, in each group first those of the files that represent a critical group, then "
      "those of other representative files. A dot marks each series' peak.</p>\n";
  size_t next = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    const GroupPeaks& group = groups_[g];
    out += "<h3>";
    appendXmlText(out, group.label);
    out += "</h3>\n<p class=\"note\">";
    appendCount(out, group.files.size(), "file", "files");
    out += ": ";
    constexpr size_t kNamesListed = 40;
    for (size_t f = 0; f < group.files.size() && f < kNamesListed; ++f) {
      if (f > 0) out += ", ";
      appendXmlText(out, group.files[f]);
    }
    if (group.files.size() > kNamesListed) out += ", \u2026";
    out += ".</p>\n";
    size_t charted = 0;
    for (; next < shown.size() && static_cast<size_t>(charts_[shown[next]].group) == g; ++next) {
      const KeptChart& c = charts_[shown[next]];
      const Roles r = roleOf(c);
      out += "<h4>";
      appendXmlText(out, c.name);
      out += "</h4>\n<p class=\"note\">";
      appendXmlText(out, ensembles_[g].fileName(c.file));
      // What the file stands for, e.g. "nearest above the mean at 3 locations".
      const char* joint = ": ";
      const std::pair<const char*, int> parts[] = {
          {"the critical group's representative at ", r.critical},
          {"nearest above the mean at ", r.aboveMean},
          {"nearest above the median at ", r.aboveMedian}};
      for (const auto& [what, count] : parts) {
        if (count == 0) continue;
        out += joint;
        out += what;
        appendCount(out, static_cast<size_t>(count), "location", "locations");
        joint = "; ";
      }
      out += ".";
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
      ++charted;
    }
    if (charted == 0) out += "<p class=\"note\">No table of this group is charted.</p>\n";
    if (tableCounts_[g] > charted) {
      out += "<p class=\"note\">";
      appendCount(out, tableCounts_[g] - charted, "more table", "more tables");
      out += " of this group left out for the size of the page.</p>\n";
    }
  }
}

}  // namespace quorvet
