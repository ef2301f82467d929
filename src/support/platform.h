// Everything that differs between POSIX and Windows, behind one small
// interface: the rest of the program includes no system header for files,
// folders or the console.
//
// Two kinds of function live here.
//  - Rules (paths, wildcards, name order, line ends, the Windows command
//    line) are pure and take the operating system as a parameter, so that
//    both sets of rules are tested on every machine. The parameter defaults
//    to the one the program was built for. They sit in platform_rules.cc.
//  - System calls (opening, reading, writing, file identity, listing a
//    folder, the console) act on the machine the program runs on; the POSIX
//    and Windows versions sit in platform_posix.cc and platform_windows.cc.
//
// Names are UTF-8 throughout. On Windows they go to and come from the wide
// ("W") functions, so any name the file system holds can be opened, and files
// are always opened in binary mode: no byte is translated and a Ctrl-Z byte
// is data.
//
// Failures are reported as an errno value (ENOENT, EACCES, ...) on both
// systems, so messages built with std::strerror read the same everywhere.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvet::platform {

enum class Os { Posix, Windows };

#ifdef _WIN32
inline constexpr Os kHostOs = Os::Windows;
#else
inline constexpr Os kHostOs = Os::Posix;
#endif

// ------------------------------------------------------------------ rules

/// The end of every line that the program writes to a file.
constexpr std::string_view lineEnd(Os os) { return os == Os::Windows ? "\r\n" : "\n"; }
inline constexpr std::string_view kLineEnd = lineEnd(kHostOs);

/// True when `c` separates folders: "/" everywhere, "\" on Windows too.
constexpr bool isSeparator(char c, Os os = kHostOs) {
  return c == '/' || (os == Os::Windows && c == '\\');
}

/// A path cut into its folder part and its last name.
struct FolderAndName {
  std::string folder;  // with its trailing separator or drive colon; "" for the current folder
  std::string name;
};

/// Splits after the last separator; on Windows also after a drive letter
/// with no separator following it ("C:Q1*.out" -> "C:" + "Q1*.out", the
/// current folder of drive C). folder + name is always `path`.
FolderAndName splitFolder(std::string_view path, Os os = kHostOs);

/// The last name of `path` ("..\data\x" -> "x" on Windows).
std::string lastName(std::string_view path, Os os = kHostOs);

/// True when `name` matches `pattern`, where "*" matches any run of
/// characters and "?" any one character (UTF-8). POSIX file systems tell letters of
/// different case apart, so there they are compared as they are; on Windows
/// the file system does not, and neither does matching (ASCII letters only:
/// other letters are compared as they are).
bool wildcardMatch(std::string_view pattern, std::string_view name, Os os = kHostOs);

/// The order in which matches are converted: byte order on POSIX; on Windows
/// ignoring the case of ASCII letters (taken as upper case, as NTFS orders
/// names), then byte order between names that
/// differ only in case, so that every run takes the same order.
bool nameLess(std::string_view a, std::string_view b, Os os = kHostOs);

/// Splits a Windows command line into arguments by the rules of Microsoft's
/// C runtime (those of Visual C++ 2008 and later): blanks separate arguments outside double quotes;
/// 2n backslashes before a quote give n backslashes and the quote acts,
/// 2n+1 give n and a literal quote; other backslashes are kept; "" inside a
/// quoted argument is one literal quote and the quoting goes on. The first argument (the program)
/// ends at the first blank outside quotes, backslashes being plain there.
std::vector<std::string> splitWindowsCommandLine(std::string_view line);

/// Quotes `argument` so that splitWindowsCommandLine gives it back whole.
std::string quoteWindowsArgument(std::string_view argument);

// ----------------------------------------------------------- the machine

/// What is at a path.
enum class PathKind { Missing, File, Folder, Other };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  uint64_t size = 0;  // bytes, for a file
  int error = 0;      // errno when `kind` is Missing for a reason other than absence
  /// When the file was last written, in the platform's own units: only
  /// compared with another time of the same file.
  int64_t modified = 0;
};

/// What is at `path`, following symbolic links.
PathInfo pathInfo(const std::string& path);

/// Tells whether two names lead to the same file, whatever the names: the
/// device and inode on POSIX, the volume serial number and file index on
/// Windows (whose C runtime gives every file inode 0). A default identity
/// matches nothing.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool known = false;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.volume == b.volume && a.index == b.index;
  }
};

/// The identity of the file at `path`; not `known` when it cannot be had.
FileIdentity identityOf(const std::string& path);

/// An open file. Move-only; closes itself.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool isOpen() const { return native_ != kClosed; }
  /// errno of the failed open, or of the last failed read or write.
  int error() const { return error_; }

  /// Size in bytes now (64-bit: files beyond 2 GiB are common here).
  uint64_t size();
  FileIdentity identity();

  /// Reads up to `count` bytes at `offset`; returns how many were read:
  /// fewer only at the end of the file or on a failure, which error() then
  /// tells. Several threads may read at once. There is no reading "from
  /// where the last read ended": Windows
  /// moves the file's position on a positioned read and POSIX does not, so
  /// callers keep their own.
  size_t readAt(uint64_t offset, void* to, size_t count);
  /// Writes all of `bytes`; false on a failure, which error() tells.
  bool writeAll(std::string_view bytes);
  /// Where writeAll() writes next, in `offset`; false for a file without
  /// places (a terminal, a pipe), which is written in order only.
  bool position(uint64_t& offset);
  /// Writes all of `bytes` at `offset`; several threads may write other
  /// parts of the file at once. Where writeAll() writes next is then
  /// unknown (Windows moves it, POSIX does not) until seekTo(). False on a
  /// failure, which error() tells.
  bool writeAllAt(uint64_t offset, std::string_view bytes);
  /// Makes writeAll() write at `offset` next; false on a failure, which
  /// error() tells.
  bool seekTo(uint64_t offset);
  /// Closes; false when the system reports that written data was lost.
  bool close();

 private:
  friend File openForReading(const std::string& path);
  friend File createForWriting(const std::string& path);
  friend File createNewBeside(std::string& nameTemplate, const std::string& model);
  static constexpr intptr_t kClosed = -1;
  intptr_t native_ = kClosed;  // a file descriptor, or a Windows HANDLE
  // Atomic: positioned reads and writes of one file may run on several
  // threads at once.
  std::atomic<int> error_ = 0;
};

/// Memory for a large block that is about to be overwritten whole (an input
/// file read at once). Not zero-filled first, and on Linux backed by 2 MiB
/// pages where the system offers them on request: a page fault for every
/// 4 KiB touched is a large part of reading a big file, above all on
/// virtual machines. Move-only; frees itself.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  /// `size` bytes; throws std::bad_alloc when they cannot be had.
  explicit LargeBuffer(size_t size);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  /// The most bytes the block can hold.
  size_t capacity() const { return capacity_; }
  /// Makes the block `size` bytes long (not more than its capacity), keeping
  /// the bytes before that.
  void setSize(size_t size) { size_ = std::min(size, capacity_); }
  /// Gives the memory from byte `offset` to the end back to the system
  /// where it can (a mapped block, on Linux); those bytes are then zeros.
  /// The bytes before `offset` in the same 2 MiB page are then backed by
  /// small pages, so that touching them later takes no more than they need.
  void releaseFrom(size_t offset) noexcept;

 private:
  void release() noexcept;
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t mapped_ = 0;  // bytes mapped for the block; 0 when taken from the heap
};

/// Opens an existing regular file for reading in binary mode. Anything else
/// (a folder, a pipe, a device) is refused with EISDIR or EINVAL before it
/// is read, so nothing can stall on it. Others may read, write, rename or
/// delete the file meanwhile, as on POSIX.
File openForReading(const std::string& path);

/// Creates `path`, or empties it, for writing in binary mode. A folder in
/// the way gives EISDIR on both systems.
File createForWriting(const std::string& path);

/// Creates a new file for writing whose name is `nameTemplate` with its
/// last six characters ("XXXXXX") replaced so that the name is new; the name
/// is left in `nameTemplate`. The file gets the permission bits (0777) of
/// `model` within the umask when that is a file (not a link), else those of
/// any new file (POSIX; Windows has none to give). The file may be removed
/// while it is open.
File createNewBeside(std::string& nameTemplate, const std::string& model);

/// 0 when `path` may be written, else errno (EACCES for a read-only file;
/// EBUSY, on Windows, for a file that another program holds open).
int checkWritable(const std::string& path);

/// What the symbolic link at `path` names, as written in the link; "" when
/// `path` is not a symbolic link (always on Windows, where users rarely may
/// make them).
std::string symbolicLinkTarget(const std::string& path);

/// True when `path` is the null device (/dev/null, NUL), which takes any
/// output and keeps nothing.
bool isNullDevice(const std::string& path);

/// Calls `cleanUp` when the user or the system interrupts the run (Ctrl-C,
/// a closed console window, SIGTERM...), then lets the interruption end the
/// program as it would have. Signals that whoever started the program chose
/// to ignore stay ignored. `cleanUp` may use only removeFileInCleanUp and
/// writeToStandardOutput. Called once (support/interruption.h keeps the
/// list of clean-ups).
void onInterruption(void (*cleanUp)());

/// Called first on a thread the program starts for itself: the signals of
/// onInterruption are then handled on the threads that make files, which
/// stop while their clean-up runs.
void keepInterruptionsOffThisThread();

/// Renames `from` to `to`, replacing `to` when it exists; returns 0 or errno.
int replaceFile(const std::string& from, const std::string& to);

/// Removes a file; returns 0 or errno.
int removeFile(const std::string& path);
/// removeFile for the clean-up of onInterruption: allocates nothing, so it
/// is safe inside a signal handler.
int removeFileInCleanUp(const char* path);

/// Writes `size` bytes to standard output as they are, at once; false when
/// they could not all be written. Allocates nothing, so it is safe inside a
/// signal handler.
bool writeToStandardOutput(const char* bytes, size_t size);

/// True when standard output is a terminal (a console window), not a file
/// or a pipe: only then may a line be overwritten in place.
bool standardOutputIsTerminal();

/// The names in `folder` ("" is the current folder; the folder part of
/// splitFolder is accepted as it is), without "." and "..", in no order.
struct FolderListing {
  std::vector<std::string> names;
  int error = 0;  // errno when the folder could not be read: ENOENT, ENOTDIR, ENOMEM, ...
};
FolderListing listFolder(const std::string& folder);

/// The program's arguments as UTF-8: argv itself on POSIX; on Windows the
/// wide command line, since argv there holds only what the ANSI code page can
/// spell.
std::vector<std::string> programArguments(int argc, char** argv);

/// Readies standard input and output: on Windows the console code pages are
/// set to UTF-8 and both streams are put in binary mode (the program writes
/// its own line ends and reads CR LF itself). Nothing to do on POSIX.
void prepareConsole();
/// Sets the console's code pages back to what they were before
/// prepareConsole(); it runs by itself when the program ends or is
/// interrupted.
void restoreConsole();

/// From now on the threads of the program take their small blocks of memory
/// from one heap. With a heap of its own each thread holds an address range
/// of its own (64 MiB each with glibc, kept after the thread ends), which a
/// limit on address space (ulimit -v) counts: several workers would run out
/// where one does not. Nothing to do on Windows.
void shareOneHeap();

}  // namespace quorvet::platform
