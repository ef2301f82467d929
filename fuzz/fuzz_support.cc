#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "store/time_base.h"
#include "writers/writers.h"

namespace quorvet::fuzzing {

OutputFile& nullOutput() {
  static OutputFile out("/dev/null", open("/dev/null", O_WRONLY));
  return out;
}

OutputFile& nullLocalOutput() {
  static OutputFile out("/dev/null", open("/dev/null", O_WRONLY));
  return out;
}

void chooseOutput(Run& run, size_t size) {
  run.opt.output = static_cast<OutputForm>(size % 3);
  run.opt.zeroStart = (size / 3) % 2;
  run.opt.zeroEnd = (size / 6) % 2;
  run.opt.hours = run.opt.output == OutputForm::Csv && (size / 12) % 2;
  run.opt.maxColumns = run.opt.output == OutputForm::Csv ? static_cast<int>(size / 24 % 4) : 0;
}

void convertEvent(Run& run, int event, const std::function<void()>& read) {
  run.event = event;
  run.store.resetEvent();
  run.axis.rowTimes.clear();
  run.store.T.clear();
  read();
  timebase(run);
  OutputFile& main = nullOutput();
  OutputFile* local = run.opt.input == InputKind::Wbnm ? &nullLocalOutput() : nullptr;
  main.buffer().clear();
  if (local) local->buffer().clear();
  writeOutput(run, main, local);
  main.flush();
  if (local) local->flush();
}

void convertTwoFiles(Run& run, std::string_view text,
                     const std::function<void(LineReader&)>& read) {
  endsOrReturns([&] {
    for (const std::string_view file : {text, text.substr(text.size() / 2)}) {
      LineReader in(file);
      run.LINENO = 0;
      convertEvent(run, 1, [&] { read(in); });
      ++run.NF;
      run.FNAME.push_back("fuzz" + std::to_string(run.NF));
    }
  });
}

MemoryFile::MemoryFile(const char* name) : fd_(memfd_create(name, 0)) {
  if (fd_ < 0) std::abort();
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }

void MemoryFile::assign(std::string_view bytes) {
  if (ftruncate(fd_, 0) != 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
}

}  // namespace quorvet::fuzzing
