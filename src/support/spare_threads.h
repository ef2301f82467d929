// How many threads besides its own a conversion may start for one file
// (to read a large table in parts at once): one less than the machine's
// cores, unless a group's files are already converted side by side.
#pragma once

namespace quorvet {

int spareThreads();

/// Sets spareThreads() while it lives, then puts the old value back.
class SpareThreadsSetting {
 public:
  explicit SpareThreadsSetting(int threads);
  ~SpareThreadsSetting();
  SpareThreadsSetting(const SpareThreadsSetting&) = delete;
  SpareThreadsSetting& operator=(const SpareThreadsSetting&) = delete;

 private:
  int before_;
};

}  // namespace quorvet
