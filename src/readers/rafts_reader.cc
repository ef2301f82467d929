#include "readers/rafts_reader.h"

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr int kFieldsPerLine = 5;
constexpr size_t kNameColumn = 10;

int fieldWidth(std::string_view firstValueLine) {
  const size_t length = rtrim(firstValueLine).size();
  if (length > 80) return 20;
  if (length > 60) return 16;
  return 12;
}

class RaftsReader {
 public:
  RaftsReader(LineReader& in, const ReaderContext& context) : in_(in), context_(context) {}

  void read(const RaftsStorm* storm, int stormNumber) {
    readHeader(storm == nullptr);
    if (storm) {
      increments_ = storm->increments;
      increment_ = storm->increment;
    }
    for (;;) {
      if (storm && (in_.atEnd() || in_.lineNumber() == storm->lastLine)) {
        context_.console.line("...Finished Extracting Data for storm: " + intText(stormNumber));
        return;
      }
      if (!storm && in_.atEnd()) return;
      readHydrograph();
      if (!storm) context_.console.line("...Finished Extracting Data");
    }
  }

 private:
  // The next line; a missing line is a read failure at its number.
  std::string_view next() {
    std::string_view line;
    if (!in_.next(line)) failAtLine(in_.lineNumber() + 1);
    return line;
  }

  void readHeader(bool sizesTheFile) {
    ListReader list(next());
    int storm = 0, catchments = 0;
    if (!list.readInt(storm) || !list.readInt(catchments) || !list.readInt(increments_) ||
        !list.readReal(increment_))
      failAtLine(in_.lineNumber());
    // The header sizes every hydrograph; a count beyond the store is refused
    // before anything is allocated from it. Storm blocks were checked when
    // they were measured.
    if (sizesTheFile && (increments_ < 1 || increments_ > kMaxValues))
      throw ConversionError("ERROR - The header at line " + intText(in_.lineNumber()) + " of " +
                            context_.fileName + " gives " + intText(increments_) +
                            " time increments; 1 to " + intText(kMaxValues) + " are allowed.");
  }

  void readHydrograph() {
    const std::string_view nameLine = next();
    std::string_view line = next();  // the first value line sets the field width
    const int width = fieldWidth(line);

    SeriesStore& store = context_.store;
    if (store.seriesCount() >= kMaxSeries)
      throw ConversionError(limitMessage("RAFTS", "time-series allowed."));
    Series& s = store.append();
    s.name = std::string(
        rtrim(cut(nameLine.size() > kNameColumn ? nameLine.substr(kNameColumn) : std::string_view(),
                  kNameLength)));
    s.valueCount = increments_;
    context_.console.line("...Reading RAFTS Hydrograph: " + s.name + " (5g" + intText(width) +
                          " format)...");

    const size_t count = static_cast<size_t>(increments_);
    s.values.resize(count);
    if (count > 0) {
      s.firstTime = increment_;
      s.lastTime = static_cast<float>(count) * increment_;
    }
    if (context_.keepHourTimes) {
      s.hourTimes.resize(count);
      for (size_t j = 0; j < count; ++j)
        s.hourTimes[j] = static_cast<float>(j + 1) * increment_ / 60.0f;
    }
    for (size_t j = 0; j < count; ++j) {
      const size_t field = j % kFieldsPerLine;
      if (field == 0 && j > 0) line = next();
      const size_t from = field * static_cast<size_t>(width);
      if (!parseFixedField(fieldAt(line, from, static_cast<size_t>(width)), s.values[j]))
        failAtLine(in_.lineNumber());
    }
    recordPeaks(context_, store.seriesCount(), "RAFTS");
  }

  LineReader& in_;
  const ReaderContext& context_;
  int increments_ = 0;
  float increment_ = 0.0f;  // minutes
};

}  // namespace

void readRafts(LineReader& in, const ReaderContext& context, const RaftsStorm* storm,
               int stormNumber) {
  RaftsReader(in, context).read(storm, stormNumber);
}

std::vector<RaftsStorm> measureRaftsStorms(LineReader& in, const std::string& fileName) {
  std::vector<RaftsStorm> storms;
  std::string_view line;
  while (in.next(line)) {
    const int header = in.lineNumber();
    int number = 0;
    RaftsStorm storm;
    ListReader list(line);
    if (!list.readInt(number) || !list.readInt(storm.catchments) ||
        !list.readInt(storm.increments) || !list.readReal(storm.increment))
      failAtLine(header);
    const std::string where = " at line " + intText(header) + " of " + fileName;
    const int expected = static_cast<int>(storms.size()) + 1;
    if (number != expected)
      throw ConversionError("ERROR - Storm number " + intText(number) + where +
                            " is out of order: storm " + intText(expected) +
                            " expected, as storms are numbered 1, 2, 3, ... in file order.");
    if (storm.catchments < 0)
      throw ConversionError("ERROR - The header of storm " + intText(number) + where + " gives " +
                            intText(storm.catchments) + " subcatchments.");
    if (storm.increments < 1 || storm.increments > kMaxValues)
      throw ConversionError("ERROR - The header of storm " + intText(number) + where + " gives " +
                            intText(storm.increments) + " time increments; 1 to " +
                            intText(kMaxValues) + " are allowed.");
    // A name line and ceil(N / 5) value lines.
    const int64_t linesPerHydrograph = 1 + (storm.increments + 4) / 5;
    const int64_t last = header + storm.catchments * linesPerHydrograph;
    while (in.lineNumber() < last && in.next(line)) {
    }
    if (in.lineNumber() < last)
      throw ConversionError("ERROR - Storm " + intText(number) + " of " + fileName +
                            " ends early: its header at line " + intText(header) + " announces " +
                            intText(storm.catchments) + " hydrographs of " +
                            intText(storm.increments) + " values, up to line " + intText(last) +
                            ", but the file ends at line " + intText(in.lineNumber()) + ".");
    storm.lastLine = static_cast<int>(last);
    storms.push_back(storm);
  }
  return storms;
}

}  // namespace quorvet
