// The system calls of platform.h on POSIX.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "support/platform.h"

namespace quorvet::platform {

namespace {

int fdOf(intptr_t native) { return static_cast<int>(native); }

FileIdentity identityOfStat(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

#ifdef MADV_HUGEPAGE
constexpr size_t kLargePage = size_t{2} << 20;
#endif

}  // namespace

PathInfo pathInfo(const std::string& path) {
  PathInfo info;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) info.error = errno;
    return info;
  }
  info.kind = S_ISREG(st.st_mode)   ? PathKind::File
              : S_ISDIR(st.st_mode) ? PathKind::Folder
                                    : PathKind::Other;
  if (info.kind == PathKind::File) info.size = static_cast<uint64_t>(st.st_size);
  info.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return info;
}

FileIdentity identityOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return identityOfStat(st);
}

uint64_t File::size() {
  struct stat st;
  if (!isOpen() || fstat(fdOf(native_), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

FileIdentity File::identity() {
  struct stat st;
  if (!isOpen() || fstat(fdOf(native_), &st) != 0) return {};
  return identityOfStat(st);
}

size_t File::readAt(uint64_t offset, void* to, size_t count) {
  if (!isOpen()) return 0;
  char* out = static_cast<char*>(to);
  size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(fdOf(native_), out + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

namespace {
// Puts all of `bytes` with `put(from, count, done)`, a write(2) or pwrite(2)
// of the bytes from `done` on, going on after a short write or a signal;
// false with `error` set on a failure.
template <typename Put>
bool putAll(std::string_view bytes, std::atomic<int>& error, Put put) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = put(bytes.data() + done, bytes.size() - done, done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = errno;
      return false;
    }
    done += static_cast<size_t>(count);
  }
  return true;
}
}  // namespace

bool File::writeAll(std::string_view bytes) {
  if (!isOpen()) {
    error_ = EBADF;
    return false;
  }
  return putAll(bytes, error_, [&](const char* from, size_t count, size_t) {
    return ::write(fdOf(native_), from, count);
  });
}

bool File::position(uint64_t& offset) {
  if (!isOpen()) return false;
  const off_t at = ::lseek(fdOf(native_), 0, SEEK_CUR);
  if (at < 0) return false;
  offset = static_cast<uint64_t>(at);
  return true;
}

bool File::writeAllAt(uint64_t offset, std::string_view bytes) {
  if (!isOpen()) {
    error_ = EBADF;
    return false;
  }
  return putAll(bytes, error_, [&](const char* from, size_t count, size_t done) {
    return ::pwrite(fdOf(native_), from, count, static_cast<off_t>(offset + done));
  });
}

bool File::seekTo(uint64_t offset) {
  if (isOpen() && ::lseek(fdOf(native_), static_cast<off_t>(offset), SEEK_SET) >= 0) return true;
  error_ = isOpen() ? errno : EBADF;
  return false;
}

bool File::close() {
  if (!isOpen()) return true;
  const int fd = fdOf(std::exchange(native_, kClosed));
  if (::close(fd) != 0 && errno != EINTR) {
    error_ = errno;
    return false;
  }
  return true;
}

File openForReading(const std::string& path) {
  File file;
  // Non-blocking, so that opening a FIFO cannot stall; only regular files
  // are kept.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    file.error_ = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return file;
  }
  // Reads of a regular file do not care, but a clear flag is the usual state.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.native_ = fd;
  return file;
}

File createForWriting(const std::string& path) {
  File file;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    file.error_ = errno;
  else
    file.native_ = fd;
  return file;
}

File createNewBeside(std::string& nameTemplate, const std::string& model) {
  File file;
  const int fd = mkostemp(nameTemplate.data(), O_CLOEXEC);
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  // Read once: umask() both reads and sets it, which threads making files
  // at once must not race on.
  static const mode_t mask = [] {
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  // Only the permission bits of a file replaced, within the umask: never
  // setuid, setgid or sticky, nor a link's bits.
  struct stat st;
  const bool replaced = lstat(model.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  fchmod(fd, (replaced ? st.st_mode : 0666) & 0777 & ~mask);
  file.native_ = fd;
  return file;
}

bool isNullDevice(const std::string& path) {
  struct stat st, null;
  return stat(path.c_str(), &st) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(st.st_mode) &&
         st.st_rdev == null.st_rdev;
}

LargeBuffer::LargeBuffer(size_t size) : size_(size) {
#ifdef MADV_HUGEPAGE
  if (size >= kLargePage) {
    // Large pages must start at a 2 MiB boundary: a page more is mapped
    // and the unaligned ends are given back.
    const size_t length = (size + kLargePage - 1) & ~(kLargePage - 1);
    void* const mapped = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kLargePage - 1) & ~uintptr_t{kLargePage - 1};
    if (aligned > start) ::munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kLargePage;
    if (end > aligned + length)
      ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    // A request, not a condition: systems without large pages ignore it.
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    data_ = reinterpret_cast<char*>(aligned);
    capacity_ = mapped_ = length;
    return;
  }
#endif
  data_ = new char[std::max<size_t>(size, 1)];
  capacity_ = size;
}

void LargeBuffer::releaseFrom(size_t offset) noexcept {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t from = (offset + page - 1) / page * page;
  if (mapped_ == 0 || from >= mapped_) return;
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
  // The large page that `from` falls in is made of small pages from now
  // on: what is kept of it, when first touched, then takes only the small
  // pages it uses, not the whole large page.
  const size_t large = from & ~(kLargePage - 1);
  if (large != from)
    ::madvise(data_ + large, std::min(kLargePage, mapped_ - large), MADV_NOHUGEPAGE);
#endif
  // A large page that is only partly given back is split first.
  ::madvise(data_ + from, mapped_ - from, MADV_DONTNEED);
}

void LargeBuffer::release() noexcept {
  if (mapped_ != 0)
    ::munmap(data_, mapped_);
  else
    delete[] data_;
  data_ = nullptr;
  size_ = capacity_ = mapped_ = 0;
}

namespace {
void (*interruptionCleanUp)() = nullptr;
}  // namespace

int checkWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

std::string symbolicLinkTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "";
  std::string link(static_cast<size_t>(PATH_MAX), '\0');
  const ssize_t size = readlink(path.c_str(), link.data(), link.size());
  if (size <= 0) return "";
  link.resize(static_cast<size_t>(size));
  return link;
}

namespace {
extern "C" void cleanUpAndEnd(int signalNumber) {
  if (interruptionCleanUp) interruptionCleanUp();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}
}  // namespace

void keepInterruptionsOffThisThread() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signalNumber);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void onInterruption(void (*cleanUp)()) {
  interruptionCleanUp = cleanUp;
  struct sigaction action {};
  action.sa_handler = cleanUpAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction before {};
    // A signal ignored by whoever started the run (nohup) stays ignored.
    if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

int replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
int removeFileInCleanUp(const char* path) { return ::unlink(path) == 0 ? 0 : errno; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool writeToStandardOutput(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

FolderListing listFolder(const std::string& folder) {
  FolderListing listing;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    listing.error = errno;
    return listing;
  }
  for (;;) {
    errno = 0;  // readdir tells the end from a failure only by errno
    const dirent* entry = readdir(dir);
    if (!entry) {
      listing.error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.names.emplace_back(name);
  }
  closedir(dir);
  return listing;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void prepareConsole() {}
void restoreConsole() {}

void shareOneHeap() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace quorvet::platform

#endif  // _WIN32
