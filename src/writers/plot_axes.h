// The plot area the line charts and the box plots share: where it lies in
// the <svg>, its frame, and value axes with ticks at round steps.
#pragma once

#include <string>
#include <string_view>

#include "writers/svg_builder.h"

namespace quorvet {

constexpr double kPlotLeft = 80;  // room for the value axis' labels and title
constexpr double kPlotRight = 24;
constexpr double kPlotWidth = kSvgWidth - kPlotLeft - kPlotRight;

/// An axis range widened to round ends, with ticks `step` apart.
struct AxisScale {
  double low = 0, high = 1, step = 1;
  int decimals = 0;  // decimals that show the ticks apart
};

/// A scale over [low, high] with about `ticks` intervals of 1, 2 or 5 times a
/// power of ten; `roundEnds` moves the ends out to whole steps.
AxisScale niceScale(double low, double high, int ticks, bool roundEnds);

/// The tick label of `v` on `scale`: a value a rounding error away from zero
/// is shown as zero.
std::string tickLabel(const AxisScale& scale, double v);

/// Horizontal grid lines and labels of a value axis over the plot rows
/// [top, top + height], with `title` turned along it.
void appendValueAxis(std::string& out, const AxisScale& scale, double top, double height,
                     std::string_view title);

/// The outline of the plot area.
void appendFrame(std::string& out, double top, double height);

}  // namespace quorvet
