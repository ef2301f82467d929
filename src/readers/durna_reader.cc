/*
 * Reads DURNA blocks into the series store. read skips lines until isHeader accepts one, and
 * readBlock then takes the block's name and value count from fixed columns. An unselected block
 * has its lines passed over; a selected one gets a new Series, filled first with times in hours
 * and then with values by readFields. Peaks are recorded after each kept block.
 */
#include "readers/durna_reader.h"

#include <string>
#include <vector>

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kFieldWidth = 10;
constexpr size_t kFieldsPerLine = 8;

// Short lines are padded with blanks, so a line of zero or one character is tested without reading
// past its end.
bool isHeader(std::string_view line) {
  const char code[2] = {upperCase(line.size() > 0 ? line[0] : ' '),
                        upperCase(line.size() > 1 ? line[1] : ' ')};
  const std::string_view type(code, 2);
  if (type != "QT" && type != "HT" && type != "HQ" && type != "QH" && type != "RF") return false;
  // A header is rejected when an R, in either case, appears anywhere in columns 3-5.
  for (char c : fieldAt(line, 2, 3))
    if (upperCase(c) == 'R') return false;
  return true;
}

class DurnaReader {
 public:
  DurnaReader(LineReader& in, const ReaderContext& context) : in_(in), context_(context) {}

  void read() {
    std::string_view line;
    for (;;) {
      do {
        if (!in_.next(line)) return;
      } while (!isHeader(line));
      // A header on the file's last line ends the read without an error.
      if (in_.atEnd()) return;  // a header with nothing after it
      readBlock(line);
    }
  }

 private:
  void readBlock(std::string_view header) {
    SeriesStore& store = context_.store;
    const int headerLine = in_.lineNumber();
    const std::string type{upperCase(header[0]), upperCase(header[1])};
    const std::string_view nameField = fieldAt(header, 5, 5);
    std::string name;
    // For type QT, a numeric name field "   12" becomes "QT00012", while a text name "ab" becomes
    // "QTab".
    if (startsLikeNumber(trim(nameField))) {
      int number = 0;
      if (!parseFixedField(nameField, number)) failAtLine(headerLine);
      name = type + zeroPadded(number, 5);
    } else {
      name = type + std::string(trim(nameField));
    }
    int v = 0;
    if (!parseFixedField(fieldAt(header, 10, 5), v)) failAtLine(headerLine);
    // At least one value is required, because front() and back() below need a non-empty column.
    if (v <= 0)
      throw ConversionError("ERROR - Time-series " + name + " of " + context_.fileName +
                            " at line " + intText(headerLine) + " has " + intText(v) +
                            " values: at least 1 is needed.");

    if (!context_.wants(name)) return skipTimesAndValues(static_cast<size_t>(v));
    Series& s = store.append();
    s.name = name;
    context_.console.line("Extracting DURNA data for " + name + " [" + intText(v) + " values]");
    s.valueCount = v;
    s.hourTimes.resize(static_cast<size_t>(v));
    s.values.resize(static_cast<size_t>(v));
    readFields(s.hourTimes);
    readFields(s.values);
    // Times are read in hours and stored in minutes here, so 1.5 h becomes 90.
    s.firstTime = s.hourTimes.front() * 60.0f;
    s.lastTime = s.hourTimes.back() * 60.0f;

    recordPeaks(context_, store.seriesCount());
    context_.console.line("...Finished Extracting Data");
  }

  // Fills `out` from as many lines of eight fields as it needs.
  void readFields(FlowColumn& out) {
    std::string_view line;
    for (size_t i = 0; i < out.size(); ++i) {
      // A new line is read at i = 0, 8, 16 and so on. Because each call restarts at zero, the
      // values begin on a fresh line after the times.
      const size_t k = i % kFieldsPerLine;
      if (k == 0 && !in_.next(line)) failAtLine(in_.lineNumber() + 1);
      if (!parseFixedField(fieldAt(line, k * kFieldWidth, kFieldWidth), out[i]))
        failAtRow(context_, in_.lineNumber(), line);
    }
  }

  // Passes over the lines of the times and values of a block that is not
  // selected, `count` of each.
  void skipTimesAndValues(size_t count) {
    // The times and the values each take ceil(count / 8) lines, so 10 values span 2 + 2 = 4 lines.
    const size_t lines = 2 * ((count + kFieldsPerLine - 1) / kFieldsPerLine);
    std::string_view line;
    for (size_t i = 0; i < lines; ++i)
      if (!in_.next(line)) failAtLine(in_.lineNumber() + 1);
  }

  LineReader& in_;
  const ReaderContext& context_;
};

}  // namespace

void readDurna(LineReader& in, const ReaderContext& context) { DurnaReader(in, context).read(); }

}  // namespace quorvet
