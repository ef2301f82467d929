// The hydrographs of the conversion under way.
//
// Series are numbered from 1 (n = 1..NTS) and values from 1 (j = 1..NVAL).
// Columns grow on demand and are reused from event to event and file to
// file: nothing is allocated or cleared in proportion to the limits. A value
// slot beyond what a reader stored reads as 0.0.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

constexpr int kMaxSeries = 10000;     // series in the store
constexpr int kMaxValues = 10000;     // values per series, rows of a block
constexpr int kMaxLocations = 10000;  // entries of the location table
constexpr int kMaxFiles = 1000;       // input files in one run
constexpr int kMaxGroups = 100;       // file arguments
constexpr size_t kNameLength = 100;   // characters of a series name

struct Series {
  std::string id;           // ID: name without trailing blanks
  int nval = 0;             // NVAL
  float ts = 0;             // TS: time of the first value, minutes
  float te = 0;             // TE: time of the last value, minutes
  int js = 0;               // JS: first increment of the common axis
  int je = 0;               // JE: last increment of the common axis
  std::string type;         // URBS_HYD_TYPE
  std::vector<float> s;     // S: values (total flows for WBNM)
  std::vector<float> sloc;  // SLOC: WBNM local flows
  std::vector<float> tts;   // TTS: time of each value in hours, for .ts2

  float S(int j) const { return j >= 1 && j <= static_cast<int>(s.size()) ? s[j - 1] : 0.0f; }
  float SLOC(int j) const {
    return j >= 1 && j <= static_cast<int>(sloc.size()) ? sloc[j - 1] : 0.0f;
  }
  float TTS(int j) const { return j >= 1 && j <= static_cast<int>(tts.size()) ? tts[j - 1] : 0.0f; }
};

class SeriesStore {
 public:
  int NTS() const { return nts_; }
  Series& at(int n) { return series_[static_cast<size_t>(n - 1)]; }
  const Series& at(int n) const { return series_[static_cast<size_t>(n - 1)]; }

  /// Adds series NTS+1 with no name and no values, and returns it.
  Series& append();
  /// Drops the series of the previous event (NTS = 0); their columns are kept
  /// for reuse.
  void resetEvent() { nts_ = 0; }

  /// Row times T(j) of the block being read, minutes once converted.
  std::vector<float> T;
  /// Row date texts of URBS -date files.
  std::vector<std::string> DATE_STR;

 private:
  std::vector<Series> series_;
  int nts_ = 0;
};

}  // namespace quorvet
