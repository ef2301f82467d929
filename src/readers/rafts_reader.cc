#include "readers/rafts_reader.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"
#include "support/work_aside.h"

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
    const int lastLine = storm ? storm->lastLine : 0;
    SecondHalf secondHalf(*this, lastLine, storm ? storm->catchments : catchments_);
    for (;;) {
      if (storm && (in_.atEnd() || in_.lineNumber() == storm->lastLine)) {
        context_.console.line("...Finished Extracting Data for storm: " + intText(stormNumber));
        return;
      }
      if (!storm && in_.atEnd()) return;
      if (secondHalf.startsAt(in_)) {
        for (Hydrograph& h : secondHalf.hydrographs())
          if (adopt(h) && !storm) context_.console.line("...Finished Extracting Data");
        in_ = secondHalf.reader();
        continue;
      }
      if (readHydrograph() && !storm) context_.console.line("...Finished Extracting Data");
    }
  }

 private:
  // A hydrograph read by the second thread, to be taken into the store in
  // its turn; `failure` is what reading it threw, before or after its
  // name and width were known.
  struct Hydrograph {
    Series series;
    int width = 0;
    bool headRead = false;
    bool leftOut = false;  // not selected: only its lines were passed over
    std::exception_ptr failure;
  };

  // The hydrographs of a large storm are read in two halves at once. The
  // second thread steps over the lines of the first half (every hydrograph
  // takes the same number) and reads the rest; its hydrographs are taken
  // when the first half ends where it began, as it always should.
  class SecondHalf {
   public:
    SecondHalf(const RaftsReader& reader, int lastLine, int hydrographs) {
      const LineReader& in = reader.in_;
      const uint64_t bytes = in.text().size() - in.offset();
      if (hydrographs < 2 || !WorkAside::worthIt(bytes)) return;
      // The count is the header's, not yet checked against the file.
      const int64_t lines = 1 + (reader.increments_ + kFieldsPerLine - 1) / kFieldsPerLine;
      const int64_t skippedLines = lines * (hydrographs / 2);
      if (skippedLines > std::numeric_limits<int>::max() - in.lineNumber()) return;
      const int skipped = static_cast<int>(skippedLines);
      startLine_ = in.lineNumber() + skipped;
      reader_ = in;
      const bool started = aside_.start(bytes, [this, &reader, lastLine, skipped] {
        std::string_view line;
        for (int i = 0; i < skipped; ++i)
          if (aside_.stopping() || !reader_.next(line)) return;
        start_ = reader_.offset();
        for (;;) {
          if (aside_.stopping()) return;
          if (lastLine > 0 ? reader_.atEnd() || reader_.lineNumber() == lastLine : reader_.atEnd())
            return;
          hydrographs_.push_back(reader.readAhead(reader_));
          if (hydrographs_.back().failure) return;
        }
      });
      if (!started) startLine_ = -1;  // no thread to be had: all read by the first
    }
    SecondHalf(const SecondHalf&) = delete;
    SecondHalf& operator=(const SecondHalf&) = delete;

    // True when `in` stands where the second half began: its hydrographs
    // and reader then hold the rest of the storm.
    bool startsAt(const LineReader& in) {
      if (startLine_ < 0 || in.lineNumber() != startLine_) return false;
      startLine_ = -1;
      if (const std::exception_ptr failure = aside_.join()) std::rethrow_exception(failure);
      if (in.offset() == start_) return true;
      hydrographs_.clear();
      return false;
    }
    std::vector<Hydrograph>& hydrographs() { return hydrographs_; }
    const LineReader& reader() const { return reader_; }

   private:
    size_t start_ = SIZE_MAX;  // where the second half began, once it has
    int startLine_ = -1;       // lines before the second half; -1 without one
    LineReader reader_;
    std::vector<Hydrograph> hydrographs_;
    WorkAside aside_;  // last: it goes first, stopping the work before what it uses
  };

  // The next line of `in`; a missing line is a read failure at its number.
  static std::string_view next(LineReader& in) {
    std::string_view line;
    if (!in.next(line)) failAtLine(in.lineNumber() + 1);
    return line;
  }
  std::string_view next() { return next(in_); }

  void readHeader(bool sizesTheFile) {
    ListReader list(next());
    int storm = 0;
    if (!list.readInt(storm) || !list.readInt(catchments_) || !list.readInt(increments_) ||
        !list.readReal(increment_))
      failAtLine(in_.lineNumber());
    // The header sizes every hydrograph; a count the file cannot hold is
    // refused before anything is allocated from it. Storm blocks were
    // checked when they were measured.
    if (!sizesTheFile) return;
    if (increments_ < 1)
      throw ConversionError("ERROR - The header at line " + intText(in_.lineNumber()) + " of " +
                            context_.fileName + " gives " + intText(increments_) +
                            " time increments; at least 1 is needed.");
    // A name line and a line per five values, each at least a line end,
    // when a hydrograph follows at all.
    const std::string_view rest = in_.text().substr(in_.offset());
    if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    refuseCountsBeyondFile(context_, in_.lineNumber(), intText(increments_) + " time increments",
                           1 + (uint64_t{static_cast<uint32_t>(increments_)} + 4) / 5,
                           in_.text().size() - in_.offset());
  }

  // False for a hydrograph that the selection leaves out.
  bool readHydrograph() {
    const std::string_view nameLine = next();
    const std::string_view firstValues = next();
    std::string name = nameOf(nameLine);
    if (!context_.wants(name)) {
      skipValueLines(in_);
      return false;
    }
    SeriesStore& store = context_.store;
    Series& s = store.append();
    s.name = std::move(name);
    const int width = describe(s, firstValues);
    announce(s, width);
    readValues(in_, firstValues, width, s);
    recordPeaks(context_, store.seriesCount());
    return true;
  }

  // readHydrograph on the second thread: nothing but the hydrograph itself
  // is touched. Its columns come from the store's memory, as the first
  // half's do: from the heap, this thread's allocations would grow an
  // arena of their own a page at a time.
  Hydrograph readAhead(LineReader& in) const {
    Hydrograph h;
    h.series = Series(context_.store.newColumn().get_allocator());
    try {
      const std::string_view nameLine = next(in);
      const std::string_view firstValues = next(in);
      h.series.name = nameOf(nameLine);
      h.leftOut = !context_.selects(h.series.name);
      if (h.leftOut) {
        h.headRead = true;
        skipValueLines(in);
        return h;
      }
      h.width = describe(h.series, firstValues);
      h.headRead = true;
      readValues(in, firstValues, h.width, h.series);
    } catch (...) {
      h.failure = std::current_exception();
    }
    return h;
  }

  // What readHydrograph does with the store and the console, in its order.
  bool adopt(Hydrograph& h) {
    if (!h.headRead) std::rethrow_exception(h.failure);
    SeriesStore& store = context_.store;
    if (h.leftOut) {
      ++store.seriesLeftOut;
      if (h.failure) std::rethrow_exception(h.failure);
      return false;
    }
    Series& s = store.append();
    s = std::move(h.series);
    announce(s, h.width);
    if (h.failure) std::rethrow_exception(h.failure);
    recordPeaks(context_, store.seriesCount());
    return true;
  }

  static std::string nameOf(std::string_view nameLine) {
    return std::string(
        rtrim(cut(nameLine.size() > kNameColumn ? nameLine.substr(kNameColumn) : std::string_view(),
                  kNameLength)));
  }

  // The value lines of a hydrograph left out, after its first.
  void skipValueLines(LineReader& in) const {
    for (int j = kFieldsPerLine; j < increments_; j += kFieldsPerLine) next(in);
  }

  // The size and times of a hydrograph from its first value line; returns
  // the width of its value fields.
  int describe(Series& s, std::string_view firstValues) const {
    s.valueCount = increments_;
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
    return fieldWidth(firstValues);
  }

  void announce(const Series& s, int width) {
    context_.console.line("...Reading RAFTS Hydrograph: " + s.name + " (5g" + intText(width) +
                          " format)...");
  }

  // The values, five to a line from `line` on.
  static void readValues(LineReader& in, std::string_view line, int width, Series& s) {
    const size_t count = s.values.size();
    for (size_t j = 0; j < count; ++j) {
      const size_t field = j % kFieldsPerLine;
      if (field == 0 && j > 0) line = next(in);
      const size_t from = field * static_cast<size_t>(width);
      if (!parseFixedField(fieldAt(line, from, static_cast<size_t>(width)), s.values[j]))
        failAtLine(in.lineNumber());
    }
  }

  LineReader& in_;
  const ReaderContext& context_;
  int catchments_ = 0;  // as the header says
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
    if (storm.increments < 1)
      throw ConversionError("ERROR - The header of storm " + intText(number) + where + " gives " +
                            intText(storm.increments) + " time increments; at least 1 is needed.");
    // A name line and ceil(N / 5) value lines.
    const int64_t linesPerHydrograph = 1 + (int64_t{storm.increments} + 4) / 5;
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
