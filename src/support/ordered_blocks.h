// Work cut into numbered blocks of text, made on several threads and
// handed on in order on the calling thread: a large table is formatted by
// every core while its rows still reach the file one after another.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorvet {

/// How many threads besides the caller's may make blocks: one less than
/// the machine's cores unless set.
int blockHelpers();

/// Sets blockHelpers() while it lives (0 while a group's files are already
/// converted side by side on every core), then puts the old value back.
class BlockHelpersSetting {
 public:
  explicit BlockHelpersSetting(int helpers);
  ~BlockHelpersSetting();
  BlockHelpersSetting(const BlockHelpersSetting&) = delete;
  BlockHelpersSetting& operator=(const BlockHelpersSetting&) = delete;

 private:
  int before_;
};

/// Calls make(block, text) for every block in [0, count), here and on up to
/// blockHelpers() other threads, and deliver(text) for each block in block
/// order, here. `text` is empty when make gets it; deliver may swap it with
/// a string of its own, whose storage the next block reuses. At most a few
/// blocks per thread are made ahead of the one delivered next. What make
/// or deliver throws ends the work and is thrown here once every helper has
/// stopped.
void makeInOrder(size_t count, const std::function<void(size_t, std::string&)>& make,
                 const std::function<void(std::string&)>& deliver);

}  // namespace quorvet
