// DURNA fixed-field files: blocks of a header, the times and the values.
//
//   columns 1-2    type code QT, HT, HQ, QH or RF (either case)
//   columns 3-5    anything but the letter R
//   columns 6-10   name; a number (or nothing) is zero-filled to 5 digits
//   columns 11-15  number of values V
//   then V times (hours) and V values, eight fields of 10 characters a line
//
// A field is a number whose blanks are ignored: "  25" is 25.0, an empty
// field is 0. Lines between blocks that are not headers are skipped.
#include <string>
#include <type_traits>

#include "driver/run.h"
#include "readers/reader_support.h"
#include "readers/readers.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kFieldWidth = 10;
constexpr size_t kFieldsPerLine = 8;

std::string_view field(std::string_view line, size_t from, size_t width) {
  if (from >= line.size()) return {};
  return line.substr(from, width);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool isHeader(std::string_view line) {
  const char code[2] = {upper(line.size() > 0 ? line[0] : ' '),
                        upper(line.size() > 1 ? line[1] : ' ')};
  const std::string_view type(code, 2);
  if (type != "QT" && type != "HT" && type != "HQ" && type != "QH" && type != "RF") return false;
  for (char c : field(line, 2, 3))
    if (upper(c) == 'R') return false;
  return true;
}

// The field with its blanks deleted; false when it is too long to be a
// number of its width.
bool packed(std::string_view text, char (&buf)[kFieldWidth + 1], std::string_view& out) {
  size_t n = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n == kFieldWidth) return false;
    buf[n++] = c;
  }
  out = std::string_view(buf, n);
  return true;
}

// A field of blanks reads as 0; otherwise the packed digits must parse.
template <typename T>
bool fieldNumber(std::string_view text, T& value) {
  char buf[kFieldWidth + 1];
  std::string_view digits;
  if (!packed(text, buf, digits)) return false;
  if (digits.empty()) {
    value = 0;
    return true;
  }
  if constexpr (std::is_same_v<T, int>)
    return parseInt(digits, value);
  else
    return parseReal(digits, value);
}

bool fieldInt(std::string_view text, int& value) { return fieldNumber(text, value); }
bool fieldReal(std::string_view text, float& value) { return fieldNumber(text, value); }

class DurnaReader {
 public:
  DurnaReader(Run& run, LineReader& in) : run_(run), in_(in) {}

  void read() {
    std::string_view line;
    for (;;) {
      do {
        ++run_.LINENO;
        if (!in_.next(line)) return;
      } while (!isHeader(line));
      if (in_.atEnd()) return;  // a header with nothing after it
      readBlock(line);
    }
  }

 private:
  void readBlock(std::string_view header) {
    SeriesStore& store = run_.store;
    const std::string type{upper(header[0]), upper(header[1])};
    const std::string_view nameField = field(header, 5, 5);
    std::string name;
    if (startsLikeNumber(trimf(nameField))) {
      int number = 0;
      if (!fieldInt(nameField, number)) run_.readFailure();
      name = type + aintegerprec0(number, 5);
    } else {
      name = type + std::string(trimf(nameField));
    }
    int v = 0;
    if (!fieldInt(field(header, 10, 5), v)) run_.readFailure();
    if (v <= 0)
      run_.fatal("ERROR - Time-series " + name + " of " + run_.inputName + " at line " +
                 ainteger(run_.LINENO) + " has " + ainteger(v) + " values: at least 1 is needed.");
    if (v > kMaxValues) tooManyValues(run_, run_.LINENO, name);
    if (store.NTS() >= kMaxSeries) tooManySeries(run_, run_.LINENO);

    Series& s = store.append();
    s.id = name;
    run_.console.line("Extracting DURNA data for " + name + " [" + ainteger(v) + " values]");
    s.nval = v;
    s.tts.resize(static_cast<size_t>(v));
    s.s.resize(static_cast<size_t>(v));
    readFields(s.tts);
    readFields(s.s);
    s.ts = s.tts.front() * 60.0f;
    s.te = s.tts.back() * 60.0f;

    if (run_.locations.find(s.id) == 0 && run_.locations.NMID() >= kMaxLocations)
      run_.fatal(limitMessage("DURNA FF", "time-series allowed."));
    registerpeaks(run_, store.NTS(), "DURNA FF");
    run_.console.line("...Finished Extracting Data");
  }

  // Fills `out` from as many lines of eight fields as it needs.
  void readFields(std::vector<float>& out) {
    std::string_view line;
    for (size_t i = 0; i < out.size(); ++i) {
      const size_t k = i % kFieldsPerLine;
      if (k == 0) {
        ++run_.LINENO;
        if (!in_.next(line)) run_.readFailure();
      }
      if (!fieldReal(field(line, k * kFieldWidth, kFieldWidth), out[i])) run_.readFailure();
    }
  }

  Run& run_;
  LineReader& in_;
};

}  // namespace

void readDurna(Run& run, LineReader& in) { DurnaReader(run, in).read(); }

}  // namespace quorvet
