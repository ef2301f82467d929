#include "readers/urbs_reader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"
#include "support/work_aside.h"

namespace quorvet {

namespace {

constexpr size_t kFieldWidth = 9;
constexpr size_t kTypesSkip = 19;  // types, and names read again, without -date
constexpr size_t kDateWidth = 25;  // date-time text of a -date row

std::vector<std::string> fields(std::string_view line, size_t skip, int count) {
  std::vector<std::string> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    out[static_cast<size_t>(i)] =
        std::string(rtrim(fieldAt(line, skip + static_cast<size_t>(i) * kFieldWidth, kFieldWidth)));
  return out;
}

// Occurrences of `word` (case as written); a match resumes the search one
// character after its end.
int occurrences(std::string_view line, std::string_view word) {
  int count = 0;
  size_t at = line.find(word);
  while (at != std::string_view::npos) {
    ++count;
    at = line.find(word, at + word.size() + 1);
  }
  return count;
}

// Days before a year since 1900, and the calendar rules of the dates.
bool isLeapYear(int y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

int daysInMonth(int m, int y) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  if (m == 2 && isLeapYear(y)) return 29;
  return kDays[m - 1];
}

long long daysBefore(int year) {
  // Whole years from 1900 to year - 1, with their leap days.
  auto leapsUpTo = [](long long y) { return y / 4 - y / 100 + y / 400; };
  const long long years = year - 1900;
  return 365 * years + leapsUpTo(year - 1) - leapsUpTo(1899);
}

class UrbsReader {
 public:
  UrbsReader(LineReader& in, const ReaderContext& context, bool datedRows)
      : in_(in), context_(context), date_(datedRows) {}

  void read() {
    std::string_view line;
    findParameterLine(line);
    readCounts(line);
    findRule(line);
    readNames(line);
    findFirstRow(line);
    readRows(line);

    SeriesStore& store = context_.store;
    for (int n = 1; n <= store.seriesCount(); ++n) recordPeaks(context_, n);
    context_.console.line("...Finished Extracting Data");
  }

 private:
  void required(std::string_view& line) {
    if (!in_.next(line)) failAtLine(in_.lineNumber() + 1);
  }
  [[noreturn]] static void stopWith(const std::string& message) {
    throw ConversionError(message, ConversionError::Start::OnCurrentLine);
  }

  void findParameterLine(std::string_view& line) {
    for (;;) {
      if (!in_.next(line))
        throw ConversionError("ERROR - Could not find \"DATA PARAMETERS :\" line");
      if (sameName(fieldAt(line, 0, 17), "DATA PARAMETERS :")) return;
    }
  }

  // The count after "<key> =" or "<key>=", whichever stands later; -1 when
  // neither is on the line.
  int count(std::string_view line, std::string_view spaced, std::string_view tight) {
    const size_t a = line.find(spaced), b = line.find(tight);
    size_t after = std::string_view::npos;
    if (a != std::string_view::npos) after = a + spaced.size();
    if (b != std::string_view::npos && (a == std::string_view::npos || b > a))
      after = b + tight.size();
    if (after == std::string_view::npos) return -1;
    int value = 0;
    if (!ListReader(line.substr(after)).readInt(value))
      stopWith("ERROR - Reading number of locations and/or values from URBS .q file.");
    return value;
  }

  void readCounts(std::string_view line) {
    locationCount_ = count(line, "Locations =", "Locations=");
    rowCount_ = count(line, "Values =", "Values=");
    if (locationCount_ < 1 || rowCount_ < 1)
      stopWith("ERROR - Could not read number of locations and/or values from URBS .q file.");
    context_.console.para("Number of Hydrographs: " + intText(locationCount_));
    context_.console.line("Number of Values:      " + intText(rowCount_));
    countsLine_ = in_.lineNumber();
  }

  // Every row holds a time and a value per location, each at least a digit
  // and what ends it: counts the rest of the file cannot hold are refused
  // before anything is sized from them. The names may give another count of
  // locations than the header: they are checked again with it.
  void refuseCountsBeyondRest(int locations) {
    const uint64_t values = uint64_t{static_cast<uint32_t>(rowCount_)} *
                            (uint64_t{static_cast<uint32_t>(locations)} + 1);
    refuseCountsBeyondFile(context_, countsLine_,
                           intText(locations) + " locations of " + intText(rowCount_) + " values",
                           2 * values, in_.text().size() - in_.offset());
  }

  void findRule(std::string_view& line) {
    for (;;) {
      if (!in_.next(line))
        throw ConversionError(
            "ERROR - Could not find \"---------------\" line above hydrograph locations");
      if (line.find("------------") != std::string_view::npos) return;
    }
  }

  void readNames(std::string_view& line) {
    refuseCountsBeyondRest(locationCount_);
    const size_t typesSkip = date_ ? kDateWidth : kTypesSkip;
    required(line);
    std::vector<std::string> names =
        date_ ? fields(line, kDateWidth, locationCount_) : fields(trim(line), 0, locationCount_);

    required(line);
    const bool typesLine =
        line.find("Calc") != std::string_view::npos || line.find("Recd") != std::string_view::npos;
    if (!typesLine) {
      // Already the first row (or a line before it): look at it again.
      in_.back();
    } else {
      const int nCalc = occurrences(line, "Calc"), nRecd = occurrences(line, "Recd");
      if (nCalc + nRecd != locationCount_) {
        Console& console = context_.console;
        console.para(
            "WARNING - Number of timeseries not equal to not find \"Locations\", trying again.");
        locationCount_ = nCalc + nRecd;
        console.para("nCalc hydrographs = " + intText(nCalc));
        console.para("nRecd hydrographs = " + intText(nRecd));
        refuseCountsBeyondRest(locationCount_);
        std::vector<std::string> types = fields(line, typesSkip, locationCount_);
        for (std::string& t : types) t = std::string(trim(t));
        // The names line again, read in the columns of the types.
        in_.back();
        in_.back();
        required(line);
        names = fields(line, typesSkip, locationCount_);
        for (int i = 0; i < locationCount_; ++i) {
          const std::string& type = types[static_cast<size_t>(i)];
          std::string& name = names[static_cast<size_t>(i)];
          if (!sameName(type, "Calc")) name = std::string(trim(name)) + " - " + type;
        }
      }
    }

    SeriesStore& store = context_.store;
    seriesOf_.assign(static_cast<size_t>(locationCount_), 0);
    for (int i = 0; i < locationCount_; ++i) {
      std::string name(trim(names[static_cast<size_t>(i)]));
      if (!context_.wants(name)) continue;
      store.append().name = std::move(name);
      seriesOf_[static_cast<size_t>(i)] = store.seriesCount();
    }
  }

  bool isFirstRow(std::string_view line) const {
    if (line.find("--") != std::string_view::npos || isBlankLine(line)) return false;
    if (!date_) return startsLikeNumberPastBlanks(line);
    for (std::string_view word : {"Catchment", "Dav", "Urbanised"})
      if (line.find(word) != std::string_view::npos) return false;
    return startsLikeNumberPastBlanks(fieldAt(line, kDateWidth - 1, std::string_view::npos));
  }

  void findFirstRow(std::string_view& line) {
    for (;;) {
      if (!in_.next(line)) stopWith("ERROR - Failed to find any hydrograph data in URBS .q file");
      if (isFirstRow(line)) break;
    }
    context_.console.para("Reading URBS hydrographs...");
    in_.back();
    context_.console.para("RnVal = " + intText(rowCount_));
  }

  // Reads one value of a row that may run on over the following lines: a
  // line that has run out of items (blanks, or one comma before its end)
  // hands over to the next.
  static void readRunOn(LineReader& in, ListReader& list, std::string_view& line, float& value) {
    for (;;) {
      const size_t from = list.position();
      if (list.readReal(value)) return;
      if (from == 0 || !restIsSeparator(line.substr(from))) failAtLine(in.lineNumber());
      if (!in.next(line)) failAtLine(in.lineNumber() + 1);
      list = ListReader(line);
    }
  }
  static bool restIsSeparator(std::string_view rest) {
    bool comma = false;
    for (char c : rest) {
      if (c == ',' && !comma) {
        comma = true;
      } else if (c != ' ' && c != '\t') {
        return false;
      }
    }
    return true;
  }
  void readRows(std::string_view& line) {
    SeriesStore& store = context_.store;
    const size_t v = static_cast<size_t>(rowCount_);
    store.sharedTimes.resize(v);
    std::vector<float> hours(v);
    store.reserveValues(1, v);
    if (date_) {
      double firstHours = 0;
      for (size_t j = 0; j < v; ++j) {
        required(line);
        std::string date(fieldAt(line, 0, kDateWidth));
        date.resize(kDateWidth, ' ');
        ListReader list(fieldAt(line, kDateWidth, std::string_view::npos));
        for (const int n : seriesOf_) {
          float q = 0;
          if (!list.readReal(q)) failAtLine(in_.lineNumber());
          if (n > 0) store.at(n).values.push_back(q);
        }
        const double h = hoursSince1900(date);
        if (j == 0) firstHours = h;
        context_.console.line("j = " + intText(static_cast<long long>(j + 1)) +
                              " datestr = " + std::string(rtrim(date)));
        store.sharedTimes[j] = static_cast<float>((h - firstHours) * 60.0);
        hours[j] = static_cast<float>(h - firstHours);
      }
    } else {
      // A location left out is read into a column of its own that no
      // series keeps: row j of each half goes to its place j, so the
      // halves never meet there.
      FlowColumn leftOut = store.newColumn();
      if (store.seriesCount() < locationCount_) leftOut.resize(v);
      columns_.clear();
      for (const int n : seriesOf_) {
        if (n > 0) store.at(n).values.resize(v);
        columns_.push_back(n > 0 ? store.at(n).values.data() : leftOut.data());
      }
      readPlainRowsInHalves(hours);
    }
    for (int n = 1; n <= store.seriesCount(); ++n) {
      Series& s = store.at(n);
      s.valueCount = rowCount_;
      s.firstTime = store.sharedTimes.front();
      s.lastTime = store.sharedTimes.back();
      // Times in hours are for .ts2 only; other forms take them from the axis.
      if (context_.keepHourTimes) s.hourTimes.assign(hours.begin(), hours.end());
    }
  }

  // Rows [from, to) of a table without dates, from the next line of `in`.
  void readPlainRows(LineReader& in, size_t from, size_t to, std::vector<float>& hours) const {
    SeriesStore& store = context_.store;
    std::string_view line;
    for (size_t j = from; j < to; ++j) {
      if (!in.next(line)) failAtLine(in.lineNumber() + 1);
      ListReader list(line);
      readRunOn(in, list, line, hours[j]);
      for (float* column : columns_) readRunOn(in, list, line, column[j]);
      store.sharedTimes[j] = hours[j] * 60.0f;
    }
  }

  // A large table is read in two halves at once, the second from the line
  // where it starts if every row is one line. That holds when the first
  // half ends exactly there; otherwise (a row ran on) the second half's work
  // is dropped and the first half's reader goes on alone.
  void readPlainRowsInHalves(std::vector<float>& hours) {
    const size_t v = static_cast<size_t>(rowCount_);
    const std::string_view text = in_.text();
    const size_t start = in_.offset();
    const size_t firstLineEnd = text.find('\n', start);
    if (v < 2 || firstLineEnd == std::string_view::npos) return readPlainRows(in_, 0, v, hours);
    const uint64_t bytes = uint64_t{firstLineEnd + 1 - start} * v;
    if (!WorkAside::worthIt(bytes)) return readPlainRows(in_, 0, v, hours);
    const size_t guess = start + (firstLineEnd + 1 - start) * (v / 2);
    const size_t lineEnd =
        guess < text.size() ? text.find('\n', guess - 1) : std::string_view::npos;
    if (lineEnd == std::string_view::npos) return readPlainRows(in_, 0, v, hours);
    const size_t split = lineEnd + 1;
    size_t firstRows = 0;
    for (size_t at = start; at < split; at = text.find('\n', at) + 1) ++firstRows;
    if (firstRows >= v) return readPlainRows(in_, 0, v, hours);
    const int linesBefore = in_.lineNumber() + static_cast<int>(firstRows);

    LineReader second = in_.startingAt(split, linesBefore);
    WorkAside aside;
    if (!aside.start(bytes, [&] { readPlainRows(second, firstRows, v, hours); }))
      return readPlainRows(in_, 0, v, hours);  // no thread to be had
    readPlainRows(in_, 0, firstRows, hours);
    const std::exception_ptr secondFailure = aside.join();
    if (in_.offset() != split || in_.lineNumber() != linesBefore)
      return readPlainRows(in_, firstRows, v, hours);
    if (secondFailure) std::rethrow_exception(secondFailure);
    in_ = second;
  }

  // Hours from 1900-01-01 00:00 to the date-time text of a -date row.
  static double hoursSince1900(const std::string& date) {
    const std::string shown(rtrim(date));
    auto number = [&](size_t from, size_t width) {
      int value = 0;
      if (!ListReader(std::string_view(date).substr(from, width)).readInt(value))
        stopWith("ERROR - Reading argument value: " + shown);
      return value;
    };
    const int year = number(11, 4);
    if (year < 1900)
      stopWith(std::string("ERROR - Date outside expected range, earlier than 1900. Contact ") +
               supportEmail());
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m)
      if (sameName(std::string_view(date).substr(4, 3), kMonths[m - 1])) month = m;
    if (month == 0) stopWith("ERROR - Unable to extract month from URBS date:" + shown);
    const int day = number(8, 2), hour = number(16, 2), minute = number(19, 2);

    // Whole days and hours are exact in any precision; the minutes are
    // taken as a single-precision fraction of an hour.
    long long days = daysBefore(year);
    for (int m = 1; m < month; ++m) days += daysInMonth(m, year);
    double hours = static_cast<double>(days) * 24.0;
    hours += static_cast<float>(day - 1) * 24.0f;
    hours += static_cast<float>(hour);
    hours += static_cast<float>(minute) / 60.0f;
    return hours;
  }

  LineReader& in_;
  const ReaderContext& context_;
  const bool date_;
  int locationCount_ = 0;  // locations
  int rowCount_ = 0;       // rows
  int countsLine_ = 0;     // the line that gives them
  // The series of each location, from 1; 0 for one the selection leaves out.
  std::vector<int> seriesOf_;
  // Where each location's values go, rows without dates (set before they
  // are read, on two threads).
  std::vector<float*> columns_;
};

}  // namespace

void readUrbs(LineReader& in, const ReaderContext& context, bool datedRows) {
  UrbsReader(in, context, datedRows).read();
}

bool beginsLikeUrbs(std::string_view firstBytes) {
  return firstBytes.find("DATA PARAMETERS") != std::string_view::npos;
}

bool beginsLikeDatedUrbs(std::string_view firstBytes) {
  const size_t parameters = firstBytes.find("DATA PARAMETERS");
  if (parameters == std::string_view::npos) return false;
  static constexpr std::string_view kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
  LineReader lines(firstBytes.substr(parameters));
  for (std::string_view line; lines.next(line);) {
    // "Tue Feb 29 2000 23:30": a day, a month, then the day of the month.
    if (line.size() < 10 || line[3] != ' ' || line[7] != ' ') continue;
    const bool day = std::ranges::find(kDays, line.substr(0, 3)) != std::end(kDays);
    const size_t month = kMonthNames.find(line.substr(4, 3));
    if (day && month != std::string_view::npos && month % 3 == 0 &&
        startsLikeNumber(line.substr(8)))
      return true;
  }
  return false;
}

}  // namespace quorvet
