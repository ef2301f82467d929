#include "readers/wbnm_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/plain_number_line.h"
#include "support/text.h"
#include "support/work_aside.h"

namespace quorvet {

namespace {

constexpr std::string_view kStormList = "#####START_STORM_BLOCK";
constexpr std::string_view kHydrographs = "#####START_HYDROGRAPHS_";
constexpr std::string_view kPeakSummary = "START_PEAK_SUMMARY";
constexpr std::string_view kDischargesIn = "(Discharges in ";
constexpr std::string_view kRunTag = "::";
constexpr size_t kNameColumn = 23;  // where the name stands after kHydrographs
constexpr size_t kEventNameLength = 1000;

bool isMarker(std::string_view line, std::string_view upperMarker) {
  return !line.empty() && line[0] == '#' && containsUpperCase(line, upperMarker);
}

bool isBlockMarker(std::string_view line) {
  return isMarker(line, kHydrographs) || isMarker(line, kPeakSummary);
}

std::string stormMarker(int storm) { return "#####START_STORM#" + intText(storm); }

// The run tag after "::" on a marker line; empty when it has none.
std::string_view runTagOf(std::string_view text) {
  const size_t at = text.find(kRunTag);
  return at == std::string_view::npos ? std::string_view() : trim(text.substr(at + 2));
}

// A run tag "<storm>-<ARI>-<duration>-<pattern>(<method>" in its fields;
// `parsed` is false for any other shape.
struct RunTagFields {
  bool parsed = false;
  std::string_view storm, ari, duration, pattern, method;
};

RunTagFields splitRunTag(std::string_view tag) {
  RunTagFields f;
  const size_t open = tag.find('(');
  std::string_view head = tag.substr(0, open);
  if (open != std::string_view::npos) {
    f.method = tag.substr(open + 1);
    if (!f.method.empty() && f.method.back() == ')') f.method.remove_suffix(1);
  }
  std::string_view* fields[] = {&f.storm, &f.ari, &f.duration, &f.pattern};
  for (size_t i = 0; i < 4; ++i) {
    const size_t dash = head.find('-');
    if ((dash == std::string_view::npos) != (i == 3)) return {};
    *fields[i] = head.substr(0, dash);
    if (fields[i]->empty()) return {};
    head = dash == std::string_view::npos ? std::string_view() : head.substr(dash + 1);
  }
  f.parsed = true;
  return f;
}

bool isWholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isWord(std::string_view text) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// The short form of each of a storm's run tags that series names carry:
// the fields that differ between the tags, or the whole tags.
std::vector<std::string> shortRunNames(const std::vector<std::string>& tags) {
  std::vector<RunTagFields> fields;
  bool allParsed = true;
  for (const std::string& tag : tags) {
    fields.push_back(splitRunTag(tag));
    allParsed = allParsed && fields.back().parsed;
  }
  std::vector<std::string> out(tags.size());
  if (allParsed) {
    auto varies = [&](std::string_view RunTagFields::*field) {
      for (const RunTagFields& f : fields)
        if (f.*field != fields[0].*field) return true;
      return false;
    };
    auto add = [&](std::string_view RunTagFields::*field, std::string_view prefix,
                   std::string_view suffix) {
      if (!varies(field)) return;
      for (size_t i = 0; i < tags.size(); ++i) {
        const std::string_view value = fields[i].*field;
        const bool number = isWholeNumber(value);
        if (!out[i].empty()) out[i] += '_';
        out[i] += std::string(number ? prefix : "") + std::string(value) +
                  std::string(number ? suffix : "");
      }
    };
    add(&RunTagFields::storm, "s", "");
    add(&RunTagFields::ari, "", "y");
    add(&RunTagFields::duration, "", "min");
    add(&RunTagFields::pattern, "p", "");
    add(&RunTagFields::method, "", "");
  }
  std::vector<std::string> sorted = out;
  std::sort(sorted.begin(), sorted.end());
  const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  if (!allParsed || !distinct || (!out.empty() && out[0].empty())) return tags;
  return out;
}

// Reads a row of a hydrograph block: of its nine numbers the series keep
// the pervious and impervious flows (sixth and seventh) and the outflow
// (ninth); the rest are only checked. False when one is not a number.
// The usual row, plain numbers only, is split at once; any other is read
// item by item, with the same outcome. `plain` is kept from row to row
// (rows are laid out alike).
bool readRow(std::string_view line, PlainNumberLine& plain, float& outflow, float& local) {
  float pervious = 0, impervious = 0;
  static constexpr int kKept[] = {5, 6, 8};  // the last also proves the nine are there
  std::string_view kept[3];
  if (plain.take(line) && plain.pick(kKept, kept) && PlainNumberLine::value(kept[0], pervious) &&
      PlainNumberLine::value(kept[1], impervious) && PlainNumberLine::value(kept[2], outflow)) {
    local = pervious + impervious;
    return true;
  }
  ListReader list(line);
  if (!(list.skipReal() && list.skipReal() && list.skipReal() && list.skipReal() &&
        list.skipReal() && list.readReal(pervious) && list.readReal(impervious) &&
        list.skipReal() && list.readReal(outflow)))
    return false;
  local = pervious + impervious;
  return true;
}

// How the rows of a hydrograph block ended.
enum class BlockEnd {
  Marker,   // at a line that begins with '#': the block is whole
  FileEnd,  // the file ended inside the block
  BadRow,   // at a row that is not nine numbers
};

// A hydrograph block's rows: their flows, the time of the first row, and
// the last row, whose time is read when the block is taken (the line is
// still held then, the first may not be). The columns are made as long as
// `expected` at once: the blocks of a file are most often alike.
struct BlockRows {
  FlowColumn& outflows;
  FlowColumn& localFlows;
  size_t expected = 0;
  float firstTime = 0;
  std::string_view lastRow;
};

// Reads a hydrograph block from the line after its marker: the column
// titles, then rows up to a line that begins with '#', left in `line`.
// Stops at anything else (see BlockEnd), with `line` and `in` at it.
BlockEnd readBlock(LineReader& in, std::string_view& line, BlockRows& rows) {
  if (!in.next(line)) return BlockEnd::FileEnd;  // the column titles
  rows.outflows.reserve(rows.expected);
  rows.localFlows.reserve(rows.expected);
  PlainNumberLine plain;
  for (;;) {
    if (!in.next(line)) return BlockEnd::FileEnd;
    if (!line.empty() && line[0] == '#') return BlockEnd::Marker;
    float outflow = 0, local = 0;
    if (!readRow(line, plain, outflow, local)) return BlockEnd::BadRow;
    if (rows.outflows.empty()) ListReader(line).readReal(rows.firstTime);
    rows.lastRow = line;
    rows.outflows.push_back(outflow);
    rows.localFlows.push_back(local);
  }
}

// The series name of the block whose marker is `line`: the text after the
// marker, up to a run tag, without trailing blanks.
std::string blockName(std::string_view line) {
  std::string_view text = line.size() > kNameColumn ? line.substr(kNameColumn) : std::string_view();
  const size_t tagAt = text.find(kRunTag);
  if (tagAt != std::string_view::npos) text = text.substr(0, tagAt);
  return std::string(rtrim(cut(text, kNameLength)));
}

// Passes over the rows of a block that is not selected, up to a line that
// begins with '#', left in `line`; false when the file ends first.
bool skipBlock(LineReader& in, std::string_view& line) {
  while (in.next(line))
    if (!line.empty() && line[0] == '#') return true;
  return false;
}

// The times of a block's first and last rows; 0 for a block without rows.
void setTimes(Series& s, const BlockRows& rows) {
  s.firstTime = s.lastTime = 0;
  if (rows.lastRow.data() == nullptr) return;
  s.firstTime = rows.firstTime;
  ListReader(rows.lastRow).readReal(s.lastTime);
}

// A hydrograph block read ahead by the second thread; one that the
// context does not select has no columns, only where it ends.
struct BlockAhead {
  std::string marker;   // the block's marker line
  size_t markerAt = 0;  // where it starts
  int markerLine = 0;   // its number, counted from the thread's first line
  Series series;        // the flows and times
  std::string endLine;  // the line that ended the block
  size_t endAt = 0;     // where it starts
  size_t afterEnd = 0;  // where the line after it starts
  int endLineNumber = 0;
  // The next block read ahead starts on the line after the end line.
  bool nextFollows = false;
};

// The hydrograph blocks of the later half of a large file, read on a
// second thread while the reader reads the first half. The half starts at
// the first block marker at the start of a line past the middle; from there
// the thread reads every block that is whole and well formed, and stops at
// anything else (a bad row, a block cut short), which the
// reader then meets for itself and reports as always. Line numbers count
// from the half's first line; the reader knows what to add.
class BlocksAhead {
 public:
  /// True when the blocks after `in` are worth a thread of their own.
  static bool worthIt(const LineReader& in) { return WorkAside::worthIt(in.size() - in.offset()); }

  // The rows go into columns of the store's memory, to be moved into its
  // series; blocks that the context does not select are passed over, and
  // where they end noted.
  BlocksAhead(const LineReader& in, const ReaderContext& context) : context_(context) {
    const size_t bytes = in.size() - in.offset();
    start_ = firstMarker(in, in.offset() + bytes / 2);
    if (start_ == in.size()) return;
    half_ = in.startingAt(start_, 0);
    // Without a thread to be had, the reader reads every block.
    aside_.start(bytes, [this] { readHalf(); });
  }
  BlocksAhead(const BlocksAhead&) = delete;
  BlocksAhead& operator=(const BlocksAhead&) = delete;

  /// The rows of the block whose marker line starts at `markerAt`, when
  /// they were read ahead; blocks are asked for in file order.
  BlockAhead* at(size_t markerAt) {
    if (markerAt < start_) return nullptr;
    if (const std::exception_ptr failure = aside_.join()) std::rethrow_exception(failure);
    while (next_ < blocks_.size() && blocks_[next_].markerAt < markerAt) ++next_;
    if (next_ == blocks_.size() || blocks_[next_].markerAt != markerAt) return nullptr;
    return &blocks_[next_++];
  }

 private:
  // The start of the first line after the one that `cut` falls in that
  // holds a block marker; the end of the text when there is none.
  static size_t firstMarker(const LineReader& in, size_t cut) {
    LineReader reader = in.startingAt(cut, 0);
    std::string_view line;
    reader.next(line);  // the rest of a line, or a whole one
    while (reader.next(line))
      if (isMarker(line, kHydrographs)) return reader.lineOffset();
    return in.size();
  }

  // The blocks from the marker at start_ on, in order.
  void readHalf() {
    LineReader& reader = half_;
    std::string_view line;
    size_t expected = 0;
    if (!reader.next(line)) return;  // the marker
    while (!aside_.stopping()) {
      BlockAhead block;
      block.marker = line;
      block.markerAt = reader.lineOffset();
      block.markerLine = reader.lineNumber();
      if (context_.selects(blockName(line))) {
        block.series.values = context_.store.newColumn();
        block.series.localValues = context_.store.newColumn();
        BlockRows rows{block.series.values, block.series.localValues, expected, 0, {}};
        if (readBlock(reader, line, rows) != BlockEnd::Marker) return;
        expected = block.series.values.size();
        setTimes(block.series, rows);
      } else if (!skipBlock(reader, line)) {
        return;
      }
      block.endLine = line;
      block.endAt = reader.lineOffset();
      block.afterEnd = reader.offset();
      block.endLineNumber = reader.lineNumber();
      if (!blocks_.empty()) blocks_.back().nextFollows = blocks_.back().afterEnd == block.markerAt;
      blocks_.push_back(std::move(block));
      // The line that ended the block, or a later one, starts the next.
      while (!isMarker(line, kHydrographs))
        if (aside_.stopping() || !reader.next(line)) return;
    }
  }

  const ReaderContext& context_;
  LineReader half_;          // the thread's own
  size_t start_ = SIZE_MAX;  // where the later half starts
  std::vector<BlockAhead> blocks_;
  size_t next_ = 0;
  WorkAside aside_;  // last: it goes first, stopping the work before what it uses
};

class WbnmReader {
 public:
  WbnmReader(LineReader& in, const ReaderContext& context, const WbnmEvent& event)
      : in_(in), context_(context), event_(event), nextStorm_(stormMarker(event.storm + 1)) {}

  void read() {
    const bool oneRun = !event_.runTag.empty();
    if (event_.startsStorm && !skipTo(stormMarker(event_.storm))) return;
    if (oneRun ? !skipToRun() : !skipTo(kHydrographs)) return;
    // A whole storm of a large file is read in two halves at once.
    std::optional<BlocksAhead> ahead;
    if (!oneRun && BlocksAhead::worthIt(in_)) ahead.emplace(in_, context_);
    ahead_ = ahead ? &*ahead : nullptr;
    std::string_view line;
    while (in_.next(line)) {
      if (oneRun && isBlockMarker(line) && !inThisRun(line)) {
        in_.back();
        return finish();
      }
      bool more = true;
      if (isMarker(line, kHydrographs)) {
        more = readHydrograph(line);
      } else if (isMarker(line, kPeakSummary)) {
        more = readPeakSummary(line);
      }
      if (!more) return endedInside();
      // The line that ended a block may start the next storm or run.
      if (isMarker(line, nextStorm_) || (oneRun && isBlockMarker(line) && !inThisRun(line))) {
        in_.back();
        return finish();
      }
    }
    endedInside();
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

  // Reads up to the first block of the run, stopping at the next storm.
  bool skipToRun() {
    std::string_view line;
    while (in_.next(line)) {
      if (isMarker(line, nextStorm_)) {
        in_.back();
        return false;
      }
      if (isBlockMarker(line)) {
        in_.back();
        return true;
      }
    }
    return false;
  }

  bool inThisRun(std::string_view line) const { return runTagOf(line) == event_.runTag; }

  // The file ended: a hydrograph block or a storm without its peak summary
  // means the model run, or the copy of its file, was cut short.
  void endedInside() {
    std::string what;
    if (insideHydrograph_)
      what = "the hydrograph block " + lastBlock_;
    else if (blocksMet_ > 0 && !peakSummaryRead_)
      what =
          "storm " + intText(event_.storm) + ", after its hydrographs and before its peak summary";
    finish();
    if (!what.empty())
      context_.console.warn("WARNING - " + context_.fileName + " ends inside " + what +
                            ": it may be cut short.");
  }

  // A storm read whole that holds several runs: each name carries its run.
  void finish() {
    SeriesStore& store = context_.store;
    if (!event_.runTag.empty() || seriesTags_.empty()) return;
    // The runs of every block, those left out too: a name is the same
    // whatever the selection.
    const std::vector<std::string>& runs = runs_;
    if (runs.size() < 2) return;
    const std::vector<std::string> shortNames = shortRunNames(runs);
    for (int n = 1; n <= store.seriesCount(); ++n) {
      const std::string& tag = seriesTags_[static_cast<size_t>(n - 1)];
      if (tag.empty()) continue;
      const size_t run =
          static_cast<size_t>(std::find(runs.begin(), runs.end(), tag) - runs.begin());
      Series& s = store.at(n);
      s.name = std::string(cut(s.name + "@" + shortNames[run], kNameLength));
    }
  }

  // `line` holds the block's marker; on return it holds the line that ended
  // the block. Returns false when the file ended instead.
  bool readHydrograph(std::string_view& line) {
    size_t markerAt = in_.lineOffset();
    for (;;) {
      const BlockAhead* block = nullptr;
      if (!startHydrograph(line, markerAt, block)) return false;
      if (!block) return true;
      // The next block's marker, when it follows the end line (which reads
      // as no marker), is the next line: taken, without reading the lines
      // again.
      if (block->nextFollows && !isBlockMarker(block->endLine) &&
          !isMarker(block->endLine, nextStorm_)) {
        line = (block + 1)->marker;
        markerAt = (block + 1)->markerAt;
        continue;
      }
      // On after the line that ended the block, which is held.
      in_.moveTo(block->afterEnd, block->endLineNumber + linesBeforeHalf_, block->endAt);
      line = block->endLine;
      return true;
    }
  }

  // Starts the block whose marker is `line`, at `markerAt`: reads it, or
  // passes it over, or takes it from `block`, the block read ahead.
  bool startHydrograph(std::string_view& line, size_t markerAt, const BlockAhead*& block) {
    SeriesStore& store = context_.store;
    const std::string_view tag =
        runTagOf(line.size() > kNameColumn ? line.substr(kNameColumn) : std::string_view());
    if (!tag.empty() && std::find(runs_.begin(), runs_.end(), tag) == runs_.end())
      runs_.emplace_back(tag);
    lastBlock_ = blockName(line);
    ++blocksMet_;
    BlockAhead* ahead = ahead_ ? ahead_->at(markerAt) : nullptr;
    // The thread counts lines from the half's first; the same number is
    // added to all of them.
    if (ahead && markerAt == in_.lineOffset())
      linesBeforeHalf_ = in_.lineNumber() - ahead->markerLine;
    if (!context_.wants(lastBlock_)) {
      if (ahead) {
        block = ahead;
        return true;
      }
      insideHydrograph_ = true;
      if (!skipBlock(in_, line)) return false;
      insideHydrograph_ = false;
      return true;
    }
    Series& s = store.append();
    s.name = lastBlock_;
    if (!tag.empty() || !seriesTags_.empty()) {
      seriesTags_.resize(static_cast<size_t>(store.seriesCount() - 1));
      seriesTags_.emplace_back(tag);
    }
    context_.console.line("...Reading WBNM Hydrograph: " + s.name);
    if (ahead) {
      s.valueCount = static_cast<int>(ahead->series.values.size());
      s.values = std::move(ahead->series.values);
      s.localValues = std::move(ahead->series.localValues);
      s.firstTime = ahead->series.firstTime;
      s.lastTime = ahead->series.lastTime;
      block = ahead;
      return true;
    }
    insideHydrograph_ = true;
    BlockRows rows{s.values, s.localValues, expectedRows_, 0, {}};
    const BlockEnd end = readBlock(in_, line, rows);
    s.valueCount = static_cast<int>(s.values.size());
    expectedRows_ = s.values.size();
    setTimes(s, rows);
    switch (end) {
      case BlockEnd::Marker:
        insideHydrograph_ = false;
        return true;
      case BlockEnd::FileEnd:
        return false;
      case BlockEnd::BadRow:
        break;
    }
    failAtLine(in_.lineNumber());
  }

  bool readPeakSummary(std::string_view& line) {
    peakSummaryRead_ = true;
    // The heading's last line states the unit: "(Discharges in m3/s)".
    for (int i = 0; i < 6; ++i) {
      if (!in_.next(line)) return false;
      const size_t stated = line.find(kDischargesIn);
      const size_t end = line.find(')', stated);
      if (stated != std::string_view::npos && end != std::string_view::npos)
        context_.store.flowUnit =
            trim(line.substr(stated + kDischargesIn.size(), end - stated - kDischargesIn.size()));
    }
    for (;;) {
      if (!in_.next(line)) return false;
      if (!line.empty() && line[0] == '#') return true;
      const std::string_view name = trim(line.substr(0, std::min<size_t>(line.size(), 12)));
      ListReader list(line.size() > 12 ? line.substr(12) : std::string_view());
      float q = 0;
      for (int i = 0; i < 8; ++i)
        if (!list.readReal(q)) failAtLine(in_.lineNumber());
      if (context_.selects(name)) recordStatedPeak(context_.locations, name, q, context_.peaks);
    }
  }

  LineReader& in_;
  const ReaderContext& context_;
  const WbnmEvent& event_;
  const std::string nextStorm_;
  BlocksAhead* ahead_ = nullptr;
  int linesBeforeHalf_ = 0;  // lines before the first read ahead
  size_t expectedRows_ = 0;  // those of the last block read
  bool insideHydrograph_ = false;
  std::string lastBlock_;  // the name of the last block met, read or left out
  int blocksMet_ = 0;
  bool peakSummaryRead_ = false;
  std::vector<std::string> runs_;  // the run tags of the blocks, in order of first meeting
  // The run tag of each series, once one series had a tag.
  std::vector<std::string> seriesTags_;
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

// The run tags of the storm whose marker was just read, in file order, up
// to the next storm's marker (stepped back onto) or the end of the file.
std::vector<std::string> readRunTags(LineReader& in, int storm) {
  const std::string next = stormMarker(storm + 1);
  std::vector<std::string> tags;
  std::string_view line;
  while (in.next(line)) {
    if (line.empty() || line[0] != '#') continue;
    if (isMarker(line, next)) {
      in.back();
      break;
    }
    if (!isBlockMarker(line)) continue;
    const std::string_view tag = runTagOf(line);
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
      tags.emplace_back(tag);
  }
  return tags;
}

// Runs are named by their duration; where durations repeat, by duration
// and pattern; where that does not tell them apart, by storm and run.
void nameRuns(std::vector<WbnmEvent>& events, const std::vector<size_t>& runs) {
  std::vector<int> level(events.size(), 0);
  std::vector<int> runNumber(events.size(), 0);
  for (size_t i = 0, k = 0; i < runs.size(); ++i) {
    const size_t e = runs[i];
    k = events[e].startsStorm ? 1 : k + 1;
    runNumber[e] = static_cast<int>(k);
  }
  auto rename = [&](size_t e) {
    WbnmEvent& ev = events[e];
    const RunTagFields f = splitRunTag(ev.runTag);
    const bool duration = f.parsed && isWholeNumber(f.duration);
    if (level[e] == 0 && duration) {
      ev.name = std::string(f.duration);
      ev.nameIsDuration = true;
    } else if (level[e] <= 1 && duration && isWord(f.pattern)) {
      level[e] = 1;
      ev.name = std::string(f.duration) + "min_p" + std::string(f.pattern);
      ev.nameIsDuration = false;
    } else if (level[e] == 0 && !ev.name.empty()) {
      // keeps the storm's own name (its title's, or "storm<n>")
    } else {
      level[e] = 2;
      ev.name = "storm" + intText(ev.storm) + "_run" + intText(runNumber[e]);
      ev.nameIsDuration = false;
    }
  };
  for (size_t e : runs) rename(e);
  for (int round = 0; round < 3; ++round) {
    bool clash = false;
    for (size_t e : runs) {
      if (level[e] >= 2) continue;
      for (size_t other = 0; other < events.size(); ++other) {
        if (other == e || events[other].name != events[e].name) continue;
        clash = true;
        ++level[e];
        break;
      }
    }
    if (!clash) break;
    for (size_t e : runs) rename(e);
  }
}

}  // namespace

void readWbnm(LineReader& in, const ReaderContext& context, const WbnmEvent& event) {
  WbnmReader(in, context, event).read();
}

std::vector<WbnmEvent> readWbnmEvents(LineReader& in, Console& console,
                                      const std::string& fileName) {
  const int count = readStormCount(in, "Issue with Storm Block in file: " + fileName + " .");
  console.para("A total of " + intText(count) + " storms were identified in the storm block.");
  // Events are added as their storms are found, so a count that the file
  // does not back up allocates nothing.
  const std::string failure = "\n\nIssue with populating event names within: " + fileName + " .";
  std::vector<WbnmEvent> events;
  std::vector<size_t> runs;  // the events that are runs of a tagged storm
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
    std::string titleName = eventNameFromTitle(line);
    const bool named = !rtrim(titleName).empty();
    if (!named) titleName = "storm" + intText(i);
    const std::vector<std::string> tags = readRunTags(in, i);
    if (tags.empty()) {
      events.push_back({i, "", true, titleName, named});
      continue;
    }
    for (size_t t = 0; t < tags.size(); ++t) {
      runs.push_back(events.size());
      events.push_back({i, tags[t], t == 0, titleName, named});
    }
  }
  nameRuns(events, runs);
  console.line(" Multiple WBMN Event Names Sucessfully Read:");
  for (const WbnmEvent& e : events) {
    const std::string name(rtrim(e.name));
    if (!e.runTag.empty())
      console.para("Event " + name + " was identified: run " + e.runTag + " of storm " +
                   intText(e.storm) + ".");
    else if (e.nameIsDuration)
      console.para("Duration " + name + " mins was identified.");
    else
      console.para("Event " + name + " was identified: storm " + intText(e.storm) +
                   " has no duration in its title.");
  }
  return events;
}

bool beginsLikeWbnm(std::string_view firstBytes) {
  return firstBytes.starts_with("#####START_") ||
         firstBytes.find("\n#####START_") != std::string_view::npos;
}

}  // namespace quorvet
