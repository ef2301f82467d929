#include "writers/box_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "support/number_text.h"
#include "support/utf8.h"
#include "support/xml_text.h"
#include "writers/plot_axes.h"
#include "writers/svg_builder.h"

namespace quorvet {

namespace {

// Top to bottom: the heading, the key, the plot, the groups' labels.
constexpr double kTop = 74, kPlotHeight = 250, kPlotBottom = kTop + kPlotHeight;
constexpr size_t kLabelChars = 30;
constexpr const char* kMeanMark = "#e8590c";
constexpr const char* kMedianMark = "#7048e8";
// The slot of the group with the highest mean is shaded in the colour of
// the mean's marks, that with the highest median in the median's; a group
// that is both has a half of each.
constexpr const char* kMeanShade = "#fde3cf";
constexpr const char* kMedianShade = "#e9e2fb";

// Across, a slot for each group with its box in the middle; down, the peaks.
struct BoxLayout {
  double slot = 0, box = 0;
  AxisScale scale;

  double centre(size_t group) const {
    return kPlotLeft + (static_cast<double>(group) + 0.5) * slot;
  }
  double y(double v) const {
    return kPlotBottom - (v - scale.low) / (scale.high - scale.low) * kPlotHeight;
  }
};

// The axis spans the peaks only, not down to zero: the spread is the point.
AxisScale peakScale(const std::vector<BoxPlotGroup>& groups) {
  double low = INFINITY, high = -INFINITY;
  for (const BoxPlotGroup& g : groups) {
    if (g.statistics.fileCount == 0) continue;
    low = std::min(low, g.statistics.minimum);
    high = std::max(high, g.statistics.maximum);
  }
  if (!std::isfinite(low)) low = 0;
  if (!(high >= low) || !std::isfinite(high)) high = low + 1;
  return niceScale(low, high, 5, true);
}

BoxLayout boxLayout(const std::vector<BoxPlotGroup>& groups) {
  BoxLayout layout;
  layout.slot = kPlotWidth / static_cast<double>(std::max<size_t>(groups.size(), 1));
  layout.box = std::clamp(layout.slot * 0.5, 4.0, 70.0);
  layout.scale = peakScale(groups);
  return layout;
}

bool isCritical(const BoxPlotGroup& group) { return group.criticalMean || group.criticalMedian; }

// Before a group's label: a circle for the highest mean, a square for the
// highest median, the shapes that ring their files.
std::string criticalSigns(const BoxPlotGroup& group) {
  std::string signs;
  if (group.criticalMean) signs += kCriticalMeanSign;
  if (group.criticalMedian) signs += kCriticalMedianSign;
  return signs.empty() ? signs : signs + " ";
}

// The groups are named on the axis by what tells them apart; labels that do
// not fit across their slot stand upright.
struct GroupLabels {
  std::vector<std::string> parts;
  std::string common;  // what all labels share, or ""
  bool upright = false;
  double height = 22;  // room below the plot
};

GroupLabels groupLabels(const std::vector<BoxPlotGroup>& groups, double slot) {
  GroupLabels labels;
  for (const BoxPlotGroup& g : groups) labels.parts.push_back(g.label);
  labels.parts = distinctParts(labels.parts, labels.common);
  size_t longest = 0;
  for (size_t g = 0; g < labels.parts.size(); ++g) {
    const size_t marked = characterCount(criticalSigns(groups[g]) + labels.parts[g]);
    longest = std::max(longest, std::min(marked, kLabelChars));
  }
  labels.upright = static_cast<double>(longest) * 7 > slot - 6;
  if (labels.upright) labels.height = static_cast<double>(longest) * 7 + 12;
  return labels;
}

// The heading's second line: the critical groups and their files.
std::string criticalLine(const std::vector<BoxPlotGroup>& groups) {
  std::string line;
  auto appendCritical = [&line](const char* which, double value, const BoxPlotGroup& g,
                                const std::string& file, double filePeak, const char* end) {
    line += which;
    appendDecimal(line, value, 3);
    line += ": " + g.label + ", file nearest above " + file + " (";
    appendDecimal(line, filePeak, 3);
    line += end;
  };
  for (const BoxPlotGroup& g : groups)
    if (g.criticalMean)
      appendCritical("Highest mean ", g.statistics.mean, g, g.aboveMeanFile,
                     g.statistics.aboveMeanPeak, ").   ");
  for (const BoxPlotGroup& g : groups)
    if (g.criticalMedian)
      appendCritical("Highest median ", g.statistics.median, g, g.aboveMedianFile,
                     g.statistics.aboveMedianPeak, ").");
  return line.empty() ? "No group gives a peak here." : line;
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
      {"<rect y=\"-6\" width=\"14\" height=\"12\" fill=\"#fde3cf\"/>"
       "<circle cx=\"7\" r=\"4.5\" fill=\"none\" stroke-width=\"2\" stroke=\"#e8590c\"/>",
       "highest mean (\u25cf), its file nearest above the mean"},
      {"<rect y=\"-6\" width=\"14\" height=\"12\" fill=\"#e9e2fb\"/>"
       "<rect x=\"3\" y=\"-4\" width=\"8\" height=\"8\" fill=\"none\" stroke-width=\"2\" "
       "stroke=\"#7048e8\"/>",
       "highest median (\u25a0), its file nearest above the median"},
  };
  out += "<g font-size=\"11\" fill=\"#555\">";
  double x = 20;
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

// The location, the critical groups and the key, above the plot.
void appendHeading(std::string& out, std::string_view location,
                   const std::vector<BoxPlotGroup>& groups) {
  appendText(out, kPlotLeft - 60, 20, location, "", " font-size=\"15\" font-weight=\"700\"", 60);
  appendText(out, kPlotLeft - 60, 40, criticalLine(groups), "", " fill=\"#444\"", 190);
  appendBoxKey(out, 58);
}

// Critical slots are shaded behind the grid.
void appendShading(std::string& out, const std::vector<BoxPlotGroup>& groups, double slot) {
  const auto shade = [&](const char* colour, double x, double width) {
    out += "<rect fill=\"";
    out += colour;
    out.push_back('"');
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", kTop);
    appendAttribute(out, "width", width);
    appendAttribute(out, "height", kPlotHeight);
    out += "/>";
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    const double x = kPlotLeft + static_cast<double>(g) * slot;
    const BoxPlotGroup& group = groups[g];
    if (group.criticalMean && group.criticalMedian) {
      shade(kMeanShade, x, slot / 2);
      shade(kMedianShade, x + slot / 2, slot / 2);
    } else if (isCritical(group)) {
      shade(group.criticalMean ? kMeanShade : kMedianShade, x, slot);
    }
  }
}

// Each kind of mark of all groups goes in one path; a clear slot on top of
// each group carries its figures as a tooltip.
struct BoxMarks {
  std::string whiskers, boxes, medians, means, dots, marks, slots;
};

// Lowest to highest peak, the quartiles, the median and the mean.
void drawSpread(BoxMarks& m, const EnsembleStatistics& s, double cx, const BoxLayout& l) {
  if (s.fileCount == 0) {
    appendText(m.marks, cx, kTop + kPlotHeight / 2, "no peaks", "middle", " fill=\"#999\"");
    return;
  }
  appendMoveTo(m.whiskers, cx, l.y(s.maximum));
  appendPathStep(m.whiskers, 'V', l.y(s.minimum));
  for (double v : {s.minimum, s.maximum}) {
    appendMoveTo(m.whiskers, cx - l.box / 4, l.y(v));
    appendPathStep(m.whiskers, 'h', l.box / 2);
  }
  appendMoveTo(m.boxes, cx - l.box / 2, l.y(s.upperQuartile));
  appendPathStep(m.boxes, 'h', l.box);
  appendPathStep(m.boxes, 'V', std::max(l.y(s.lowerQuartile), l.y(s.upperQuartile) + 0.8));
  appendPathStep(m.boxes, 'h', -l.box);
  m.boxes += "z";
  appendMoveTo(m.medians, cx - l.box / 2, l.y(s.median));
  appendPathStep(m.medians, 'h', l.box);
  appendMoveTo(m.means, cx, l.y(s.mean) - 5);
  m.means += "l4 5-4 5-4-5z";
}

// The files' peaks, spread across the box in group order, and the critical
// group's representative files ringed.
void drawFiles(BoxMarks& m, const BoxPlotGroup& group, double cx, const BoxLayout& l) {
  const auto fileX = [&](int file) {
    if (group.dots.empty() || group.fileCount <= 1) return cx;
    return cx - l.box * 0.4 + l.box * 0.8 * (file + 0.5) / group.fileCount;
  };
  for (const FilePeak& d : group.dots) {
    appendMoveTo(m.dots, fileX(d.file), l.y(d.peak));
    m.dots += "h0";
  }
  const EnsembleStatistics& s = group.statistics;
  if (group.criticalMean && s.aboveMeanFile >= 0) {
    m.marks += "<circle r=\"9\" fill=\"none\" stroke-width=\"2.2\" stroke=\"";
    m.marks += kMeanMark;
    m.marks.push_back('"');
    appendAttribute(m.marks, "cx", fileX(s.aboveMeanFile));
    appendAttribute(m.marks, "cy", l.y(s.aboveMeanPeak));
    m.marks += "/>";
  }
  if (group.criticalMedian && s.aboveMedianFile >= 0) {
    m.marks += "<rect width=\"12\" height=\"12\" fill=\"none\" stroke-width=\"2\" stroke=\"";
    m.marks += kMedianMark;
    m.marks.push_back('"');
    appendAttribute(m.marks, "x", fileX(s.aboveMedianFile) - 6);
    appendAttribute(m.marks, "y", l.y(s.aboveMedianPeak) - 6);
    m.marks += "/>";
  }
}

// "Label: 10 files, 1 NaN; max 12.000; ...", the figures a box is drawn from.
std::string groupFigures(const BoxPlotGroup& group) {
  const EnsembleStatistics& s = group.statistics;
  std::string tip = group.label + ": ";
  tip += std::to_string(s.fileCount) + (s.fileCount == 1 ? " file" : " files");
  if (s.nanCount > 0) tip += ", " + std::to_string(s.nanCount) + " NaN";
  if (s.fileCount == 0) return tip;
  const std::pair<const char*, double> parts[] = {
      {"max", s.maximum},   {"upper quartile", s.upperQuartile}, {"mean", s.mean},
      {"median", s.median}, {"lower quartile", s.lowerQuartile}, {"min", s.minimum}};
  for (const auto& [name, value] : parts) {
    tip += "; ";
    tip += name;
    tip.push_back(' ');
    appendDecimal(tip, value, 3);
  }
  return tip;
}

// The group's slot with its figures as a tooltip, and its name under it.
void drawSlot(std::string& slots, const BoxPlotGroup& group, std::string_view part,
              const GroupLabels& labels, double cx, double slot) {
  slots += "<g><rect fill=\"transparent\"";
  appendAttribute(slots, "x", cx - slot / 2);
  appendAttribute(slots, "y", kTop);
  appendAttribute(slots, "width", slot);
  appendAttribute(slots, "height", kPlotHeight);
  slots += "><title>";
  appendXmlText(slots, groupFigures(group));
  slots += "</title></rect>";
  const bool critical = isCritical(group);
  const char* weight = critical ? " font-weight=\"700\"" : "";
  const std::string label = criticalSigns(group) + std::string(part);
  if (labels.upright) {
    std::string turn = std::string(weight) + " transform=\"rotate(-90 ";
    appendCoordinate(turn, cx + 4);
    turn.push_back(' ');
    appendCoordinate(turn, kPlotBottom + 8);
    turn += ")\"";
    appendText(slots, cx + 4, kPlotBottom + 8, label, "end", turn.c_str(), kLabelChars);
  } else {
    appendText(slots, cx, kPlotBottom + 18, label, "middle", weight, kLabelChars);
  }
  slots += "</g>";
}

void appendPath(std::string& out, const char* style, const std::string& path) {
  if (path.empty()) return;
  out += "<path ";
  out += style;
  out += " d=\"";
  out += path;
  out += "\"/>";
}

void appendMarks(std::string& out, const BoxMarks& m) {
  appendPath(out, "fill=\"none\" stroke=\"#3a6ea5\" stroke-width=\"1.2\"", m.whiskers);
  appendPath(out, "fill=\"#cfe0f3\" stroke=\"#3a6ea5\"", m.boxes);
  appendPath(out, "stroke=\"#1d3f66\" stroke-width=\"2.5\"", m.medians);
  appendPath(out, "fill=\"#d62728\"", m.means);
  appendPath(out,
             "stroke=\"#333\" stroke-opacity=\"0.55\" stroke-width=\"5\" stroke-linecap=\"round\"",
             m.dots);
  out += m.marks;
  out += m.slots;
}

}  // namespace

std::vector<std::string> distinctParts(const std::vector<std::string>& labels,
                                       std::string& common) {
  common.clear();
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
  while (prefix < shortest && std::all_of(labels.begin(), labels.end(), [&](const std::string& l) {
           return l[prefix] == first[prefix];
         }))
    ++prefix;
  // Every label keeps at least one character.
  prefix = std::min(prefix, shortest - std::min<size_t>(shortest, 1));
  while (prefix > 0 && !breaks(first[prefix - 1])) --prefix;
  size_t suffix = 0;
  const auto endOf = [](const std::string& l, size_t k) { return l[l.size() - 1 - k]; };
  while (prefix + suffix + 1 < shortest &&
         std::all_of(labels.begin(), labels.end(), [&](const std::string& l) {
           return endOf(l, suffix) == endOf(first, suffix);
         }))
    ++suffix;
  while (suffix > 0 && !breaks(first[first.size() - suffix])) --suffix;
  if (prefix == 0 && suffix == 0) return labels;
  common = first.substr(0, prefix) + "\u2026" + first.substr(first.size() - suffix);
  std::vector<std::string> parts;
  for (const std::string& l : labels) parts.push_back(l.substr(prefix, l.size() - prefix - suffix));
  return parts;
}

void appendBoxPlot(std::string& out, std::string_view location,
                   const std::vector<BoxPlotGroup>& groups, std::string_view valueTitle) {
  const BoxLayout layout = boxLayout(groups);
  const GroupLabels labels = groupLabels(groups, layout.slot);
  const double height = kPlotBottom + labels.height + (labels.common.empty() ? 8 : 28);
  openSvg(out, height, location);
  appendHeading(out, location, groups);
  appendShading(out, groups, layout.slot);
  appendValueAxis(out, layout.scale, kTop, kPlotHeight, valueTitle);
  appendFrame(out, kTop, kPlotHeight);
  BoxMarks marks;
  for (size_t g = 0; g < groups.size(); ++g) {
    const double cx = layout.centre(g);
    drawSpread(marks, groups[g].statistics, cx, layout);
    drawFiles(marks, groups[g], cx, layout);
    drawSlot(marks.slots, groups[g], labels.parts[g], labels, cx, layout.slot);
  }
  appendMarks(out, marks);
  if (!labels.common.empty())
    appendText(out, kPlotLeft + kPlotWidth / 2, kPlotBottom + labels.height + 14,
               "Groups " + labels.common, "middle", " font-weight=\"600\"");
  closeSvg(out);
}

}  // namespace quorvet
