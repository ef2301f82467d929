#include "support/blocks_in_order.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "support/work_aside.h"

namespace quorvet {

namespace {

// Blocks are taken in order by whichever thread is free; this thread hands
// the made ones to the file in order. At most kAhead blocks are made and
// not yet handed over, each in a buffer of its own, so memory stays small
// whatever the size of the output.
constexpr size_t kAhead = 4;

class SharedBlocks {
 public:
  SharedBlocks(size_t blocks, const MakeBlock& make)
      : blocks_(blocks), make_(make), ready_(kAhead, false) {
    for (size_t i = 0; i < kAhead; ++i) made_.push_back(takeSpareBuffer());
  }
  ~SharedBlocks() {
    for (std::string& buffer : made_) keepSpareBuffer(std::move(buffer));
  }
  SharedBlocks(const SharedBlocks&) = delete;
  SharedBlocks& operator=(const SharedBlocks&) = delete;

  /// The spare thread: makes blocks until none is left or stop() is called.
  void help() {
    // However it ends, this thread must hear of it.
    struct Finish {
      SharedBlocks& shared;
      ~Finish() {
        {
          std::lock_guard<std::mutex> lock(shared.mutex_);
          shared.helperEnded_ = true;
        }
        shared.changed_.notify_all();
      }
    } finish{*this};
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || canTake() || taken_ == blocks_; });
      if (stop_ || taken_ == blocks_) return;
      makeNext(lock);
    }
  }

  /// This thread: hands block after block to `out`, making blocks itself
  /// while the next in order is not ready.
  void writeAll(OutputFile& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (written_ < blocks_) {
      const size_t place = written_ % kAhead;
      if (ready_[place]) {
        // The output's buffer is empty (the last block was written whole);
        // it takes the made block and its old buffer is kept for a later
        // one. The block is written here, not by the writer thread: with
        // both threads making blocks, a third that woke for every block
        // would share the two cores with them and was measured slower.
        out.buffer().swap(made_[place]);
        made_[place].clear();
        ready_[place] = false;
        ++written_;
        lock.unlock();
        changed_.notify_all();
        out.flush();
        lock.lock();
      } else if (canTake()) {
        makeNext(lock);
      } else {
        changed_.wait(lock, [&] { return ready_[place] || helperEnded_; });
        if (!ready_[place] && helperEnded_) return;  // the helper failed on it: see finish()
      }
    }
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
  }

  size_t written() const { return written_; }

 private:
  // Another block may be taken: one is left, and it has a free place.
  bool canTake() const { return taken_ < blocks_ && taken_ < written_ + kAhead; }

  // Takes the next block and makes it with the lock let go meanwhile.
  void makeNext(std::unique_lock<std::mutex>& lock) {
    const size_t block = taken_++;
    std::string text;
    text.swap(made_[block % kAhead]);
    lock.unlock();
    make_(block, text);
    lock.lock();
    made_[block % kAhead].swap(text);
    ready_[block % kAhead] = true;
    changed_.notify_all();
  }

  const size_t blocks_;
  const MakeBlock& make_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> made_;
  std::vector<bool> ready_;
  size_t taken_ = 0;    // blocks taken by either thread
  size_t written_ = 0;  // blocks handed to the file
  bool stop_ = false;
  bool helperEnded_ = false;
};

void writeBlocksHere(OutputFile& out, size_t from, size_t blocks, const MakeBlock& make) {
  for (size_t block = from; block < blocks; ++block) {
    make(block, out.buffer());
    out.flushIfFull();
  }
}

}  // namespace

void writeBlocksInOrder(OutputFile& out, size_t blocks, const MakeBlock& make) {
  const uint64_t bytes = uint64_t{blocks} * kBlockOfRows;
  if (!WorkAside::worthIt(bytes)) return writeBlocksHere(out, 0, blocks, make);
  SharedBlocks shared(blocks, make);
  WorkAside helper;
  if (!helper.start(bytes, [&] { shared.help(); })) return writeBlocksHere(out, 0, blocks, make);
  // Should this thread fail (the output cannot be written), the spare one
  // stops before the blocks it makes go.
  struct Stop {
    SharedBlocks& shared;
    WorkAside& helper;
    ~Stop() {
      shared.stop();
      helper.join();
    }
  } stop{shared, helper};
  out.flush();  // the text before the blocks: each block goes whole
  shared.writeAll(out);
  if (const std::exception_ptr failure = helper.join()) std::rethrow_exception(failure);
  // The spare thread ended without making a block it took and without a
  // failure: not expected, but the blocks are made again here rather than
  // lost.
  writeBlocksHere(out, shared.written(), blocks, make);
}

}  // namespace quorvet
