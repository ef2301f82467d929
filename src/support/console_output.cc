/*
 * Buffers standard output in a fixed 64 KiB array, which is written out on sync, when it is full,
 * on destruction and from the interruption clean-up; the clean-up finds the one instance through
 * programOutput. writing_ serves as a try-lock: a second writer returns at once instead of waiting
 * or writing the same bytes again. xsputn() stores filled_ only after copying, so a writer never
 * sends bytes not yet in place.
 */
#include "support/console_output.h"

#include <algorithm>
#include <cstring>

#include "support/interruption.h"
#include "support/platform.h"

namespace quorvet {

namespace {

std::atomic<ConsoleOutput*> programOutput{nullptr};

}  // namespace

ConsoleOutput::ConsoleOutput() {
  programOutput.store(this);
  addInterruptionCleanUp(writeOutOnInterruption);
}

ConsoleOutput::~ConsoleOutput() {
  writeOut();
  programOutput.store(nullptr);
}

void ConsoleOutput::writeOutOnInterruption() {
  if (ConsoleOutput* output = programOutput.load()) output->writeOut();
}

bool ConsoleOutput::writeOut() noexcept {
  bool free = false;
  if (!writing_.compare_exchange_strong(free, true)) return true;  // being written out
  const size_t filled = filled_.load();
  const bool written = platform::writeToStandardOutput(text_, filled);
  filled_.store(0);
  writing_.store(false);
  return written;
}

std::streamsize ConsoleOutput::xsputn(const char* text, std::streamsize count) {
  size_t done = 0;
  const size_t total = static_cast<size_t>(count);
  while (done < total) {
    size_t filled = filled_.load();
    // Text longer than the free space goes out in pieces: a full buffer is written out before the
    // copy goes on.
    if (filled == kCapacity) {
      writeOut();
      filled = filled_.load();
    }
    const size_t part = std::min(kCapacity - filled, total - done);
    std::memcpy(text_ + filled, text + done, part);
    // Only now does an interruption see the new text.
    filled_.store(filled + part);
    done += part;
  }
  return count;
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

int ConsoleOutput::sync() { return writeOut() ? 0 : -1; }

}  // namespace quorvet
