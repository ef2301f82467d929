#include "readers/wbnm_reader.h"

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr std::string_view kStormList = "#####START_STORM_BLOCK";
constexpr std::string_view kHydrographs = "#####START_HYDROGRAPHS_";
constexpr std::string_view kPeakSummary = "#####START_PEAK_SUMMARY";
constexpr size_t kNameColumn = 23;  // where the name stands after kHydrographs
constexpr size_t kEventNameLength = 1000;

bool isMarker(std::string_view line, std::string_view upperMarker) {
  return !line.empty() && line[0] == '#' && containsUpperCase(line, upperMarker);
}

std::string stormMarker(int storm) { return "#####START_STORM#" + intText(storm); }

class WbnmReader {
 public:
  WbnmReader(LineReader& in, const ReaderContext& context, int storm)
      : in_(in), context_(context), storm_(storm), nextStorm_(stormMarker(storm + 1)) {}

  void read() {
    if (!skipTo(stormMarker(storm_))) return;
    if (!skipTo(kHydrographs)) return;
    std::string_view line;
    while (in_.next(line)) {
      bool more = true;
      if (isMarker(line, kHydrographs)) {
        more = readHydrograph(line);
      } else if (isMarker(line, kPeakSummary)) {
        more = readPeakSummary(line);
      }
      if (!more) return;  // the file ended inside the block
      if (isMarker(line, nextStorm_)) {
        in_.back();
        return;
      }
    }
  }

 private:
  // Reads up to the first line holding `marker` and steps back onto it.
  bool skipTo(std::string_view marker) {
    std::string_view line;
    while (in_.next(line)) {
      if (isMarker(line, marker)) {
        in_.back();
        return true;
      }
    }
    return false;
  }

  // `line` holds the block's marker; on return it holds the line that ended
  // the block. Returns false when the file ended instead.
  bool readHydrograph(std::string_view& line) {
    SeriesStore& store = context_.store;
    if (store.seriesCount() >= kMaxSeries)
      throw ConversionError(limitMessage("WBNM", "time-series allowed."));
    Series& s = store.append();
    s.name = std::string(rtrim(cut(
        line.size() > kNameColumn ? line.substr(kNameColumn) : std::string_view(), kNameLength)));
    context_.console.line("...Reading WBNM Hydrograph: " + s.name);
    if (!in_.next(line)) return false;  // the column titles
    float first = 0, last = 0;
    for (;;) {
      if (!in_.next(line)) {
        s.firstTime = first;
        s.lastTime = last;
        return false;
      }
      if (!line.empty() && line[0] == '#') break;
      if (s.valueCount >= kMaxValues)
        throw ConversionError(
            "ERROR - Exceeded maximum number of 10000 points in a WBNM time-series.");
      float v[9];
      ListReader list(line);
      for (float& x : v)
        if (!list.readReal(x)) failAtLine(in_.lineNumber());
      if (s.valueCount == 0) first = v[0];
      last = v[0];
      ++s.valueCount;
      s.values.push_back(v[8]);
      s.localValues.push_back(v[5] + v[6]);
    }
    s.firstTime = first;
    s.lastTime = last;
    return true;
  }

  bool readPeakSummary(std::string_view& line) {
    for (int i = 0; i < 6; ++i)
      if (!in_.next(line)) return false;
    for (;;) {
      if (!in_.next(line)) return false;
      if (!line.empty() && line[0] == '#') return true;
      const std::string_view name = trim(line.substr(0, std::min<size_t>(line.size(), 12)));
      ListReader list(line.size() > 12 ? line.substr(12) : std::string_view());
      float q = 0;
      for (int i = 0; i < 8; ++i)
        if (!list.readReal(q)) failAtLine(in_.lineNumber());
      if (!recordStatedPeak(context_.locations, name, q, context_.peaks))
        throw ConversionError(limitMessage("WBNM", "maximum/minimum records allowed."));
    }
  }

  LineReader& in_;
  const ReaderContext& context_;
  const int storm_;
  const std::string nextStorm_;
};

// The storm count after the storm-list marker; throws `failure` with the
// reason in front when it cannot be read.
int readStormCount(LineReader& in, const std::string& failure) {
  std::string_view line;
  for (;;) {
    if (!in.next(line))
      throw ConversionError(
          "ERROR - #####START_STORM_BLOCK not found, possible format error within wbnm out "
          "file \n\n" +
              failure,
          ConversionError::Start::OnCurrentLine);
    if (isMarker(line, kStormList)) break;
  }
  int count = -1;
  const bool read = in.next(line);
  if (!read || !leadingInt(line, count) || count < 0)
    throw ConversionError("ERROR - The storm count after #####START_STORM_BLOCK (line " +
                              intText(in.lineNumber() + (read ? 0 : 1)) +
                              ") is missing or not a whole number.\n\n" + failure,
                          ConversionError::Start::OnCurrentLine);
  return count;
}

// The text between the first "ARI" (and one character after it) and the
// first "Mins"; empty when either is missing or they leave nothing between.
std::string eventNameFromTitle(std::string_view title) {
  const size_t ari = title.find("ARI");
  const size_t mins = title.find("Mins");
  if (ari == std::string_view::npos || mins == std::string_view::npos) return "";
  const size_t from = ari + 4;
  if (mins <= from) return "";
  return std::string(cut(title.substr(from, mins - from), kEventNameLength));
}

}  // namespace

void readWbnm(LineReader& in, const ReaderContext& context, int storm) {
  WbnmReader(in, context, storm).read();
}

std::vector<std::string> readWbnmStormNames(LineReader& in, Console& console,
                                            const std::string& fileName) {
  const int count = readStormCount(in, "Issue with Storm Block in file: " + fileName + " .");
  console.para("A total of " + intText(count) + " storms were identified in the storm block.");
  // Names are added as their storms are found, so a count that the file
  // does not back up allocates nothing.
  const std::string failure = "\n\nIssue with populating event names within: " + fileName + " .";
  std::vector<std::string> names;
  std::string_view line;
  for (int i = 1; i <= count; ++i) {
    const std::string marker = stormMarker(i);
    do {
      if (!in.next(line))
        throw ConversionError("ERROR - The storm list gives " + intText(count) +
                              " storms, but no " + marker + " line follows." + failure);
    } while (!isMarker(line, marker));
    if (!in.next(line))
      throw ConversionError("ERROR - The file ends after the " + marker + " line." + failure);
    names.push_back(eventNameFromTitle(line));
  }
  console.line(" Multiple WBMN Event Names Sucessfully Read:");
  for (const std::string& name : names)
    console.para("Duration " + std::string(rtrim(name)) + " mins was identified.");
  return names;
}

}  // namespace quorvet
