#include "readers/rorb_reader.h"

#include <vector>

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kTitleWidth = 12;  // step and time titles of a heading
constexpr size_t kNameWidth = 10;

class RorbReader {
 public:
  RorbReader(LineReader& in, const ReaderContext& context, float step)
      : in_(in), context_(context), step_(step) {}

  void read() {
    std::string_view line;
    if (!skipTo(line, "HYDROGRAPH SUMMARY", "")) return;
    if (!skipTo(line, "HYD001", "HYD0001")) return;
    for (;;) {
      if (containsUpperCase(line, "HYD") && !readTable(line)) break;
      if (!in_.next(line)) break;
    }
    for (int n = 1; n <= context_.store.seriesCount(); ++n) recordPeaks(context_, n, "RORB");
    context_.console.line("...Finished Extracting Data");
  }

 private:
  // Reads up to the first line that contains `a` or (when given) `b`.
  bool skipTo(std::string_view& line, std::string_view a, std::string_view b) {
    for (;;) {
      if (!in_.next(line)) return false;
      if (containsUpperCase(line, a) || (!b.empty() && containsUpperCase(line, b))) return true;
    }
  }

  static bool isDataLine(std::string_view line) {
    return startsLikeNumber(trim(line)) && !isBlankLine(line);
  }

  // `line` holds the heading; on return it holds the line that ended the
  // table. Returns false when the file ended instead.
  bool readTable(std::string_view& line) {
    SeriesStore& store = context_.store;
    const std::string heading(line);
    if (!in_.next(line)) failAtLine(in_.lineNumber() + 1);
    const int flowColumns = countNumbers(line) - 2;
    if (flowColumns <= 0)
      throw ConversionError("ERROR - The hydrograph table of " + context_.fileName + " at line " +
                            intText(in_.lineNumber()) +
                            " has no flow columns: its first data line must hold a step number, "
                            "a time and at least one flow.");
    if (store.seriesCount() + flowColumns > kMaxSeries)
      throw ConversionError(limitMessage("RORB", "time-series allowed."));

    const int first = store.seriesCount() + 1;
    for (int i = 0; i < flowColumns; ++i) {
      Series& s = store.append();
      const size_t from = kTitleWidth + static_cast<size_t>(i) * kNameWidth;
      if (from < heading.size()) s.name = std::string(trim(heading.substr(from, kNameWidth)));
    }
    const int last = store.seriesCount();
    context_.console.line("...Reading RORB Hydrographs " + store.at(first).name + " to " +
                          store.at(last).name);

    int rows = 0;
    float firstTime = 0, lastTime = 0;
    bool ended = false;
    while (isDataLine(line)) {
      if (rows == kMaxValues) tooManyValues(context_, in_.lineNumber(), store.at(first).name);
      ++rows;
      ListReader list(line);
      int step = 0;
      float hours = 0;
      if (!list.readInt(step) || !list.readReal(hours)) failAtLine(in_.lineNumber());
      for (int n = first; n <= last; ++n) {
        float q = 0;
        if (!list.readReal(q)) failAtLine(in_.lineNumber());
        store.at(n).values.push_back(q);
      }
      if (rows == 1) firstTime = hours * 60.0f;
      lastTime = hours * 60.0f;
      if (!in_.next(line)) {
        ended = true;
        break;
      }
    }

    // Values lie on the axis of the given step (row j at j steps); .ts2 shows the
    // same times, in hours.
    const float step = step_;
    for (int n = first; n <= last; ++n) {
      Series& s = store.at(n);
      s.valueCount = rows;
      s.firstTime = firstTime;
      s.lastTime = lastTime;
      s.hourTimes.resize(static_cast<size_t>(rows));
      for (int j = 1; j <= rows; ++j)
        s.hourTimes[static_cast<size_t>(j - 1)] = (step + static_cast<float>(j - 1) * step) / 60.0f;
    }
    return !ended;
  }

  LineReader& in_;
  const ReaderContext& context_;
  const float step_;
};

}  // namespace

void readRorb(LineReader& in, const ReaderContext& context, float step) {
  RorbReader(in, context, step).read();
}

}  // namespace quorvet
