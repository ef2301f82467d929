#include "store/time_base.h"

#include <algorithm>
#include <cmath>

#include "driver/run.h"
#include "support/number_format.h"
#include "support/number_text.h"

namespace quorvet {

namespace {

void report(Run& run) {
  const TimeAxis& a = run.axis;
  run.console.newline();
  run.console.line("Minimum time:" + formatFixed(a.TMIN, 12, 2));
  run.console.line("Maximum time:" + formatFixed(a.TMAX, 12, 2));
  run.console.line("Time increment:" + formatFixed(a.DT, 10, 4));
  run.console.line("Max increments:" + formatInt(a.NT, 6));
}

// Time of one increment in the unit of TTS: hours, or value numbers for rows.
float ttsStep(const Run& run) {
  return run.opt.input == InputKind::Rows ? run.axis.DT : run.axis.DT / 60.0f;
}

void addZeroAtStart(Run& run) {
  const bool wbnm = run.opt.input == InputKind::Wbnm;
  const float step = ttsStep(run);
  run.axis.TMIN -= run.axis.DT;
  for (int n = 1; n <= run.store.NTS(); ++n) {
    Series& s = run.store.at(n);
    if (static_cast<int>(s.s.size()) < s.nval) s.s.resize(static_cast<size_t>(s.nval), 0.0f);
    s.s.insert(s.s.begin(), 0.0f);
    if (wbnm) {
      if (static_cast<int>(s.sloc.size()) < s.nval)
        s.sloc.resize(static_cast<size_t>(s.nval), 0.0f);
      s.sloc.insert(s.sloc.begin(), 0.0f);
    }
    if (!s.tts.empty()) s.tts.insert(s.tts.begin(), s.tts.front() - step);
    s.nval += 1;
    s.ts -= run.axis.DT;
  }
  run.axis.NT += 1;
  if (!run.axis.rowTimes.empty())
    run.axis.rowTimes.insert(run.axis.rowTimes.begin(), run.axis.rowTimes.front() - run.axis.DT);
}

void addZeroAtEnd(Run& run) {
  const bool wbnm = run.opt.input == InputKind::Wbnm;
  const float step = ttsStep(run);
  run.axis.TMAX += run.axis.DT;
  for (int n = 1; n <= run.store.NTS(); ++n) {
    Series& s = run.store.at(n);
    s.nval += 1;
    s.te += run.axis.DT;
    s.s.resize(static_cast<size_t>(s.nval), 0.0f);
    s.s.back() = 0.0f;
    if (wbnm) {
      s.sloc.resize(static_cast<size_t>(s.nval), 0.0f);
      s.sloc.back() = 0.0f;
    }
    if (!s.tts.empty()) s.tts.push_back(s.tts.back() + step);
  }
  run.axis.NT += 1;
  if (!run.axis.rowTimes.empty())
    run.axis.rowTimes.push_back(run.axis.rowTimes.back() + run.axis.DT);
}

// Series that share one time column (XP, URBS) may change their time step
// part way (60 s while it rains, 600 s when dry). Evenly spaced rows are
// written on the regular axis; otherwise each row keeps its own time.
void useRowTimesWhenUneven(Run& run) {
  TimeAxis& a = run.axis;
  a.rowTimes.clear();
  const InputKind kind = run.opt.input;
  if (kind != InputKind::Xp && kind != InputKind::Urbs) return;
  const std::vector<float>& T = run.store.T;
  if (a.NT < 1 || T.size() < static_cast<size_t>(a.NT)) return;
  bool uneven = false;
  for (int j = 1; j <= a.NT && !uneven; ++j)
    uneven = !(std::fabs(T[static_cast<size_t>(j - 1)] - a.t(j)) <= 0.005f);
  if (!uneven) return;
  a.rowTimes.assign(T.begin(), T.begin() + a.NT);
  run.console.line("WARNING - The time steps of " + run.inputName +
                   " are uneven; each row is written with its own time.");
}

}  // namespace

void timebase(Run& run) {
  TimeAxis& a = run.axis;
  SeriesStore& store = run.store;
  const std::string& file = run.inputName;
  a.TMIN = a.TMAX = a.DT = 0;
  a.NT = 0;

  if (store.NTS() == 0) {
    // Nothing to place: the writers write the header and no rows.
    a.rowTimes.clear();
    report(run);
    return;
  }

  if (run.opt.input == InputKind::Rorb) {
    a.TMIN = run.opt.dt;
    a.TMAX = run.opt.dt * static_cast<float>(store.at(1).nval);
    a.DT = run.opt.dt;
    a.NT = store.at(1).nval;
  } else {
    a.TMIN = store.at(1).ts;
    a.TMAX = store.at(1).te;
    for (int n = 2; n <= store.NTS(); ++n) {
      const Series& s = store.at(n);
      if (s.nval <= 0) continue;  // a block without values has no times
      if (s.ts < a.TMIN) a.TMIN = s.ts;
      if (s.te > a.TMAX) a.TMAX = s.te;
    }
    const Series& first = store.at(1);
    if (first.nval < 2) {
      run.console.line(
          "ERROR - Cannot determine time increment as first time series has less than two values");
      run.stop();
    }
    a.DT = (first.te - first.ts) / static_cast<float>(first.nval - 1);
    if (!(a.DT > 0) || !std::isfinite(a.DT))
      run.fatal("ERROR - Cannot determine time increment of " + file +
                ": the first time series \"" + first.id + "\" has equal or decreasing times.");
    const float span = a.TMAX - a.TMIN;
    // Times this far apart cannot be counted in increments of the axis.
    if (!(std::fabs(std::round(static_cast<double>(span))) < 2.0e9))
      run.fatal("ERROR - The times of " + file + " span too many minutes to build a time axis.");
    const double increments =
        std::isfinite(span) ? std::round(static_cast<double>(span)) / a.DT : 1e30;
    if (!(increments < kMaxValues))
      run.fatal("ERROR - The time axis of " + file + " would need more than " +
                ainteger(kMaxValues) + " increments (from " + areal(a.TMIN) + " to " +
                areal(a.TMAX) + " minutes in steps of " + areal(a.DT) + ").");
    // Halves away from zero; in double, as a span of few but huge steps
    // can be beyond an int.
    const double r = std::round(static_cast<double>(span));
    a.NT = static_cast<int>(static_cast<float>(r) / a.DT + 1.0f);
  }
  report(run);
  useRowTimesWhenUneven(run);

  int longest = a.NT;
  for (int n = 1; n <= store.NTS(); ++n) longest = std::max(longest, store.at(n).nval);
  const int added = (run.opt.zeroStart ? 1 : 0) + (run.opt.zeroEnd ? 1 : 0);
  if (added > 0 && longest + added > kMaxValues)
    run.fatal("ERROR - Adding zero flow to the hydrographs of " + file + " would exceed " +
              ainteger(kMaxValues) + " values in a time-series.");
  if (run.opt.zeroStart) addZeroAtStart(run);
  if (run.opt.zeroEnd) addZeroAtEnd(run);
}

void placeSeries(Run& run) {
  const TimeAxis& a = run.axis;
  const bool whole = run.opt.input == InputKind::Rorb || run.opt.input == InputKind::Urbs;
  const float half = a.DT / 2.0f;
  // Series nearly always share their first and last times: the search along
  // the axis is made once for each distinct pair.
  bool known = false;
  float knownFrom = 0, knownTo = 0;
  int knownJs = 0, knownJe = 0;
  for (int n = 1; n <= run.store.NTS(); ++n) {
    Series& s = run.store.at(n);
    if (whole) {
      s.js = 1;
      s.je = a.NT;
      continue;
    }
    int js = 0, je = 0;
    const float from = s.ts - half;
    const float to = s.te + half;
    if (known && from == knownFrom && to == knownTo) {
      js = knownJs;
      je = knownJe;
    } else {
      for (int j = 1; j <= a.NT; ++j)
        if (a.t(j) > from) {
          js = j;
          break;
        }
      for (int j = 1; j <= a.NT && a.t(j) < to; ++j) je = j;
      known = true;
      knownFrom = from;
      knownTo = to;
      knownJs = js;
      knownJe = je;
    }
    // A series wholly outside the axis, or without values, gets an empty
    // placement: no cells are written for it.
    if (js == 0 || je < js || s.nval <= 0) js = je = 0;
    s.js = js;
    s.je = je;
  }
}

}  // namespace quorvet
