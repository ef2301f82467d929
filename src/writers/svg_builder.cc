/*
 * Appends the SVG markup of plots to a string: the opening <svg> element, and the text, attribute
 * and path pieces that the plot writers combine. Every number goes through appendCoordinate, so it
 * is written to one decimal with a trailing ".0" dropped. All free text goes through
 * appendXmlText. A plot is written by calling openSvg, appending its content, then calling
 * closeSvg.
 */
#include "writers/svg_builder.h"

#include "support/number_text.h"
#include "support/xml_text.h"

namespace quorvet {

namespace {

constexpr const char* kFont = "system-ui, -apple-system, 'Segoe UI', Roboto, Arial, sans-serif";

}  // namespace

void openSvg(std::string& out, double height, std::string_view label) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  appendAttribute(out, "width", kSvgWidth);
  appendAttribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  appendCoordinate(out, kSvgWidth);
  out.push_back(' ');
  appendCoordinate(out, height);
  out += "\" font-family=\"";
  out += kFont;
  out += "\" font-size=\"12\" fill=\"#222\" role=\"img\" aria-label=\"";
  appendXmlText(out, label);
  out += "\">";
}

void appendCoordinate(std::string& out, double v) {
  appendDecimal(out, v, 1);
  // For example, 12.04 is first written as "12.0" and then cut to "12", while 3.46 stays "3.5".
  // Only the digits just appended can end with ".0" here.
  if (out.ends_with(".0")) out.resize(out.size() - 2);
}

void appendAttribute(std::string& out, const char* name, double v) {
  out.push_back(' ');
  out += name;
  out += "=\"";
  appendCoordinate(out, v);
  out.push_back('"');
}

void appendText(std::string& out, double x, double y, std::string_view text, const char* anchor,
                const char* extra, size_t maxChars) {
  out += "<text";
  appendAttribute(out, "x", x);
  appendAttribute(out, "y", y);
  // An empty anchor leaves the attribute off, so the SVG default applies.
  if (*anchor) {
    out += " text-anchor=\"";
    out += anchor;
    out.push_back('"');
  }
  // extra is copied as given, so it must start with a space and hold attributes that are already
  // escaped.
  out += extra;
  out.push_back('>');
  appendXmlText(out, text, maxChars);
  out += "</text>";
}

void appendMoveTo(std::string& path, double x, double y) {
  path += "M";
  appendCoordinate(path, x);
  path.push_back(' ');
  appendCoordinate(path, y);
}

void appendPathStep(std::string& path, char command, double value) {
  path.push_back(command);
  appendCoordinate(path, value);
}

}  // namespace quorvet
