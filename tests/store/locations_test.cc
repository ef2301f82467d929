#include "store/locations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace quorvet {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One peak that a file enters: a series' values, or a peak it states.
struct Entered {
  const char* name;
  std::vector<float> values;  // one value for a stated peak
  bool stated = false;
};

void enter(LocationTable& table, const std::vector<Entered>& file, const PeakColumn& column) {
  for (const Entered& e : file) {
    if (e.stated) {
      recordStatedPeak(table, e.name, e.values.front(), column);
      continue;
    }
    Series s;
    s.name = e.name;
    s.values.assign(e.values.begin(), e.values.end());
    s.valueCount = static_cast<int>(e.values.size());
    recordSeriesPeak(table, s, column);
  }
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A file converted on a table of its own and entered in the run's table at
// its turn must leave what entering it there directly leaves: the same
// locations in the same order, the same peaks and the same file for each,
// including ties, NaN and infinite values and peaks that a file states.
TEST(LocationTable, KeptEntriesGiveTheSameTableAsEnteringDirectly) {
  const std::vector<Entered> first = {
      {"A", {1, 5, 3}}, {"B", {kNaN, kNaN}}, {"C", {-kInf, -kInf}}, {"D", {2, kNaN, 4}},
      {"E", {7}, true}, {"F", {kNaN}, true}, {"G", {-kInf, 1}},
  };
  const std::vector<Entered> second = {
      {"a", {5, 5}},        // a tie keeps the first file
      {"B", {kNaN, 2}},     // a number beats a peak that is NaN
      {"C", {-kInf}},       // minus infinity never becomes a peak
      {"H", {kNaN}},        // a new location without a peak
      {"D", {9}},           // a higher peak
      {"E", {3}, true},     // a lower stated peak loses
      {"F", {1}, true},     // a stated number beats a stated NaN
      {"D", {kInf, 1}},     // the same location twice in one file
      {"G", {kNaN}, true},  // a stated NaN loses to a peak
      {"I", {kNaN}, true},  // ... but is the peak of a new location
      {" b ", {6, kNaN}},   // names compared as words
  };
  const PeakColumn one{false, 1, 1};
  const PeakColumn two{false, 1, 2};
  LocationTable direct;
  enter(direct, first, one);
  enter(direct, second, two);

  LocationTable run;
  enter(run, first, one);
  LocationTable own;
  std::vector<PeakEntry> kept;
  own.keepEntries(&kept);
  enter(own, second, two);
  for (const PeakEntry& entry : kept) recordPeakEntry(run, entry, two);

  ASSERT_EQ(direct.count(), run.count());
  for (int k = 1; k <= direct.count(); ++k) {
    EXPECT_EQ(direct.name(k), run.name(k));
    EXPECT_TRUE(sameBits(direct.groupPeak(k, 1), run.groupPeak(k, 1))) << direct.name(k);
    EXPECT_EQ(direct.groupPeakFile(k, 1), run.groupPeakFile(k, 1)) << direct.name(k);
  }
  EXPECT_EQ(1, run.groupPeakFile(run.find("A"), 1));  // the tie
  EXPECT_EQ(6.0f, run.groupPeak(run.find("B"), 1));
}

}  // namespace
}  // namespace quorvet
