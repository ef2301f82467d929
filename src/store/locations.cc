/*
 * Numbers locations by a normalized form of their names and keeps, per location, the highest value
 * and the file that reached it, in one column per group or, for the file under way, one per event.
 * The recording functions read a column's peak, compare, set it, and can log each entry so that
 * replaying it through recordPeakEntry gives the same result.
 */
#include "store/locations.h"

#include <algorithm>
#include <limits>

#include "support/text.h"

namespace quorvet {

int LocationTable::find(std::string_view name) const {
  auto it = index_.find(normalizedWord(name));
  // 0 means absent, since numbers start at 1.
  return it == index_.end() ? 0 : it->second;
}

int LocationTable::findOrAdd(std::string_view name) {
  std::string key = normalizedWord(name);
  auto it = index_.find(key);
  if (it != index_.end()) return it->second;
  // The key comes from the whole name, while the stored name keeps at most its first 100
  // characters, passed through rtrim.
  names_.emplace_back(rtrim(name.substr(0, std::min<size_t>(name.size(), 100))));
  const int k = count();
  index_.emplace(std::move(key), k);
  return k;
}

float LocationTable::groupPeak(int k, int g) const {
  if (g < 1 || static_cast<size_t>(g) > groupPeaks_.size()) return kNoPeak;
  const auto& column = groupPeaks_[static_cast<size_t>(g - 1)];
  // Columns grow only when set, so a location added after its column last grew reads as kNoPeak.
  return static_cast<size_t>(k) <= column.size() ? column[static_cast<size_t>(k - 1)] : kNoPeak;
}

int LocationTable::groupPeakFile(int k, int g) const {
  if (g < 1 || static_cast<size_t>(g) > groupFiles_.size()) return 0;
  const auto& column = groupFiles_[static_cast<size_t>(g - 1)];
  return static_cast<size_t>(k) <= column.size() ? column[static_cast<size_t>(k - 1)] : 0;
}

void LocationTable::setGroupPeak(int k, int g, float q, int file) {
  if (groupPeaks_.size() < static_cast<size_t>(g)) {
    groupPeaks_.resize(static_cast<size_t>(g));
    groupFiles_.resize(static_cast<size_t>(g));
  }
  auto& peaks = groupPeaks_[static_cast<size_t>(g - 1)];
  auto& files = groupFiles_[static_cast<size_t>(g - 1)];
  if (peaks.size() < static_cast<size_t>(k)) {
    // Grows to all locations known so far: with count() 5, size 2 and k 4, slots 3 to 5 start as
    // kNoPeak with file 0.
    peaks.resize(static_cast<size_t>(count()), kNoPeak);
    files.resize(static_cast<size_t>(count()), 0);
  }
  peaks[static_cast<size_t>(k - 1)] = q;
  files[static_cast<size_t>(k - 1)] = file;
}

void LocationTable::startEvents(int eventCount) {
  eventCount_ = eventCount;
  // The flat layout depends on eventCount_, so old entries are dropped rather than read at shifted
  // places.
  eventPeaks_.clear();
  eventFiles_.clear();
}

float LocationTable::eventPeak(int k, int e) const {
  // With eventCount_ 3, location 2 and event 3 give i = 1 * 3 + 2 = 5.
  const size_t i =
      static_cast<size_t>(k - 1) * static_cast<size_t>(eventCount_) + static_cast<size_t>(e - 1);
  return i < eventPeaks_.size() ? eventPeaks_[i] : kNoPeak;
}

int LocationTable::eventPeakFile(int k, int e) const {
  const size_t i =
      static_cast<size_t>(k - 1) * static_cast<size_t>(eventCount_) + static_cast<size_t>(e - 1);
  return i < eventFiles_.size() ? eventFiles_[i] : 0;
}

void LocationTable::setEventPeak(int k, int e, float q, int file) {
  const size_t i =
      static_cast<size_t>(k - 1) * static_cast<size_t>(eventCount_) + static_cast<size_t>(e - 1);
  if (eventPeaks_.size() <= i) {
    size_t size = static_cast<size_t>(count()) * static_cast<size_t>(eventCount_);
    if (size <= i) size = i + 1;
    eventPeaks_.resize(size, kNoPeak);
    eventFiles_.resize(size, 0);
  }
  eventPeaks_[i] = q;
  eventFiles_[i] = file;
}

namespace {

// The peak that a series of highest value `highest` leaves in `column`.
void raisePeak(LocationTable& table, int k, float highest, const PeakColumn& column) {
  const float peak = table.peak(k, column);
  // A NaN peak counts as minus infinity, so any real highest above it wins, while a NaN highest
  // never does.
  const float best = peak == peak ? peak : -std::numeric_limits<float>::infinity();
  if (highest > best) table.setPeak(k, column, highest);
}

}  // namespace

void recordSeriesPeak(LocationTable& table, const Series& series, const PeakColumn& column) {
  const int k = table.findOrAdd(series.name);
  const int count = std::min<int>(series.valueCount, static_cast<int>(series.values.size()));
  if (std::vector<PeakEntry>* entries = table.keptEntries()) {
    // Only a value above every earlier one, and above minus infinity, can
    // ever become the peak.
    float highest = std::numeric_limits<float>::quiet_NaN();
    for (int j = 0; j < count; ++j) {
      const float v = series.values[static_cast<size_t>(j)];
      // While highest is NaN, !(v <= highest) holds, so the first value above minus infinity
      // starts it; NaN values fail the first test.
      if (v > -std::numeric_limits<float>::infinity() && !(v <= highest)) highest = v;
    }
    // The highest is logged before any comparison with this table, so a replay compares it with
    // its own table's peak.
    entries->push_back({series.name, highest, false});
    raisePeak(table, k, highest, column);
    return;
  }
  const float peak = table.peak(k, column);
  const bool hasPeak = peak == peak;
  // Peak 5 with values 3, 7, 7 ends at 7, set once; a later equal value changes nothing.
  float best = hasPeak ? peak : -std::numeric_limits<float>::infinity();
  bool found = false;
  for (int j = 0; j < count; ++j)
    if (series.values[static_cast<size_t>(j)] > best) {
      best = series.values[static_cast<size_t>(j)];
      found = true;
    }
  if (found) table.setPeak(k, column, best);
}

void recordPeakEntry(LocationTable& table, const PeakEntry& entry, const PeakColumn& column) {
  if (entry.stated) {
    // recordStatedPeak logs the entry itself, so returning here avoids logging it twice.
    recordStatedPeak(table, entry.name, entry.value, column);
    return;
  }
  const int k = table.findOrAdd(entry.name);
  if (std::vector<PeakEntry>* entries = table.keptEntries()) entries->push_back(entry);
  raisePeak(table, k, entry.value, column);
}

void recordStatedPeak(LocationTable& table, std::string_view name, float q,
                      const PeakColumn& column) {
  const int k = table.findOrAdd(name);
  if (std::vector<PeakEntry>* entries = table.keptEntries())
    entries->push_back({std::string(name), q, true});
  // Presence is judged by the file number, not the value, since kNoPeak reads back as an ordinary
  // number.
  const bool hasPeak = table.peakFile(k, column) != 0;
  const float peak = table.peak(k, column);
  // With no peak, q always wins, NaN included; over a NaN peak any non-NaN q wins; otherwise only
  // a strictly greater q.
  const bool wins = !hasPeak || (peak != peak ? q == q : q > peak);
  if (wins) table.setPeak(k, column, q);
}

}  // namespace quorvet
