// Blocks of numbers without times.
//
//   [name line]       any text; names the block
//   1.5 2.0 3.1       one or more lines of numbers, free form
//   ...
//
// A block ends at a blank line or at a line that is not all numbers; a text
// line there names the next block. Without a name line the first line of
// the block names it. The value number serves as the time.
//
// Failures and limit messages name the line of the file itself.
#include <string>

#include "driver/run.h"
#include "readers/reader_support.h"
#include "readers/readers.h"
#include "support/file_names.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

class RowsReader {
 public:
  RowsReader(Run& run, LineReader& in) : run_(run), in_(in) {}

  void read() {
    std::string name;
    while (findBlock(name)) {
      if (!readBlock(name)) return;
    }
  }

 private:
  bool next(std::string_view& line) {
    ++run_.LINENO;
    if (!in_.next(line)) return false;
    ++line_;
    return true;
  }
  void back() {
    in_.back();
    --line_;
  }

  // Reads up to the first line of numbers and steps back onto it; `name`
  // is the first line met that is not blank.
  bool findBlock(std::string& name) {
    name.clear();
    bool named = false;
    std::string_view line;
    for (;;) {
      if (!next(line)) return false;
      if (blankLine(line)) continue;
      if (!named) {
        name = std::string(cut(removetabs(line), kNameLength));
        named = true;
      }
      if (numberLineWithoutTabs(line) && rowNumbers(line) >= 1) break;
    }
    back();
    return true;
  }

  // Numbers on a data line. A line that holds NaN or Infinity among its
  // numbers is still a data line: those words are values, not text, and
  // treating the line as text would drop the whole row.
  static int rowNumbers(std::string_view line) {
    const int nn = numberofnumbers(line);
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
    return trimf(line.substr(0, comment).substr(list.position())).empty() ? count : nn;
  }

  // Returns false when the file ended inside the block.
  bool readBlock(const std::string& name) {
    SeriesStore& store = run_.store;
    if (store.NTS() >= kMaxSeries) tooManySeries(run_, line_ + 1);
    Series& s = store.append();
    const std::string_view shown = rtrim(name);
    s.id = shown.empty() ? filename(run_.inputName) : std::string(shown);
    run_.console.line("Extracting row data for " + std::string(shown));

    std::string_view line;
    bool ended = true;
    while (next(line)) {
      const int nn = rowNumbers(line);
      if (nn < 1) {
        ended = false;
        break;
      }
      if (s.nval + nn > kMaxValues) tooManyValues(run_, line_, s.id);
      ListReader list(line);
      for (int k = 0; k < nn; ++k) {
        float x = 0;
        if (!list.readReal(x)) badLine(run_, in_);
        s.s.push_back(x);
      }
      s.nval += nn;
    }
    s.ts = 1.0f;
    s.te = static_cast<float>(s.nval);
    s.tts.resize(static_cast<size_t>(s.nval));
    for (int j = 1; j <= s.nval; ++j) s.tts[static_cast<size_t>(j - 1)] = static_cast<float>(j);
    if (ended) return false;
    back();  // the line that ended the block may name the next one
    return true;
  }

  Run& run_;
  LineReader& in_;
  int line_ = 0;  // lines of the file behind the reading position
};

}  // namespace

void readRows(Run& run, LineReader& in) { RowsReader(run, in).read(); }

}  // namespace quorvet
