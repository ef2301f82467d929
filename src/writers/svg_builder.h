// Writing the SVG of the report's plots: the <svg> element of a plot and the
// text elements, attributes and path steps plots are drawn with.
//
// Every plot is one <svg> element kSvgWidth units wide that scales down with
// the page; text is escaped for XML, so the page also parses as XHTML.
// Plots hold no script and load nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvet {

constexpr double kSvgWidth = 1200;

/// Opens the <svg> element of a plot `height` units tall, named `label` for
/// screen readers.
void openSvg(std::string& out, double height, std::string_view label);
inline void closeSvg(std::string& out) { out += "</svg>\n"; }

/// A coordinate in SVG units, to a tenth, without a trailing ".0".
void appendCoordinate(std::string& out, double v);
/// ` name="v"` for a coordinate attribute.
void appendAttribute(std::string& out, const char* name, double v);

/// A <text> element at (x, y): `anchor` is its text-anchor ("" for none),
/// `extra` further attributes written as given, `maxChars` as for
/// appendXmlText.
void appendText(std::string& out, double x, double y, std::string_view text, const char* anchor,
                const char* extra = "", size_t maxChars = 0);

/// Path steps: a move to (x, y), and a command of one number (`h` or `v`
/// with a length, `H` or `V` with the coordinate reached).
void appendMoveTo(std::string& path, double x, double y);
void appendPathStep(std::string& path, char command, double value);

}  // namespace quorvet
