#include "writers/line_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "support/number_text.h"
#include "support/xml_text.h"
#include "writers/plot_axes.h"
#include "writers/svg_builder.h"

namespace quorvet {

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();
// Twelve colours that stay apart on white and for most colour vision.
constexpr const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                    "#9467bd", "#8c564b", "#e377c2", "#17becf",
                                    "#7f7f7f", "#bcbd22", "#393b79", "#637939"};

// Top to bottom: the plot, the time axis' labels and title, the note of
// what the crop leaves out, the legend.
constexpr double kTop = 14, kPlotHeight = 340, kPlotBottom = kTop + kPlotHeight;
constexpr double kLegendTop = kPlotBottom + 80, kRowHeight = 20;
// A chart is drawn where some flow is above this share of its series' peak,
// with this share of that span added on each side; a crop that would keep
// most of the table is not worth its note.
constexpr double kShownShareOfPeak = 0.01, kShownMargin = 0.05, kWorthCropping = 0.9;
// Tables that span more than a day are drawn in hours.
constexpr double kMinutesInDay = 1440;
constexpr int kLegendColumns = 3;
constexpr size_t kLegendChars = 28;

// The rows of a series to thin: value i lies at times[firstRow + i].
struct SeriesRows {
  std::span<const float> times, values;
  size_t firstRow = 0;

  size_t count() const {
    return firstRow >= times.size() ? 0 : std::min(values.size(), times.size() - firstRow);
  }
  float time(size_t i) const { return times[firstRow + i]; }
  float value(size_t i) const { return values[i]; }
  bool present(size_t i) const { return std::isfinite(value(i)) && std::isfinite(time(i)); }

  // The row of the first highest value, or kNone; `gaps` tells whether a
  // row has none.
  size_t peakRow(bool& gaps) const {
    size_t peakAt = kNone;
    for (size_t i = 0; i < count(); ++i) {
      if (!present(i))
        gaps = true;
      else if (peakAt == kNone || value(i) > value(peakAt))
        peakAt = i;
    }
    return peakAt;
  }

  // Row i as a point, or as a gap marker unless the line is broken already.
  void keep(size_t i, PlotSeries& p) const {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    if (present(i)) {
      p.times.push_back(time(i));
      p.values.push_back(value(i));
    } else if (!p.values.empty() && !std::isnan(p.values.back())) {
      p.times.push_back(nan);
      p.values.push_back(nan);
    }
  }

  // The lowest and the highest value of rows [begin, end) and their first
  // gap, in row order.
  void keepOutline(size_t begin, size_t end, PlotSeries& p) const {
    size_t low = kNone, high = kNone, gap = kNone;
    for (size_t i = begin; i < end; ++i) {
      if (!present(i)) {
        if (gap == kNone) gap = i;
        continue;
      }
      // Strictly beyond: the first of equal highs is kept, so the series'
      // peak (its first highest value) is always one of the points.
      if (low == kNone || value(i) < value(low)) low = i;
      if (high == kNone || value(i) > value(high)) high = i;
    }
    size_t kept[3] = {low, high, gap};
    std::sort(kept, kept + 3);
    for (size_t k = 0; k < 3; ++k)
      if (kept[k] != kNone && (k == 0 || kept[k] != kept[k - 1])) keep(kept[k], p);
  }
};

// The times of a chart as drawn: the unit, and the span shown of the span
// the table holds.
struct ChartTimes {
  std::string unit;
  double perTableUnit = 1;             // drawn = table time * perTableUnit
  double low = 0, high = 1;            // drawn, in `unit`
  double tableLow = 0, tableHigh = 1;  // the table's, in `unit`
  bool cropped() const { return low > tableLow || high < tableHigh; }
};

// The table's span in hours when it is longer than a day, cut to where some
// flow is above kShownShareOfPeak of its series' peak, and a margin.
ChartTimes chartTimes(const LineChart& chart) {
  double tLow = INFINITY, tHigh = -INFINITY, shownLow = INFINITY, shownHigh = -INFINITY;
  for (const PlotSeries& s : chart.series) {
    const double threshold = s.peak > 0 ? s.peak * kShownShareOfPeak : INFINITY;
    size_t first = kNone, last = kNone;
    for (size_t i = 0; i < s.times.size(); ++i) {
      if (std::isnan(s.values[i])) continue;
      tLow = std::min<double>(tLow, s.times[i]);
      tHigh = std::max<double>(tHigh, s.times[i]);
      if (s.values[i] > threshold) {
        if (first == kNone) first = i;
        last = i;
      }
    }
    if (first == kNone) continue;
    // From the point before the rise to the point after the fall, so that
    // both are drawn.
    shownLow = std::min<double>(shownLow, s.times[first > 0 ? first - 1 : first]);
    shownHigh = std::max<double>(shownHigh, s.times[last + 1 < s.times.size() ? last + 1 : last]);
  }
  if (tLow > tHigh) tLow = 0, tHigh = 1;
  if (tLow == tHigh) tHigh = tLow + 1;
  ChartTimes times;
  times.unit = chart.timeUnit;
  if (chart.timeUnit == "min" && tHigh - tLow > kMinutesInDay) {
    times.unit = "hr";
    times.perTableUnit = 1.0 / 60;
  }
  times.tableLow = tLow * times.perTableUnit;
  times.tableHigh = tHigh * times.perTableUnit;
  times.low = times.tableLow;
  times.high = times.tableHigh;
  if (shownLow > shownHigh) return times;
  const double margin = std::max(shownHigh - shownLow, (tHigh - tLow) * 0.02) * kShownMargin;
  const double low = std::max(tLow, shownLow - margin), high = std::min(tHigh, shownHigh + margin);
  if (high - low > kWorthCropping * (tHigh - tLow)) return times;
  times.low = low * times.perTableUnit;
  times.high = high * times.perTableUnit;
  return times;
}

// Where a time and a value are drawn.
struct ChartScales {
  ChartTimes times;
  AxisScale time, value;

  double x(double t) const {
    return kPlotLeft + (t - times.low) / (times.high - times.low) * kPlotWidth;
  }
  double y(double v) const {
    return kPlotBottom - (v - value.low) / (value.high - value.low) * kPlotHeight;
  }
  // A table's time as drawn, or NaN outside the span shown.
  double shown(double tableTime) const {
    const double t = tableTime * times.perTableUnit;
    const double slack = (times.high - times.low) * 1e-9;
    return t >= times.low - slack && t <= times.high + slack ? t : NAN;
  }
};

// Values reach from zero (or below) to the peaks.
ChartScales chartScales(const LineChart& chart) {
  double vLow = 0, vHigh = -INFINITY;
  for (const PlotSeries& s : chart.series) {
    for (float v : s.values)
      if (!std::isnan(v)) vLow = std::min<double>(vLow, v);
    if (!std::isnan(s.peak)) vHigh = std::max(vHigh, s.peak);
  }
  if (vLow > vHigh) vHigh = vLow + 1;
  ChartScales scales;
  scales.times = chartTimes(chart);
  if (scales.times.low == scales.times.high) scales.times.high = scales.times.low + 1;
  scales.value = niceScale(vLow, vHigh, 6, true);
  scales.time = niceScale(scales.times.low, scales.times.high, 10, false);
  return scales;
}

// Ticks at whole steps inside the time span, their labels, the axis title
// and, when the chart is cropped, what the table holds besides.
void appendTimeAxis(std::string& out, const ChartScales& scales) {
  const AxisScale& time = scales.time;
  const ChartTimes& times = scales.times;
  out += "<path fill=\"none\" stroke=\"#e3e3e3\" d=\"";
  std::string labels;
  const double first = std::ceil(times.low / time.step - 1e-9) * time.step;
  for (int i = 0; i < 100; ++i) {
    const double t = first + i * time.step;
    if (t > times.high + time.step * 1e-9) break;
    appendMoveTo(out, scales.x(t), kTop);
    appendPathStep(out, 'V', kPlotBottom + 5);
    appendText(labels, scales.x(t), kPlotBottom + 19, tickLabel(time, t), "middle");
  }
  out += "\"/>";
  out += labels;
  appendFrame(out, kTop, kPlotHeight);
  appendText(out, kPlotLeft + kPlotWidth / 2, kPlotBottom + 40, "Time (" + times.unit + ")",
             "middle", " font-weight=\"600\"");
  if (!times.cropped()) return;
  std::string note = "Drawn where a flow is above 1% of its peak; the table holds ";
  appendDecimal(note, times.tableLow, 2);
  note += " to ";
  appendDecimal(note, times.tableHigh, 2);
  note += " " + times.unit + ".";
  appendText(out, kPlotLeft + kPlotWidth / 2, kPlotBottom + 58, note, "middle",
             " font-size=\"12\" fill=\"#666\"");
}

// A whole number of a path: a space before it unless its minus sign, or the
// command before it, separates it.
void appendPathNumber(std::string& out, long v) {
  if (v >= 0 && !out.empty() && out.back() != 'M' && out.back() != 'l') out.push_back(' ');
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A line in whole units, each point after the first relative to the one
// before and moves in one direction joined: small, and exact at the size
// drawn.
class RelativePath {
 public:
  explicit RelativePath(std::string& out) : out_(out) {}

  void lineTo(long x, long y) {
    if (!started_) {
      out_ += "M";
      appendPathNumber(out_, x);
      appendPathNumber(out_, y);
      out_ += "l";
      started_ = true;
    } else if (x != lastX_ || y != lastY_) {
      const long dx = x - lastX_, dy = y - lastY_;
      if (!sameWay(dx, dy)) endRun();
      runX_ += dx, runY_ += dy;
    }
    lastX_ = x, lastY_ = y;
  }
  // A gap: the next point starts the line anew.
  void breakLine() {
    endRun();
    started_ = false;
  }
  void end() { endRun(); }

 private:
  bool sameWay(long dx, long dy) const {
    return dx * runY_ == dy * runX_ && (dx > 0) == (runX_ > 0) && (dx < 0) == (runX_ < 0) &&
           (dy > 0) == (runY_ > 0) && (dy < 0) == (runY_ < 0);
  }
  void endRun() {
    if (runX_ == 0 && runY_ == 0) return;
    appendPathNumber(out_, runX_);
    appendPathNumber(out_, runY_);
    runX_ = runY_ = 0;
  }

  std::string& out_;
  bool started_ = false;
  long lastX_ = 0, lastY_ = 0, runX_ = 0, runY_ = 0;
};

// "Name: peak 12.345 at 60.00 min", or "Name: no values".
std::string peakText(const PlotSeries& s, const ChartTimes& times, int timeDecimals) {
  std::string text = s.name;
  if (std::isnan(s.peak)) return text + ": no values";
  text += ": peak ";
  appendDecimal(text, s.peak, 3);
  text += " at ";
  appendDecimal(text, s.peakTime * times.perTableUnit, timeDecimals);
  text += " " + times.unit;
  return text;
}

// The series' line and its peak marked, `title` shown on hovering.
void appendSeriesLine(std::string& out, const PlotSeries& s, const ChartScales& scales,
                      const char* colour, const std::string& title) {
  out += "<g><title>";
  appendXmlText(out, title);
  out += "</title><path fill=\"none\" stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke=\"";
  out += colour;
  out += "\" d=\"";
  RelativePath path(out);
  for (size_t i = 0; i < s.times.size(); ++i) {
    const double t = scales.shown(s.times[i]);
    if (std::isnan(s.values[i]) || std::isnan(t))
      path.breakLine();
    else
      path.lineTo(std::lround(scales.x(t)), std::lround(scales.y(s.values[i])));
  }
  path.end();
  out += "\"/>";
  if (!std::isnan(s.peak)) {
    out += "<circle r=\"4.5\" stroke=\"#fff\" stroke-width=\"1.5\" fill=\"";
    out += colour;
    out.push_back('"');
    appendAttribute(out, "cx", scales.x(s.peakTime * scales.times.perTableUnit));
    appendAttribute(out, "cy", scales.y(s.peak));
    out += "/>";
  }
  out += "</g>";
}

// Entry n of the legend: colour, name, peak.
void appendLegendEntry(std::string& out, size_t n, const PlotSeries& s, const char* colour,
                       const std::string& title, const ChartTimes& times, int timeDecimals) {
  const double x =
      kPlotLeft + static_cast<double>(n % kLegendColumns) * (kPlotWidth / kLegendColumns);
  const double y = kLegendTop + static_cast<double>(n / kLegendColumns) * kRowHeight;
  out += "<g><title>";
  appendXmlText(out, title);
  out += "</title><path stroke-width=\"3\" d=\"";
  appendMoveTo(out, x, y - 4);
  out += "h22\" stroke=\"";
  out += colour;
  out += "\"/><text";
  appendAttribute(out, "x", x + 28);
  appendAttribute(out, "y", y);
  out += ">";
  appendXmlText(out, s.name, kLegendChars);
  if (!std::isnan(s.peak)) {
    // A no-break space: SVG drops an ordinary one at the start of a <tspan>.
    out += "<tspan fill=\"#666\">\u00a0\u2014 ";
    appendDecimal(out, s.peak, 3);
    out += " at ";
    appendDecimal(out, s.peakTime * times.perTableUnit, timeDecimals);
    out += " ";
    appendXmlText(out, times.unit);
    out += "</tspan>";
  }
  out += "</text></g>";
}

}  // namespace

PlotSeries thinSeries(std::string_view name, std::span<const float> times, size_t firstRow,
                      std::span<const float> values, size_t limit) {
  const SeriesRows rows{times, values, firstRow};
  PlotSeries p;
  p.name = name;
  bool gaps = false;
  const size_t peakAt = rows.peakRow(gaps);
  if (peakAt != kNone) {
    p.peak = rows.value(peakAt);
    p.peakTime = rows.time(peakAt);
  }
  const size_t n = rows.count();
  limit = std::max<size_t>(limit, 6);
  if (n <= limit) {
    for (size_t i = 0; i < n; ++i) rows.keep(i, p);
    return p;
  }
  const size_t runs = gaps ? limit / 3 : limit / 2;
  for (size_t r = 0; r < runs; ++r) rows.keepOutline(n * r / runs, n * (r + 1) / runs, p);
  return p;
}

void appendLineChart(std::string& out, const LineChart& chart) {
  const size_t rows = (chart.series.size() + kLegendColumns - 1) / kLegendColumns;
  const double height = kLegendTop + static_cast<double>(rows) * kRowHeight + 4;
  const ChartScales scales = chartScales(chart);
  openSvg(out, height, "Hydrographs");
  appendValueAxis(out, scales.value, kTop, kPlotHeight, chart.valueLabel);
  appendTimeAxis(out, scales);
  // Hours as a table gives them keep its four decimals; minutes drawn as
  // hours need two.
  const int timeDecimals = chart.timeUnit == "hr" ? 4 : 2;
  for (size_t n = 0; n < chart.series.size(); ++n) {
    const PlotSeries& s = chart.series[n];
    const char* colour = kPalette[n % std::size(kPalette)];
    const std::string title = peakText(s, scales.times, timeDecimals);
    appendSeriesLine(out, s, scales, colour, title);
    appendLegendEntry(out, n, s, colour, title, scales.times, timeDecimals);
  }
  closeSvg(out);
}

}  // namespace quorvet
