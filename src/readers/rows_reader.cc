#include "readers/rows_reader.h"

#include <string>

#include "support/file_names.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

class RowsReader {
 public:
  RowsReader(LineReader& in, const ReaderContext& context) : in_(in), context_(context) {}

  void read() {
    std::string name;
    while (findBlock(name)) {
      if (!readBlock(name)) return;
    }
  }

 private:
  // Reads up to the first line of numbers and steps back onto it; `name`
  // is the first line met that is not blank.
  bool findBlock(std::string& name) {
    name.clear();
    bool named = false;
    std::string_view line;
    for (;;) {
      if (!in_.next(line)) return false;
      if (isBlankLine(line)) continue;
      // Stars stand where a row would: a value too wide for its field.
      if (numbersBesideStars(line) >= 0) failAtStars(context_, in_.lineNumber());
      if (!named) {
        name = std::string(cut(withoutTabs(line), kNameLength));
        named = true;
      }
      if (startsLikeNumberPastBlanks(line) && rowNumbers(line) >= 1) break;
    }
    in_.back();
    return true;
  }

  // Numbers on a data line. A line that holds NaN or Infinity among its
  // numbers is still a data line: those words are values, not text, and
  // treating the line as text would drop the whole row.
  static int rowNumbers(std::string_view line) {
    const int nn = countNumbers(line);
    if (nn >= 0) return nn;
    const size_t comment = line.find_first_of("!#");
    ListReader list(line.substr(0, comment));
    int count = 0;
    float x = 0;
    std::string item;
    while (list.readItem(item)) {
      if (!parseReal(item, x)) return nn;
      ++count;
    }
    return trim(line.substr(0, comment).substr(list.position())).empty() ? count : nn;
  }

  // Returns false when the file ended inside the block.
  bool readBlock(const std::string& name) {
    const std::string_view shown = rtrim(name);
    std::string seriesName = shown.empty() ? baseName(context_.fileName) : std::string(shown);
    if (!context_.wants(seriesName)) return skipBlock();
    SeriesStore& store = context_.store;
    Series& s = store.append();
    s.name = std::move(seriesName);
    context_.console.line("Extracting row data for " + std::string(shown));

    std::string_view line;
    bool ended = true;
    while (in_.next(line)) {
      const int nn = rowNumbers(line);
      if (nn < 1) {
        if (numbersBesideStars(line) >= 0) failAtStars(context_, in_.lineNumber());
        ended = false;
        break;
      }
      ListReader list(line);
      for (int k = 0; k < nn; ++k) {
        float x = 0;
        if (!list.readReal(x)) failAtLine(in_.lineNumber());
        s.values.push_back(x);
      }
      s.valueCount += nn;
    }
    s.firstTime = 1.0f;
    s.lastTime = static_cast<float>(s.valueCount);
    s.hourTimes.resize(static_cast<size_t>(s.valueCount));
    for (int j = 1; j <= s.valueCount; ++j)
      s.hourTimes[static_cast<size_t>(j - 1)] = static_cast<float>(j);
    if (ended) return false;
    in_.back();  // the line that ended the block may name the next one
    return true;
  }

  // A block that is not selected: its lines are passed over as readBlock
  // would read them, their numbers not taken.
  bool skipBlock() {
    std::string_view line;
    while (in_.next(line)) {
      if (rowNumbers(line) >= 1) continue;
      if (numbersBesideStars(line) >= 0) failAtStars(context_, in_.lineNumber());
      in_.back();
      return true;
    }
    return false;
  }

  LineReader& in_;
  const ReaderContext& context_;
};

}  // namespace

void readRows(LineReader& in, const ReaderContext& context) { RowsReader(in, context).read(); }

}  // namespace quorvet
