#include "readers/rorb_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kTitleWidth = 12;  // step and time titles of a heading
constexpr size_t kNameWidth = 10;

// A printed time read exactly: `digits` / 10^`decimals` hours.
struct PrintedTime {
  bool exact = false;  // a plain decimal number, short enough to hold
  long long digits = 0;
  int decimals = 0;
};

// "143.00" -> 14300 and 2 decimals; anything with an exponent or more than
// 15 digits is not taken as exact.
PrintedTime exactTime(std::string_view token) {
  PrintedTime t;
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int count = 0;
  bool point = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (++count > 15) return {};
      t.digits = t.digits * 10 + (c - '0');
      if (point) ++t.decimals;
    } else {
      return {};
    }
  }
  if (count == 0) return {};
  if (negative) t.digits = -t.digits;
  t.exact = true;
  return t;
}

long long powerOfTen(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Minutes as short text: 15 -> "15", 7.5 -> "7.5".
std::string minutesText(double minutes) {
  const double whole = std::round(minutes);
  if (std::fabs(minutes - whole) < 0.005 && std::fabs(whole) < 1e15)
    return intText(static_cast<long long>(whole));
  std::string text = realText(static_cast<float>(minutes));
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

class RorbReader {
 public:
  RorbReader(LineReader& in, const ReaderContext& context, float givenStep)
      : in_(in), context_(context), givenStep_(givenStep > 0 ? givenStep : 0) {}

  void read() {
    context_.store.rowStep = givenStep_;
    std::string_view line;
    if (!skipTo(line, "HYDROGRAPH SUMMARY", "")) return;
    if (!skipTo(line, "HYD001", "HYD0001")) return;
    for (;;) {
      if (containsUpperCase(line, "HYD") && !readTable(line)) break;
      if (!in_.next(line)) break;
    }
    for (int n = 1; n <= context_.store.seriesCount(); ++n) recordPeaks(context_, n);
    if (derivedStep_ > 0)
      context_.console.line("...Time step taken from the printed times: " + intText(derivedStep_) +
                            " minutes");
    if (!shownStep_.empty())
      context_.console.warn("WARNING - The printed times of " + context_.fileName +
                            " show a time step of " + shownStep_ + " minutes, not the " +
                            minutesText(givenStep_) + " minutes given with -dt: its rows are " +
                            "written " + minutesText(givenStep_) + " minutes apart.");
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

  [[noreturn]] void refuseStep(long long step, std::string_view printed) {
    throw ConversionError("ERROR - The time step of " + context_.fileName +
                          " cannot be taken from its printed times: at line " +
                          intText(in_.lineNumber()) + " step " + intText(step) + " is printed at " +
                          std::string(printed) +
                          " hours, which is not the step number times a whole number of "
                          "minutes. Give the step in minutes with -dt, for example -dt5.");
  }

  // Without a given step, every row must stand at exactly its step number
  // times one whole number of minutes, the same for the whole file.
  void deriveStep(long long step, std::string_view token) {
    const PrintedTime t = exactTime(token);
    const long long scale = powerOfTen(t.decimals);
    if (!t.exact || (t.digits * 60) % scale != 0) refuseStep(step, token);
    const long long minutes = t.digits * 60 / scale;
    if (step == 0) {
      if (minutes != 0) refuseStep(step, token);
      return;
    }
    if (minutes % step != 0 || minutes / step <= 0) refuseStep(step, token);
    if (derivedStep_ == 0) derivedStep_ = minutes / step;
    if (minutes / step != derivedStep_) refuseStep(step, token);
  }

  // With a given step: notes the step the printed times show when a row's
  // time is further from its step number times the given step than the
  // last printed digit.
  void compareWithGivenStep(long long step, std::string_view token, float hours, int rows,
                            long long firstStep, float firstHours) {
    if (!shownStep_.empty()) return;
    const PrintedTime t = exactTime(token);
    if (!t.exact) return;
    const double unit = 1.0 / static_cast<double>(powerOfTen(t.decimals));
    const double printed = static_cast<double>(t.digits) * unit;
    const double expected = static_cast<double>(step) * givenStep_ / 60.0;
    if (!(std::fabs(printed - expected) > unit * (1 + 1e-9))) return;
    double shown = 0;
    if (rows > 1 && step > firstStep)
      shown =
          (static_cast<double>(hours) - firstHours) * 60.0 / static_cast<double>(step - firstStep);
    else if (step > 0)
      shown = printed * 60.0 / static_cast<double>(step);
    if (shown > 0) shownStep_ = minutesText(shown);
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
    long long firstStep = 0, lastStep = 0;
    float firstHours = 0;
    bool ended = false;
    while (isDataLine(line)) {
      ++rows;
      ListReader list(line);
      int step = 0;
      float hours = 0;
      if (!list.readInt(step)) failAtRow(context_, in_.lineNumber(), line);
      const size_t timeFrom = list.position();
      if (!list.readReal(hours)) failAtRow(context_, in_.lineNumber(), line);
      std::string_view token = trim(line.substr(timeFrom, list.position() - timeFrom));
      while (!token.empty() && token.back() == ',')
        token = rtrim(token.substr(0, token.size() - 1));
      if (rows == 1 && step < 0)
        throw ConversionError("ERROR - The hydrograph table of " + context_.fileName +
                              " starts at step " + intText(step) + " at line " +
                              intText(in_.lineNumber()) + ": steps count from 0.");
      if (rows > 1 && static_cast<long long>(step) != lastStep + 1)
        throw ConversionError("ERROR - Step " + intText(step) + " at line " +
                              intText(in_.lineNumber()) + " of " + context_.fileName +
                              " does not follow step " + intText(lastStep) +
                              ": the step numbers of a hydrograph table must count up by one.");
      if (rows == 1) {
        firstStep = step;
        firstHours = hours;
      }
      lastStep = step;
      if (givenStep_ > 0)
        compareWithGivenStep(step, token, hours, rows, firstStep, firstHours);
      else
        deriveStep(step, token);
      for (int n = first; n <= last; ++n) {
        float q = 0;
        if (!list.readReal(q)) failAtRow(context_, in_.lineNumber(), line);
        store.at(n).values.push_back(q);
      }
      if (!in_.next(line)) {
        ended = true;
        break;
      }
    }
    // A row of stars (a step number too wide for its field, say) is no end
    // of the table.
    if (!ended && numbersBesideStars(line) >= 0) failAtStars(context_, in_.lineNumber());
    if (givenStep_ <= 0 && derivedStep_ == 0)
      throw ConversionError("ERROR - The time step of " + context_.fileName +
                            " cannot be taken from its printed times: the table that ends at "
                            "line " +
                            intText(in_.lineNumber()) +
                            " has no row after step 0. Give the step in minutes with -dt, for "
                            "example -dt5.");

    // Row j stands at its step number times the step; .ts2 shows the same
    // times, in hours.
    const float step = givenStep_ > 0 ? givenStep_ : static_cast<float>(derivedStep_);
    store.rowStep = step;
    const float firstTime = firstStep == 0 ? 0.0f : static_cast<float>(firstStep) * step;
    const float lastTime = lastStep == 0 ? 0.0f : static_cast<float>(lastStep) * step;
    for (int n = first; n <= last; ++n) {
      Series& s = store.at(n);
      s.valueCount = rows;
      s.firstTime = firstTime;
      s.lastTime = lastTime;
      s.hourTimes.resize(static_cast<size_t>(rows));
      for (int j = 1; j <= rows; ++j)
        s.hourTimes[static_cast<size_t>(j - 1)] =
            (firstTime + static_cast<float>(j - 1) * step) / 60.0f;
    }
    return !ended;
  }

  LineReader& in_;
  const ReaderContext& context_;
  const float givenStep_;      // minutes; 0 when taken from the file
  long long derivedStep_ = 0;  // minutes, once the printed times gave it
  std::string shownStep_;      // the step the printed times show, when -dt disagrees
};

}  // namespace

void readRorb(LineReader& in, const ReaderContext& context, float givenStep) {
  RorbReader(in, context, givenStep).read();
  // RORB computes in metric units only: its flows are in m3/s.
  context.store.flowUnit = "m3/s";
}

bool beginsLikeRorbBatchSummary(std::string_view firstBytes) {
  return firstBytes.find("RORBWin Batch Run Summary") != std::string_view::npos;
}

bool beginsLikeRorbOutput(std::string_view firstBytes) {
  return !beginsLikeRorbBatchSummary(firstBytes) &&
         (firstBytes.find("Hydrograph summary") != std::string_view::npos ||
          firstBytes.find("RORBWin Output File") != std::string_view::npos);
}

}  // namespace quorvet
