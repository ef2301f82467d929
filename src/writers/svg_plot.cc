/*
 * Draws the report's plots as SVG text: hydrograph line charts, per-location box plots of peaks
 * across groups of files, and the text handling both need. Text passes through nextCharacter and
 * appendCodePoint. nextCharacter reads UTF-8 and falls back to Windows-1252 or Latin-1 for bytes
 * that are not UTF-8. appendCodePoint escapes the XML specials and writes UTF-8 again. thinSeries
 * cuts a hydrograph down to a few points for appendLineChart. appendBoxPlot turns per-group
 * statistics into boxes, whiskers, means, file dots and critical marks, gathering each kind of
 * mark into one path. Scales come from niceScale.
 */
#include "writers/svg_plot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvet {

namespace {

constexpr double kWidth = 1200;
constexpr double kLeft = 80, kRight = 24;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
// Means "no index" while thinning, and "no cut" in appendXmlText.
constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr const char* kFont = "system-ui, -apple-system, 'Segoe UI', Roboto, Arial, sans-serif";
// Twelve colours that stay apart on white and for most colour vision.
constexpr const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                    "#9467bd", "#8c564b", "#e377c2", "#17becf",
                                    "#7f7f7f", "#bcbd22", "#393b79", "#637939"};
// The colours of the marks for the file nearest above the mean and above the median; the box key
// repeats the same colours as literals.
constexpr const char* kMeanMark = "#e8590c";
constexpr const char* kMedianMark = "#7048e8";

// Windows-1252 for the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The code point of the well-formed UTF-8 sequence at text[at] and its
// length; length 0 when the bytes there are not one.
size_t readUtf8(std::string_view text, size_t at, char32_t& point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  size_t length;
  char32_t least;
  // The lead byte fixes the length and the payload bits: 110xxxxx starts two bytes, 1110xxxx
  // three, 11110xxx four. A continuation byte, or 0xF8 and above, cannot lead a sequence.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not accepted.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits. For example, C3 A9: the lead gives 0x03, then 0x03 <<
    // 6 | 0x29 = 0xE9.
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and points past Unicode are not UTF-8.
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// The character at text[at] as a code point an XML page may hold; advances `at`.
char32_t nextCharacter(std::string_view text, size_t& at) {
  char32_t point;
  size_t length = readUtf8(text, at, point);
  // Bytes that are not UTF-8 are read one at a time. 0x80 to 0x9F go through the table, and every
  // other byte stands for its own code point.
  if (length == 0) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    point = b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : b;
    length = 1;
  }
  at += length;
  // C0 and C1 controls other than tab, newlines included, and U+FFFE and U+FFFF may not appear in
  // XML text, so they become U+FFFD.
  const bool control = (point < 0x20 && point != '\t') || (point >= 0x7F && point < 0xA0);
  if (control || point == 0xFFFE || point == 0xFFFF) return 0xFFFD;
  return point;
}

void appendCodePoint(std::string& out, char32_t c) {
  // Escaping all five specials lets the same text go into element content and into quoted
  // attributes.
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&#39;";
      return;
  }
  // Writes the code point as UTF-8. Its only caller feeds it nextCharacter results, which never
  // exceed 0x10FFFF and are never surrogates.
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Counts the characters the way appendXmlText writes them: a multi-byte UTF-8 character counts
// once, and so does each byte that is not UTF-8.
size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) nextCharacter(text, at);
  return count;
}

// A coordinate in SVG units, to a tenth.
void appendCoordinate(std::string& out, double v) {
  appendDecimal(out, v, 1);
  if (out.ends_with(".0")) out.resize(out.size() - 2);
}

// name="value" for a coordinate attribute.
void appendAttribute(std::string& out, const char* name, double v) {
  out.push_back(' ');
  out += name;
  out += "=\"";
  appendCoordinate(out, v);
  out.push_back('"');
}

void appendText(std::string& out, double x, double y, std::string_view text, const char* anchor,
                const char* extra = "", size_t maxChars = 0) {
  out += "<text";
  appendAttribute(out, "x", x);
  appendAttribute(out, "y", y);
  if (*anchor) {
    out += " text-anchor=\"";
    out += anchor;
    out.push_back('"');
  }
  out += extra;
  out.push_back('>');
  appendXmlText(out, text, maxChars);
  out += "</text>";
}

void openSvg(std::string& out, double height, std::string_view label) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\"";
  appendAttribute(out, "height", height);
  out += " viewBox=\"0 0 1200 ";
  appendCoordinate(out, height);
  out += "\" font-family=\"";
  out += kFont;
  out += "\" font-size=\"12\" fill=\"#222\" role=\"img\" aria-label=\"";
  appendXmlText(out, label);
  out += "\">";
}

// Horizontal grid lines and labels of a value axis over the plot
// [top, top + height], the axis title turned along it.
void appendValueAxis(std::string& out, const AxisScale& scale, double top, double height,
                     std::string_view title) {
  const auto y = [&](double v) {
    return top + height - (v - scale.low) / (scale.high - scale.low) * height;
  };
  out += "<path fill=\"none\" stroke=\"#e3e3e3\" d=\"";
  const int ticks = static_cast<int>(std::llround((scale.high - scale.low) / scale.step));
  for (int i = 0; i <= ticks; ++i) {
    out += "M";
    appendCoordinate(out, kLeft);
    out.push_back(' ');
    appendCoordinate(out, y(scale.low + i * scale.step));
    out += "h";
    appendCoordinate(out, kPlotWidth);
  }
  out += "\"/>";
  for (int i = 0; i <= ticks; ++i) {
    std::string label;
    const double v = scale.low + i * scale.step;
    appendDecimal(label, std::abs(v) < scale.step * 1e-9 ? 0.0 : v, scale.decimals);
    appendText(out, kLeft - 6, y(v) + 4, label, "end");
  }
  std::string turn = " transform=\"rotate(-90 18 ";
  appendCoordinate(turn, top + height / 2);
  turn += ")\" font-weight=\"600\"";
  appendText(out, 18, top + height / 2, title, "middle", turn.c_str());
}

// The outline of the plot area.
void appendFrame(std::string& out, double top, double height) {
  out += "<rect fill=\"none\" stroke=\"#888\"";
  appendAttribute(out, "x", kLeft);
  appendAttribute(out, "y", top);
  appendAttribute(out, "width", kPlotWidth);
  appendAttribute(out, "height", height);
  out += "/>";
}

// An SVG path number: a space before it unless its minus sign separates it.
void appendPathNumber(std::string& out, long v) {
  // A number needs a separator only when it does not start with '-', and not right after an 'M' or
  // 'l' command letter. For example, 12 then -5 gives "12-5", and 12 then 5 gives "12 5".
  if (v >= 0 && !out.empty() && out.back() != 'M' && out.back() != 'l') out.push_back(' ');
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The key of the box plots, one line at `top`.
void appendBoxKey(std::string& out, double top) {
  struct Entry {
    const char* glyph;  // drawn with its left edge at x = 0, centred on y = 0
    const char* text;
  };
  static constexpr Entry kEntries[] = {
      {"<rect y=\"-4.5\" width=\"14\" height=\"9\" fill=\"#cfe0f3\" stroke=\"#3a6ea5\"/>"
       "<path d=\"M0 0h14\" stroke=\"#1d3f66\" stroke-width=\"2\"/>",
       "quartiles and median"},
      {"<path d=\"M7 -6V6M3 -6h8M3 6h8\" stroke=\"#3a6ea5\" fill=\"none\"/>",
       "lowest to highest peak"},
      {"<path d=\"M7 0h0\" stroke=\"#333\" stroke-opacity=\"0.55\" stroke-width=\"5\" "
       "stroke-linecap=\"round\"/>",
       "a file's peak"},
      {"<path d=\"M7 -5l4 5-4 5-4-5z\" fill=\"#d62728\"/>", "mean"},
      {"<rect y=\"-6\" width=\"14\" height=\"12\" fill=\"#fdf1d0\"/>", "critical group (\u2605)"},
      {"<circle cx=\"7\" r=\"6\" fill=\"none\" stroke-width=\"2\" stroke=\"#e8590c\"/>",
       "its file nearest above the mean"},
      {"<rect x=\"2\" y=\"-5\" width=\"10\" height=\"10\" fill=\"none\" stroke-width=\"2\" "
       "stroke=\"#7048e8\"/>",
       "its file nearest above the median"},
  };
  out += "<g font-size=\"11\" fill=\"#555\">";
  double x = 20;
  // Entries run left to right from x 20. Each one advances by its glyph, an estimated text width
  // and a gap: "mean" adds 19 + 24 + 18 = 61.
  for (const Entry& e : kEntries) {
    out += "<g transform=\"translate(";
    appendCoordinate(out, x);
    out.push_back(' ');
    appendCoordinate(out, top);
    out += ")\">";
    out += e.glyph;
    out += "<text x=\"19\" y=\"4\">";
    out += e.text;
    out += "</text></g>";
    // About 6 units a character at this size, and a gap.
    x += 19 + 6.0 * static_cast<double>(characterCount(e.text)) + 18;
  }
  out += "</g>";
}

}  // namespace

void appendXmlText(std::string& out, std::string_view text, size_t maxChars) {
  // When maxChars is set and the text is longer, maxChars - 1 characters are kept and an ellipsis
  // is added, for maxChars characters in all. For example, "Station" with maxChars 5 gives
  // "Stat…". A maxChars of 0 means no limit.
  size_t keep = kNone;
  if (maxChars > 0 && characterCount(text) > maxChars) keep = maxChars - 1;
  size_t at = 0;
  for (size_t n = 0; at < text.size() && n < keep; ++n)
    appendCodePoint(out, nextCharacter(text, at));
  // The ellipsis is added only when the loop stopped before the end of the text.
  if (at < text.size()) out += "\u2026";
}

void appendDecimal(std::string& out, double value, int decimals) {
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // If the conversion fails, "?" is written in place of the number.
  if (end.ec != std::errc()) {
    out += "?";
    return;
  }
  // A value that rounds to zero is shown without its sign.
  const char* p = buf;
  // For example, -0.0004 at 3 decimals converts to "-0.000" and is written "0.000".
  if (*p == '-' && std::all_of(buf + 1, end.ptr, [](char c) { return c == '0' || c == '.'; })) ++p;
  out.append(p, static_cast<size_t>(end.ptr - p));
}

AxisScale niceScale(double low, double high, int ticks, bool roundEnds) {
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (high < low) std::swap(low, high);
  if (high == low) {
    const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
    if (low != 0) low -= pad;
    high += pad;
  }
  AxisScale s;
  const double raw = (high - low) / std::max(ticks, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double ratio = raw / magnitude;
  // For example, [0, 1234] over 6 ticks gives raw 205.7, magnitude 100 and ratio 2.06, so the step
  // is 500 and rounded ends give [0, 1500].
  s.step = (ratio <= 1 ? 1 : ratio <= 2 ? 2 : ratio <= 5 ? 5 : 10) * magnitude;
  if (roundEnds) {
    low = std::floor(low / s.step + 1e-9) * s.step;
    high = std::ceil(high / s.step - 1e-9) * s.step;
  }
  s.low = low;
  s.high = high;
  s.decimals = s.step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(s.step) - 1e-9));
  return s;
}

PlotSeries thinSeries(std::string_view name, std::span<const float> times, size_t firstRow,
                      std::span<const float> values, size_t limit) {
  PlotSeries p;
  p.name = name;
  // A row is usable only if it has both a time and a value. If firstRow is past the end of times,
  // there are none; otherwise the count is the shorter of values and the times left after
  // firstRow.
  const size_t n = firstRow >= times.size() ? 0 : std::min(values.size(), times.size() - firstRow);
  const auto present = [&](size_t i) {
    return std::isfinite(values[i]) && std::isfinite(times[firstRow + i]);
  };
  bool gaps = false;
  size_t peakAt = kNone;
  // The first pass notes whether any row is missing and finds the first highest finite value. That
  // value is the peak reported even after thinning.
  for (size_t i = 0; i < n; ++i) {
    if (!present(i))
      gaps = true;
    else if (peakAt == kNone || values[i] > values[peakAt])
      peakAt = i;
  }
  if (peakAt != kNone) {
    p.peak = values[peakAt];
    p.peakTime = times[firstRow + peakAt];
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // keep appends a present row. A missing row adds one NaN gap marker, and only after a real
  // point, so a line never starts with a gap and never holds two markers in a row.
  const auto keep = [&](size_t i) {
    if (present(i)) {
      p.times.push_back(times[firstRow + i]);
      p.values.push_back(values[i]);
    } else if (!p.values.empty() && !std::isnan(p.values.back())) {
      p.times.push_back(nan);
      p.values.push_back(nan);
    }
  };
  // A limit of at least 6 leaves at least two runs even when there are gaps (6 / 3).
  limit = std::max<size_t>(limit, 6);
  // A series that fits is kept whole, with its gaps collapsed as keep does.
  if (n <= limit) {
    for (size_t i = 0; i < n; ++i) keep(i);
    return p;
  }
  // Each run gives at most two points, its low and its high, or three with a gap marker, so the
  // total stays within the limit. For example, limit 600 with gaps makes 200 runs of at most 3
  // points.
  const size_t runs = gaps ? limit / 3 : limit / 2;
  for (size_t r = 0; r < runs; ++r) {
    size_t low = kNone, high = kNone, gap = kNone;
    // Integer division splits the rows evenly: n = 10 and runs = 3 give rows 0 to 2, 3 to 5 and 6
    // to 9.
    for (size_t i = n * r / runs, end = n * (r + 1) / runs; i < end; ++i) {
      if (!present(i)) {
        if (gap == kNone) gap = i;
        continue;
      }
      // Strictly beyond: the first of equal highs is kept, so the series'
      // peak (its first highest value) is always one of the points.
      if (low == kNone || values[i] < values[low]) low = i;
      if (high == kNone || values[i] > values[high]) high = i;
    }
    // Sorting keeps the kept points in time order. kNone sorts last, and an index that is both low
    // and high, as in a one-row run, is kept once.
    size_t kept[3] = {low, high, gap};
    std::sort(kept, kept + 3);
    for (size_t k = 0; k < 3; ++k)
      if (kept[k] != kNone && (k == 0 || kept[k] != kept[k - 1])) keep(kept[k]);
  }
  return p;
}

void appendLineChart(std::string& out, const LineChart& chart) {
  constexpr double kTop = 14, kPlotHeight = 340, kRowHeight = 20;
  constexpr int kColumns = 3;
  const double plotBottom = kTop + kPlotHeight;
  // The legend holds three series per row, so 7 series need 3 rows, and the drawing grows 20 units
  // per row.
  const size_t rows = (chart.series.size() + kColumns - 1) / kColumns;
  const double legendTop = plotBottom + 62;
  const double height = legendTop + static_cast<double>(rows) * kRowHeight + 4;

  // The time range comes from drawn points only. The value range starts at 0 so the axis takes in
  // zero, and its top is the highest peak, which thinning keeps among the points.
  double tLow = INFINITY, tHigh = -INFINITY, vLow = 0, vHigh = -INFINITY;
  for (const PlotSeries& s : chart.series) {
    for (size_t i = 0; i < s.times.size(); ++i) {
      if (std::isnan(s.values[i])) continue;
      tLow = std::min<double>(tLow, s.times[i]);
      tHigh = std::max<double>(tHigh, s.times[i]);
      vLow = std::min<double>(vLow, s.values[i]);
    }
    if (!std::isnan(s.peak)) vHigh = std::max(vHigh, s.peak);
  }
  // If no points exist, time becomes [0, 1]. If there is no peak, the values get a one-unit span
  // above vLow. A single time also gets a one-unit span.
  if (tLow > tHigh) tLow = 0, tHigh = 1;
  if (vLow > vHigh) vHigh = vLow + 1;
  if (tLow == tHigh) tHigh = tLow + 1;
  // Value ends are rounded out to whole steps. Time keeps the data's own ends, so the lines reach
  // the frame, and time ticks fall on whole steps inside it.
  const AxisScale vScale = niceScale(vLow, vHigh, 6, true);
  const AxisScale tScale = niceScale(tLow, tHigh, 10, false);
  const auto x = [&](double t) { return kLeft + (t - tLow) / (tHigh - tLow) * kPlotWidth; };
  const auto y = [&](double v) {
    return plotBottom - (v - vScale.low) / (vScale.high - vScale.low) * kPlotHeight;
  };

  const std::string timeTitle = "Time (" + chart.timeUnit + ")";
  openSvg(out, height, "Hydrographs");
  appendValueAxis(out, vScale, kTop, kPlotHeight, chart.valueLabel);
  // Time ticks at whole steps inside the span.
  out += "<path fill=\"none\" stroke=\"#e3e3e3\" d=\"";
  // Tick labels are gathered separately and appended after the grid path is closed, because they
  // cannot go inside its d attribute.
  std::string labels;
  const double first = std::ceil(tLow / tScale.step - 1e-9) * tScale.step;
  // Caps the loop at 100 ticks; with about 10 intervals from niceScale it ends long before.
  for (int i = 0; i < 100; ++i) {
    const double t = first + i * tScale.step;
    if (t > tHigh + tScale.step * 1e-9) break;
    out += "M";
    appendCoordinate(out, x(t));
    out.push_back(' ');
    appendCoordinate(out, kTop);
    out += "V";
    appendCoordinate(out, plotBottom + 5);
    std::string label;
    appendDecimal(label, std::abs(t) < tScale.step * 1e-9 ? 0.0 : t, tScale.decimals);
    appendText(labels, x(t), plotBottom + 19, label, "middle");
  }
  out += "\"/>";
  out += labels;
  appendFrame(out, kTop, kPlotHeight);
  appendText(out, kLeft + kPlotWidth / 2, plotBottom + 40, timeTitle, "middle",
             " font-weight=\"600\"");

  // Peak times are written with 4 decimals in hours and 2 in other units.
  const int decimals = chart.timeUnit == "hr" ? 4 : 2;
  for (size_t n = 0; n < chart.series.size(); ++n) {
    const PlotSeries& s = chart.series[n];
    // Colours repeat after twelve series.
    const char* colour = kPalette[n % std::size(kPalette)];
    std::string peakText = s.name;
    if (std::isnan(s.peak)) {
      peakText += ": no values";
    } else {
      peakText += ": peak ";
      appendDecimal(peakText, s.peak, 3);
      peakText += " at ";
      appendDecimal(peakText, s.peakTime, decimals);
      peakText += " " + chart.timeUnit;
    }
    // Each series is one group whose <title> gives its peak as a tooltip.
    out += "<g><title>";
    appendXmlText(out, peakText);
    out += "</title><path fill=\"none\" stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke=\"";
    out += colour;
    out += "\" d=\"";
    // Whole units, each point relative to the last, and runs of moves in one
    // direction joined: small, and exact at the size drawn.
    bool moved = false;
    // Coordinates are rounded to whole units. After a piece's first point, only the change from
    // the last point is written, using the relative 'l' command.
    long lastX = 0, lastY = 0, runX = 0, runY = 0;
    const auto endRun = [&] {
      if (runX == 0 && runY == 0) return;
      appendPathNumber(out, runX);
      appendPathNumber(out, runY);
      runX = runY = 0;
    };
    for (size_t i = 0; i < s.times.size(); ++i) {
      // A NaN gap marker ends the current piece, so the next present point starts a new move and
      // the line breaks there.
      if (std::isnan(s.values[i])) {
        endRun();
        moved = false;
        continue;
      }
      const long px = std::lround(x(s.times[i])), py = std::lround(y(s.values[i]));
      if (!moved) {
        out += "M";
        appendPathNumber(out, px);
        appendPathNumber(out, py);
        out += "l";
        moved = true;
      } else if (px != lastX || py != lastY) {
        const long dx = px - lastX, dy = py - lastY;
        // Steps in the same direction and with the same signs merge. For example, (2,1) then (4,2)
        // become (6,3). (2,1) then (-2,-1) pass the slope test but not the sign tests, so the run
        // is ended first.
        const bool sameWay = dx * runY == dy * runX && (dx > 0) == (runX > 0) &&
                             (dx < 0) == (runX < 0) && (dy > 0) == (runY > 0) &&
                             (dy < 0) == (runY < 0);
        if (!sameWay) endRun();
        runX += dx, runY += dy;
      }
      lastX = px, lastY = py;
    }
    endRun();
    out += "\"/>";
    // The peak is marked with a dot at its exact position, not a rounded one.
    if (!std::isnan(s.peak)) {
      out += "<circle r=\"4.5\" stroke=\"#fff\" stroke-width=\"1.5\" fill=\"";
      out += colour;
      out.push_back('"');
      appendAttribute(out, "cx", x(s.peakTime));
      appendAttribute(out, "cy", y(s.peak));
      out += "/>";
    }
    out += "</g>";

    // The legend: colour, name, peak.
    const double lx = kLeft + static_cast<double>(n % kColumns) * (kPlotWidth / kColumns);
    const double ly = legendTop + static_cast<double>(n / kColumns) * kRowHeight;
    out += "<g><title>";
    appendXmlText(out, peakText);
    out += "</title><path stroke-width=\"3\" d=\"M";
    appendCoordinate(out, lx);
    out.push_back(' ');
    appendCoordinate(out, ly - 4);
    out += "h22\" stroke=\"";
    out += colour;
    out += "\"/>";
    std::string entry;
    // Legend names are cut to 28 characters; the tooltip keeps the full name.
    appendXmlText(entry, s.name, 28);
    out += "<text";
    appendAttribute(out, "x", lx + 28);
    appendAttribute(out, "y", ly);
    out += ">" + entry;
    if (!std::isnan(s.peak)) {
      out += "<tspan fill=\"#666\"> \u2014 ";
      appendDecimal(out, s.peak, 3);
      out += " at ";
      appendDecimal(out, s.peakTime, decimals);
      out += " ";
      appendXmlText(out, chart.timeUnit);
      out += "</tspan>";
    }
    out += "</text></g>";
  }
  out += "</svg>\n";
}

// Interpolates linearly between the two nearest ranks. p 0.25 over {1,2,3,4,5} gives rank 1, so 2;
// over {10,20} it gives rank 0.25, so 12.5. An empty span gives kNoValue, and p 1 gives the last
// value.
double quantileOfSorted(std::span<const double> sorted, double p) {
  if (sorted.empty()) return kNoValue;
  const double rank = p * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(rank));
  if (below + 1 >= sorted.size()) return sorted.back();
  const double part = rank - static_cast<double>(below);
  return sorted[below] + part * (sorted[below + 1] - sorted[below]);
}

std::vector<std::string> distinctParts(const std::vector<std::string>& labels,
                                       std::string& common) {
  common.clear();
  // With fewer than two labels there is nothing to compare, and no common part.
  if (labels.size() < 2) return labels;
  // A cut falls after (before) an ASCII character that is no letter or digit,
  // so that no word or number is split, nor a UTF-8 sequence.
  const auto breaks = [](char c) {
    return static_cast<unsigned char>(c) < 0x80 && !std::isalnum(static_cast<unsigned char>(c));
  };
  size_t shortest = labels[0].size();
  for (const std::string& l : labels) shortest = std::min(shortest, l.size());
  const std::string& first = labels[0];
  size_t prefix = 0;
  // Finds the longest prefix that all labels share, up to the length of the shortest one.
  while (prefix < shortest && std::all_of(labels.begin(), labels.end(), [&](const std::string& l) {
           return l[prefix] == first[prefix];
         }))
    ++prefix;
  // Every label keeps at least one character.
  prefix = std::min(prefix, shortest - std::min<size_t>(shortest, 1));
  while (prefix > 0 && !breaks(first[prefix - 1])) --prefix;
  size_t suffix = 0;
  const auto endOf = [](const std::string& l, size_t k) { return l[l.size() - 1 - k]; };
  // The suffix is sought only in what the prefix leaves, and always leaves at least one character
  // between the two.
  while (prefix + suffix + 1 < shortest &&
         std::all_of(labels.begin(), labels.end(), [&](const std::string& l) {
           return endOf(l, suffix) == endOf(first, suffix);
         }))
    ++suffix;
  while (suffix > 0 && !breaks(first[first.size() - suffix])) --suffix;
  if (prefix == 0 && suffix == 0) return labels;
  // For example, "Run_…" for the labels above.
  common = first.substr(0, prefix) + "\u2026" + first.substr(first.size() - suffix);
  std::vector<std::string> parts;
  for (const std::string& l : labels) parts.push_back(l.substr(prefix, l.size() - prefix - suffix));
  return parts;
}

void appendBoxPlot(std::string& out, std::string_view location,
                   const std::vector<BoxPlotGroup>& groups) {
  constexpr double kTop = 74, kPlotHeight = 250;
  const double plotBottom = kTop + kPlotHeight;
  // Each group gets an equal slot across the plot, and each box is half a slot wide, kept between
  // 4 and 70 units.
  const double slot = kPlotWidth / static_cast<double>(std::max<size_t>(groups.size(), 1));
  const double box = std::clamp(slot * 0.5, 4.0, 70.0);
  // The groups are named on the axis by what tells them apart; labels that
  // do not fit across their slot stand upright.
  std::vector<std::string> labels;
  for (const BoxPlotGroup& g : groups) labels.push_back(g.label);
  std::string common;
  labels = distinctParts(labels, common);
  constexpr size_t kLabelChars = 30;
  size_t longest = 0;
  for (size_t g = 0; g < labels.size(); ++g) {
    const bool critical = groups[g].criticalMean || groups[g].criticalMedian;
    // A critical group's label also counts its star and space, and the width is capped at the 30
    // characters labels are cut to.
    longest =
        std::max(longest, std::min(characterCount(labels[g]) + (critical ? 2 : 0), kLabelChars));
  }
  // At about 7 units a character, 10 groups give a slot of 109.6 units, which holds labels of up
  // to 14 characters across. Longer labels are set upright, and the plot grows to fit them.
  const bool upright = static_cast<double>(longest) * 7 > slot - 6;
  const double labelHeight = upright ? static_cast<double>(longest) * 7 + 12 : 22;
  // Extra room below is kept for the shared-part caption only when distinctParts found one.
  const double height = plotBottom + labelHeight + (common.empty() ? 8 : 28);

  // The axis spans the peaks only, not down to zero: the spread is the point.
  double vLow = INFINITY, vHigh = -INFINITY;
  for (const BoxPlotGroup& g : groups) {
    // Groups with no files leave the range alone.
    if (g.statistics.fileCount == 0) continue;
    vLow = std::min(vLow, g.statistics.minimum);
    vHigh = std::max(vHigh, g.statistics.maximum);
  }
  if (!std::isfinite(vLow)) vLow = 0;
  // The negated test also catches a NaN maximum.
  if (!(vHigh >= vLow) || !std::isfinite(vHigh)) vHigh = vLow + 1;
  const AxisScale scale = niceScale(vLow, vHigh, 5, true);
  const auto y = [&](double v) {
    return plotBottom - (v - scale.low) / (scale.high - scale.low) * kPlotHeight;
  };

  openSvg(out, height, location);
  // The heading: the location and its critical groups.
  appendText(out, kLeft - 60, 20, location, "", " font-size=\"15\" font-weight=\"700\"", 60);
  std::string critical;
  // All highest-mean notes are written before any highest-median note, whatever the group order.
  for (size_t g = 0; g < groups.size(); ++g) {
    const EnsembleStatistics& s = groups[g].statistics;
    if (groups[g].criticalMean) {
      critical += "Highest mean ";
      appendDecimal(critical, s.mean, 3);
      critical += ": " + groups[g].label + ", file nearest above " + groups[g].aboveMeanFile + " (";
      appendDecimal(critical, s.aboveMeanPeak, 3);
      critical += ").   ";
    }
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    const EnsembleStatistics& s = groups[g].statistics;
    if (groups[g].criticalMedian) {
      critical += "Highest median ";
      appendDecimal(critical, s.median, 3);
      critical +=
          ": " + groups[g].label + ", file nearest above " + groups[g].aboveMedianFile + " (";
      appendDecimal(critical, s.aboveMedianPeak, 3);
      critical += ").";
    }
  }
  if (critical.empty()) critical = "No group gives a peak here.";
  // The note line is cut to 190 characters.
  appendText(out, kLeft - 60, 40, critical, "", " fill=\"#444\"", 190);
  appendBoxKey(out, 58);
  // Critical slots are shaded behind the grid.
  for (size_t g = 0; g < groups.size(); ++g) {
    if (!groups[g].criticalMean && !groups[g].criticalMedian) continue;
    out += "<rect fill=\"#fdf1d0\"";
    // Each shaded rect covers its group's whole slot.
    appendAttribute(out, "x", kLeft + static_cast<double>(g) * slot);
    appendAttribute(out, "y", kTop);
    appendAttribute(out, "width", slot);
    appendAttribute(out, "height", kPlotHeight);
    out += "/>";
  }
  appendValueAxis(out, scale, kTop, kPlotHeight, "Peak Q");
  appendFrame(out, kTop, kPlotHeight);

  // Each kind of mark of all groups goes in one path; a clear slot on top
  // of each group carries its figures as a tooltip.
  std::string whiskers, boxes, medians, means, dots, marks, slots;
  const auto moveTo = [](std::string& path, double x, double y) {
    path += "M";
    appendCoordinate(path, x);
    path.push_back(' ');
    appendCoordinate(path, y);
  };
  const auto lineBy = [](std::string& path, char direction, double length) {
    path.push_back(direction);
    appendCoordinate(path, length);
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    const BoxPlotGroup& group = groups[g];
    const EnsembleStatistics& s = group.statistics;
    const double cx = kLeft + (static_cast<double>(g) + 0.5) * slot;
    if (s.fileCount == 0) {
      appendText(marks, cx, kTop + kPlotHeight / 2, "no peaks", "middle", " fill=\"#999\"");
    } else {
      // Each whisker is a vertical line from the maximum to the minimum, with caps half a box wide
      // at both ends.
      moveTo(whiskers, cx, y(s.maximum));
      whiskers += "V";
      appendCoordinate(whiskers, y(s.minimum));
      for (double v : {s.minimum, s.maximum}) {
        moveTo(whiskers, cx - box / 4, y(v));
        lineBy(whiskers, 'h', box / 2);
      }
      moveTo(boxes, cx - box / 2, y(group.upperQuartile));
      lineBy(boxes, 'h', box);
      boxes += "V";
      // The box is at least 0.8 units tall, so equal quartiles still show as a line.
      appendCoordinate(boxes, std::max(y(group.lowerQuartile), y(group.upperQuartile) + 0.8));
      lineBy(boxes, 'h', -box);
      boxes += "z";
      moveTo(medians, cx - box / 2, y(s.median));
      lineBy(medians, 'h', box);
      // The mean diamond starts 5 units above the mean and is 10 tall and 8 wide.
      moveTo(means, cx, y(s.mean) - 5);
      means += "l4 5-4 5-4-5z";
    }
    // The files' peaks, spread across the box in group order.
    const auto fileX = [&](int file) {
      // Dots spread across 80% of the box by the file's place in the group. With a box of 40 and 4
      // files, file 1 sits at cx - 16 + 32 × 1.5 / 4 = cx - 4.
      if (group.dots.empty() || group.fileCount <= 1) return cx;
      return cx - box * 0.4 + box * 0.8 * (file + 0.5) / group.fileCount;
    };
    for (const FilePeak& d : group.dots) {
      moveTo(dots, fileX(d.file), y(d.peak));
      // A zero-length step with a round cap draws a dot.
      dots += "h0";
    }
    // The mark is drawn only when aboveMeanFile is not negative.
    if (group.criticalMean && s.aboveMeanFile >= 0) {
      marks += "<circle r=\"9\" fill=\"none\" stroke-width=\"2.2\" stroke=\"";
      marks += kMeanMark;
      marks.push_back('"');
      appendAttribute(marks, "cx", fileX(s.aboveMeanFile));
      appendAttribute(marks, "cy", y(s.aboveMeanPeak));
      marks += "/>";
    }
    if (group.criticalMedian && s.aboveMedianFile >= 0) {
      marks += "<rect width=\"12\" height=\"12\" fill=\"none\" stroke-width=\"2\" stroke=\"";
      marks += kMedianMark;
      marks.push_back('"');
      appendAttribute(marks, "x", fileX(s.aboveMedianFile) - 6);
      appendAttribute(marks, "y", y(s.aboveMedianPeak) - 6);
      marks += "/>";
    }

    // The tooltip gives the file count, the NaN count when there are any, and the six figures when
    // the group has files.
    std::string tip = group.label + ": ";
    tip += std::to_string(s.fileCount) + (s.fileCount == 1 ? " file" : " files");
    if (s.nanCount > 0) tip += ", " + std::to_string(s.nanCount) + " NaN";
    if (s.fileCount > 0) {
      const std::pair<const char*, double> parts[] = {
          {"max", s.maximum},   {"upper quartile", group.upperQuartile}, {"mean", s.mean},
          {"median", s.median}, {"lower quartile", group.lowerQuartile}, {"min", s.minimum}};
      for (const auto& [name, value] : parts) {
        tip += "; ";
        tip += name;
        tip.push_back(' ');
        appendDecimal(tip, value, 3);
      }
    }
    // Slots go out after the marks, so each transparent rect lies on top and its tooltip shows
    // anywhere over the group.
    slots += "<g><rect fill=\"transparent\"";
    appendAttribute(slots, "x", cx - slot / 2);
    appendAttribute(slots, "y", kTop);
    appendAttribute(slots, "width", slot);
    appendAttribute(slots, "height", kPlotHeight);
    slots += "><title>";
    appendXmlText(slots, tip);
    slots += "</title></rect>";
    // The group's name under its slot.
    const bool critical = group.criticalMean || group.criticalMedian;
    const char* weight = critical ? " font-weight=\"700\"" : "";
    const std::string label = (critical ? "\u2605 " : "") + labels[g];
    if (upright) {
      // The label is turned about its own anchor, so it reads upward and ends just below the plot.
      std::string turn = std::string(weight) + " transform=\"rotate(-90 ";
      appendCoordinate(turn, cx + 4);
      turn.push_back(' ');
      appendCoordinate(turn, plotBottom + 8);
      turn += ")\"";
      appendText(slots, cx + 4, plotBottom + 8, label, "end", turn.c_str(), kLabelChars);
    } else {
      appendText(slots, cx, plotBottom + 18, label, "middle", weight, kLabelChars);
    }
    slots += "</g>";
  }
  // Kinds of mark that nothing produced write no element.
  const auto appendPath = [&](const char* style, const std::string& path) {
    if (path.empty()) return;
    out += "<path ";
    out += style;
    out += " d=\"";
    out += path;
    out += "\"/>";
  };
  // Later paths draw over earlier ones, so means and dots stay visible on top of the boxes.
  appendPath("fill=\"none\" stroke=\"#3a6ea5\" stroke-width=\"1.2\"", whiskers);
  appendPath("fill=\"#cfe0f3\" stroke=\"#3a6ea5\"", boxes);
  appendPath("stroke=\"#1d3f66\" stroke-width=\"2.5\"", medians);
  appendPath("fill=\"#d62728\"", means);
  appendPath("stroke=\"#333\" stroke-opacity=\"0.55\" stroke-width=\"5\" stroke-linecap=\"round\"",
             dots);
  out += marks;
  out += slots;
  if (!common.empty())
    appendText(out, kLeft + kPlotWidth / 2, plotBottom + labelHeight + 14, "Groups " + common,
               "middle", " font-weight=\"600\"");
  out += "</svg>\n";
}

}  // namespace quorvet
