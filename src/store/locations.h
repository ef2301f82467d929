// The location table of the run and its peak tables.
//
// Locations are the distinct series names met in the run, in order of first
// appearance, compared as words (case, quotes, tabs and surrounding blanks
// ignored). For every input group the table keeps each location's highest
// value and the file that produced it; a multi-event file has its own table
// with one column per event.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvet {

constexpr float kNoPeak = -99999.0f;

/// Whether `q` takes the place of a location's peak record: when there is no
/// record yet, when it is greater, or when the record is not a number and
/// `q` is (a value that is not a number never replaces one that is).
inline bool beatsRecord(float q, float record, bool hasRecord) {
  if (!hasRecord) return true;
  if (record != record) return q == q;
  return q > record;
}

class LocationTable {
 public:
  int NMID() const { return static_cast<int>(mid_.size()); }
  const std::string& MID(int k) const { return mid_[static_cast<size_t>(k - 1)]; }

  /// Index of the location named `name`, or 0 when it is not in the table.
  int find(std::string_view name) const;
  /// Index of `name`, adding it when new; returns 0 when adding it would
  /// exceed `limit` entries.
  int findOrAdd(std::string_view name, int limit);

  /// Group peaks MQ(k, g) / MI(k, g); kNoPeak / 0 when none.
  float MQ(int k, int g) const;
  int MI(int k, int g) const;
  void setGroupPeak(int k, int g, float q, int file);

  /// Event peaks MQM(k, e) / MIM(k, e) of the multi-event file under way.
  void startEvents(int nev);
  int NEV() const { return nev_; }
  float MQM(int k, int e) const;
  int MIM(int k, int e) const;
  void setEventPeak(int k, int e, float q, int file);

 private:
  std::vector<std::string> mid_;
  std::unordered_map<std::string, int> index_;
  std::vector<std::vector<float>> mq_;  // [g-1][k-1]
  std::vector<std::vector<int>> mi_;
  int nev_ = 0;
  std::vector<float> mqm_;  // [(k-1) * nev + (e-1)]
  std::vector<int> mim_;
};

}  // namespace quorvet
