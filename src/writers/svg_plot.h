// Inline SVG plots for the HTML report: hydrograph line charts and box plots
// of peaks, plus the text and number forms they are written in.
//
// Every plot is one <svg> element 1200 units wide that scales down with the
// page; text is escaped for XML, so the page also parses as XHTML. Plots
// hold no script and load nothing.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/ensemble_statistics.h"

namespace quorvet {

/// `text` as well-formed XML character data or attribute text: & < > " '
/// escaped, bytes that are not UTF-8 read as Windows-1252 (the code page of
/// older model files), control characters shown as U+FFFD. When `maxChars`
/// is given, longer texts are cut to that many characters ending in "…".
void appendXmlText(std::string& out, std::string_view text, size_t maxChars = 0);

/// `value` with `decimals` decimals, no padding ("12.500", "-3").
void appendDecimal(std::string& out, double value, int decimals);

/// An axis range widened to round ends, with ticks `step` apart.
struct AxisScale {
  double low = 0, high = 1, step = 1;
  int decimals = 0;  // decimals that show the ticks apart
};

/// A scale over [low, high] with about `ticks` intervals of 1, 2 or 5 times a
/// power of ten; `roundEnds` moves the ends out to whole steps.
AxisScale niceScale(double low, double high, int ticks, bool roundEnds);

/// One hydrograph as drawn: at most the points it was thinned to.
struct PlotSeries {
  std::string name;
  double peak = kNoValue;  // highest finite value of the whole series, and its time
  double peakTime = kNoValue;
  std::vector<float> times, values;  // a NaN value is a gap in the line
};

/// Thins the series whose value i lies at times[firstRow + i] to at most
/// `limit` points: each of limit/2 runs of rows keeps its lowest and highest
/// value in row order (limit/3 runs and a gap marker where values are
/// missing), so the outline and the peak are drawn as they are.
PlotSeries thinSeries(std::string_view name, std::span<const float> times, size_t firstRow,
                      std::span<const float> values, size_t limit);

struct LineChart {
  std::string timeUnit;    // "min", "hr"
  std::string valueLabel;  // title of the value axis
  std::vector<PlotSeries> series;
};

/// A line chart of the series with axes, ticks, a legend and each series'
/// peak marked.
void appendLineChart(std::string& out, const LineChart& chart);

/// One group's box in the box plot of one location.
struct BoxPlotGroup {
  std::string label;
  EnsembleStatistics statistics;
  double lowerQuartile = kNoValue, upperQuartile = kNoValue;
  int fileCount = 0;           // files of the group, for placing dots
  std::vector<FilePeak> dots;  // numeric file peaks drawn as dots; may be empty
  bool criticalMean = false, criticalMedian = false;
  std::string aboveMeanFile, aboveMedianFile;  // marked when critical
};

/// The parts of `labels` that tell them apart: a beginning and an ending
/// common to all are cut off at breaks between words or numbers, and given in
/// `common` with "…" in the labels' place ("Q100_30min_TP*.out" and
/// "Q100_120min_TP*.out" -> "30min", "120min", common "Q100_…_TP*.out").
/// Fewer than two labels, or nothing common, leave the labels whole and
/// `common` empty.
std::vector<std::string> distinctParts(const std::vector<std::string>& labels, std::string& common);

/// The box plot of one location, one box per group side by side; the
/// critical groups and their representative files are marked.
void appendBoxPlot(std::string& out, std::string_view location,
                   const std::vector<BoxPlotGroup>& groups);

/// The quartile at fraction `p` of the sorted values, interpolating linearly
/// between ranks.
double quantileOfSorted(std::span<const double> sorted, double p);

}  // namespace quorvet
