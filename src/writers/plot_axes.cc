/*
 * Computes round axis scales and draws the plot frame and value axis that the charts share, as SVG
 * text appended to a string. niceScale turns a data range into an AxisScale. tickLabel and
 * appendValueAxis then read that scale's low, high, step and decimals, so a scale should come from
 * niceScale, with high above low and a positive step, before it is drawn. The grid lines, the
 * labels and the frame all place themselves from kPlotLeft and kPlotWidth, so the axis and the
 * frame line up.
 */
#include "writers/plot_axes.h"

#include <algorithm>
#include <cmath>

#include "support/number_text.h"

namespace quorvet {

AxisScale niceScale(double low, double high, int ticks, bool roundEnds) {
  // Non-finite ends fall back to [0, 1]. An empty range is widened: low = high = 50 becomes [45,
  // 55], and 0 becomes [0, 1]. This keeps log10 below from ever seeing zero.
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (high < low) std::swap(low, high);
  if (high == low) {
    const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
    if (low != 0) low -= pad;
    high += pad;
  }
  AxisScale s;
  const double raw = (high - low) / std::max(ticks, 1);
  // Worked example: [0, 37] with 6 ticks gives raw 6.17, magnitude 1 and ratio 6.17, so the step
  // is 10; rounding the ends then gives [0, 40].
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double ratio = raw / magnitude;
  s.step = (ratio <= 1 ? 1 : ratio <= 2 ? 2 : ratio <= 5 ? 5 : 10) * magnitude;
  if (roundEnds) {
    // The 1e-9 nudges stop an end that already lies on a whole step, apart from rounding error,
    // from moving out one more step.
    low = std::floor(low / s.step + 1e-9) * s.step;
    high = std::ceil(high / s.step - 1e-9) * s.step;
  }
  s.low = low;
  s.high = high;
  // Gives enough decimals to show the step: a step of 0.05 gives ceil(1.301) = 2 decimals, and a
  // step of 0.1 gives 1.
  s.decimals = s.step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(s.step) - 1e-9));
  return s;
}

std::string tickLabel(const AxisScale& scale, double v) {
  std::string label;
  appendDecimal(label, std::abs(v) < scale.step * 1e-9 ? 0.0 : v, scale.decimals);
  return label;
}

void appendValueAxis(std::string& out, const AxisScale& scale, double top, double height,
                     std::string_view title) {
  const auto y = [&](double v) {
    // Maps scale.low to the bottom row, top + height, and scale.high to top.
    return top + height - (v - scale.low) / (scale.high - scale.low) * height;
  };
  out += "<path fill=\"none\" stroke=\"#e3e3e3\" d=\"";
  // The line count is rounded because the span is a whole number of steps only up to floating
  // error. For example, [0, 40] with step 10 draws 5 lines, at 0, 10, 20, 30 and 40.
  const int ticks = static_cast<int>(std::llround((scale.high - scale.low) / scale.step));
  for (int i = 0; i <= ticks; ++i) {
    appendMoveTo(out, kPlotLeft, y(scale.low + i * scale.step));
    appendPathStep(out, 'h', kPlotWidth);
  }
  out += "\"/>";
  for (int i = 0; i <= ticks; ++i) {
    const double v = scale.low + i * scale.step;
    appendText(out, kPlotLeft - 6, y(v) + 4, tickLabel(scale, v), "end");
  }
  // The title is turned a quarter turn anticlockwise about its own anchor at x 18, so it reads
  // upward along the axis.
  std::string turn = " transform=\"rotate(-90 18 ";
  appendCoordinate(turn, top + height / 2);
  turn += ")\" font-weight=\"600\"";
  appendText(out, 18, top + height / 2, title, "middle", turn.c_str());
}

void appendFrame(std::string& out, double top, double height) {
  out += "<rect fill=\"none\" stroke=\"#888\"";
  appendAttribute(out, "x", kPlotLeft);
  appendAttribute(out, "y", top);
  appendAttribute(out, "width", kPlotWidth);
  appendAttribute(out, "height", height);
  out += "/>";
}

}  // namespace quorvet
