/*
 * A POSIX unit table together with its OutputFile. Units map to slots that hold either an input
 * read whole into memory or an output written through a buffer to a descriptor. An output to an
 * ordinary file goes to a hidden temporary that mkostemp makes beside the target, and close
 * renames it over the target. Temporaries are listed in an atomic array, so a signal handler can
 * unlink them. Inputs are remembered by device and inode so no output replaces them, closed
 * outputs are remembered the same way for writtenThisRun, and openFile loops with the console
 * dialogue until a file opens or a ConversionError ends the run.
 */
#include "support/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/file_names.h"
#include "support/number_format.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr int kSlots = 1000;

[[noreturn]] void fail(const std::string& message) { throw ConversionError(message); }

[[noreturn]] void writeFailed(const std::string& name, const std::string& reason) {
  throw ConversionError("ERROR - Could not write output file " + name + ": " + reason);
}

std::string notOverwritten(const std::string& name) {
  return "  " + name + " is an input file of this run; it is not overwritten.";
}

bool readWhole(int fd, std::string& bytes, int& error) {
  // A regular file is read straight into a string of its size; what a file
  // that grows meanwhile adds, or a pipe gives, comes in chunks after that.
  struct stat st;
  // For a 100-byte file the first read fills the string in place, the next read goes to chunk, and
  // when it returns 0 the result has 100 bytes. A size of zero uses the chunk path from the start.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  char chunk[1 << 16];
  for (;;) {
    // While the pre-sized region still has room, bytes land in place. After that they go through
    // chunk and are appended.
    const bool direct = have < bytes.size();
    char* to = direct ? bytes.data() + have : chunk;
    const size_t room = direct ? bytes.size() - have : sizeof chunk;
    ssize_t got = ::read(fd, to, room);
    if (got == 0) break;
    if (got < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (!direct) bytes.append(chunk, static_cast<size_t>(got));
    have += static_cast<size_t>(got);
  }
  bytes.resize(have);  // a file that shrank meanwhile
  return true;
}

// The hidden files of the outputs being written, removed when a signal
// ends the run: an interrupted run leaves nothing behind.
constexpr int kTemporaries = 1024;
// Each entry points at the c_str of an OutputFile's temporary_. The entry is cleared before that
// string is cleared or the file is renamed.
std::atomic<const char*> temporaries[kTemporaries];

// exchange lets each name be taken and unlinked at most once. The default action is then restored
// and the signal raised again, so the process ends as that signal would end it.
extern "C" void removeTemporariesAndEnd(int signalNumber) {
  for (std::atomic<const char*>& t : temporaries)
    if (const char* name = t.exchange(nullptr)) ::unlink(name);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void removeTemporariesOnSignals() {
  // The handlers are installed at most once per process, when the first output with a temporary is
  // made.
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = removeTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction before {};
    // A signal ignored by whoever started the run (nohup) stays ignored.
    if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

// Claims the first empty entry with a compare-and-swap. It returns -1 when all 1024 entries are
// taken, and that temporary is then not removed on a signal.
int registerTemporary(const char* name) {
  for (int i = 0; i < kTemporaries; ++i) {
    const char* empty = nullptr;
    if (temporaries[i].compare_exchange_strong(empty, name)) return i;
  }
  return -1;
}

// "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file an output replaces: links are followed, also to a file not yet
// written, so that a link stays and the file it names gets the content.
std::string outputTarget(const std::string& name) {
  std::string path = name;
  // At most 40 links are followed, so a loop of links ends instead of spinning forever.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    // readlink adds no terminator; the string is cut to the length it returns.
    std::string link(static_cast<size_t>(PATH_MAX), '\0');
    const ssize_t size = readlink(path.c_str(), link.data(), link.size());
    if (size <= 0) break;
    link.resize(static_cast<size_t>(size));
    // An absolute link replaces the path. A relative one is resolved against the folder of the
    // link: "out/x" pointing to "y" gives "out/y", while a bare "x" gives "y".
    const bool here = link.front() == '/' || path.find('/') == std::string::npos;
    path = here ? link : folderOf(path) + "/" + link;
  }
  return path;
}

std::string nameIn(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside `target` for mkstemp, short enough for any folder.
std::string temporaryPattern(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  // "dir/table.q" gives "dir/.table.q.XXXXXX", with the name part cut to 200 characters.
  return folder + "." + nameIn(target).substr(0, 200) + ".XXXXXX";
}

// umask can only be read by setting it, so it is set to 0 and put straight back. With umask 022
// this gives 0644.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// A direct output has no temporary, and its target is its own name.
OutputFile::OutputFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {
  target_ = name_;
  buf_.reserve(kBlock);
}

OutputFile::OutputFile(std::string name, int fd, std::string temporary, std::string target)
    : name_(std::move(name)),
      fd_(fd),
      temporary_(std::move(temporary)),
      target_(std::move(target)) {
  // The handlers are installed before the name is registered, so a signal that comes after
  // registration finds the name.
  removeTemporariesOnSignals();
  // registered_ is -1 when the list was full, and then nothing is cleared later.
  registered_ = registerTemporary(temporary_.c_str());
  buf_.reserve(kBlock);
}

OutputFile::~OutputFile() { closeQuietly(); }

// The entry is cleared before the unlink, so the handler no longer sees the name.
void OutputFile::discardTemporary() noexcept {
  if (temporary_.empty()) return;
  if (registered_ >= 0) temporaries[registered_].store(nullptr);
  registered_ = -1;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

void OutputFile::flush() {
  // An empty buffer never fails, even on a closed output.
  if (buf_.empty()) return;
  // Text written to a closed output is dropped and ends the run. The message tells whether the
  // output was closed for reuse.
  if (fd_ < 0) {
    buf_.clear();
    writeFailed(name_,
                reused_ ? "it was closed to be opened again under another name" : "it is closed");
  }
  size_t done = 0;
  while (done < buf_.size()) {
    // A partial write continues from where it stopped.
    ssize_t put = ::write(fd_, buf_.data() + done, buf_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // The buffer is emptied before the throw, so a later close does not write the same text
      // again.
      buf_.clear();
      writeFailed(name_, std::strerror(error));
    }
    done += static_cast<size_t>(put);
  }
  buf_.clear();
}

void OutputFile::close() {
  // On an output that is already closed, close only reports, through flush, any text written
  // since.
  if (fd_ < 0) return flush();  // text written after the close is an error
  flush();
  int fd = fd_;
  // fd_ is cleared before close can fail, so the descriptor is never closed twice.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    discardTemporary();
    writeFailed(name_, std::strerror(error));
  }
  if (temporary_.empty()) return;
  // rename replaces the target in one step, so the target holds either the old file or the whole
  // new one.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    discardTemporary();
    writeFailed(name_, std::strerror(error));
  }
  // After a successful rename the temporary's name belongs to the target, so the name leaves the
  // signal list and is never unlinked.
  if (registered_ >= 0) temporaries[registered_].store(nullptr);
  registered_ = -1;
  temporary_.clear();
}

void OutputFile::closeQuietly() noexcept {
  if (fd_ < 0) return;
  // Only a direct output is flushed, with its errors ignored. A temporary is removed anyway, so
  // its text is not written.
  if (temporary_.empty()) {
    try {
      flush();
    } catch (const ConversionError&) {
    }
  }
  ::close(fd_);
  fd_ = -1;
  discardTemporary();
}

// reused_ changes only the message of a later write; the output stays closed.
void OutputFile::closeForReuse() {
  close();
  reused_ = true;
}

// All 1000 slots exist from the start, numbered from one past the base and never below 10: base
// 1000 gives 1001 to 2000.
UnitTable::UnitTable(Console& console, int base) : console_(console), slots_(kSlots) {
  const int first = base > 9 ? base : 9;
  for (int i = 0; i < kSlots; ++i) slots_[i].unit = first + i + 1;
}

UnitTable::~UnitTable() { closeAll(); }

int UnitTable::openInput(std::string_view name) { return openUnit(name, Kind::Input); }
int UnitTable::openOutput(std::string_view name) { return openUnit(name, Kind::Output); }

int UnitTable::openUnit(std::string_view name, Kind kind) {
  // Blanks around the name are dropped both before and after cutting it to 1000 characters.
  std::string working(trim(cut(trim(name), 1000)));
  if (working.empty()) {
    throw ConversionError(std::string("Empty filename specified.  Bailing out.  Please contact ") +
                              supportEmail() + ".",
                          ConversionError::Start::AfterBlankLine,
                          ConversionError::Close::PromptDirectly);
  }
  Slot* slot = nullptr;
  // The first closed slot is reused, so a unit freed by close is handed out again.
  for (Slot& s : slots_)
    if (!s.open) {
      slot = &s;
      break;
    }
  if (!slot) {
    throw ConversionError("No free file numbers.", ConversionError::Start::OnCurrentLine,
                          ConversionError::Close::WithoutPrompt);
  }
  // openFile returns only once a file is open; every other outcome throws and leaves the slot
  // closed.
  openFile(std::move(working), kind, *slot);
  slot->open = true;
  return slot->unit;
}

void UnitTable::protectInput(const std::string& name) {
  struct stat st;
  // Inputs are identified by device and inode, so another path to the same file, such as a hard
  // link or a relative name, is protected too.
  if (stat(name.c_str(), &st) == 0 && !isInput(st)) inputs_.emplace_back(st.st_dev, st.st_ino);
}

bool UnitTable::isInput(const struct stat& st) const {
  for (const auto& [dev, ino] : inputs_)
    if (dev == st.st_dev && ino == st.st_ino) return true;
  return false;
}

bool UnitTable::writtenThisRun(const std::string& name) const {
  struct stat st;
  // A name that does not exist now cannot have been written.
  if (stat(name.c_str(), &st) != 0) return false;
  for (const auto& [dev, ino] : written_)
    if (dev == st.st_dev && ino == st.st_ino) return true;
  return false;
}

UnitTable::Slot* UnitTable::holder(const std::string& name) {
  struct stat st;
  // Matches by identity for inputs and for outputs written in place, which have an empty
  // targetBase.
  if (stat(name.c_str(), &st) == 0)
    for (Slot& s : slots_)
      if (s.open && (s.in || s.out) && s.targetBase.empty() && s.dev == st.st_dev &&
          s.ino == st.st_ino)
        return &s;
  // An output written beside its target holds the target's name.
  const std::string target = outputTarget(name);
  struct stat folder;
  // If the target's folder cannot be found, no output can be waiting to replace a file in it.
  if (stat(folderOf(target).c_str(), &folder) != 0) return nullptr;
  // Outputs beside their target are matched by the folder's identity plus the base name, because
  // the target file may not exist yet.
  const std::string base = nameIn(target);
  for (Slot& s : slots_)
    if (s.open && s.out && !s.targetBase.empty() && s.folderDev == folder.st_dev &&
        s.folderIno == folder.st_ino && s.targetBase == base)
      return &s;
  return nullptr;
}

void UnitTable::noteWritten(const std::string& target) {
  struct stat st;
  // This runs after the rename, so the identity recorded is that of the file now at the target.
  if (stat(target.c_str(), &st) == 0) written_.emplace_back(st.st_dev, st.st_ino);
}

std::string UnitTable::namePrompt(const std::string& name) {
  console_.newline();
  console_.text("Check file exists and press enter or enter another file name: ");
  std::string answer;
  if (!console_.readLine(answer))
    fail("ERROR - Cannot open " + name + ": no console input to give another file name.");
  // At most 80 characters of the answer are kept, then trimmed. A blank answer retries the same
  // name.
  std::string typed(trim(cut(answer, 80)));
  if (typed.empty()) {
    console_.newline();
    console_.line("No file name entered.  Trying file again...");
    return name;
  }
  return typed;
}

void UnitTable::openFile(std::string name, Kind kind, Slot& slot) {
  for (;;) {
    name = cleanPath(name);
    console_.newline();
    console_.text("Trying to open file " + name + "...");
    struct stat st;
    // The st filled here is reused for the input's identity and for the protection check below.
    const bool exists = stat(name.c_str(), &st) == 0;

    if (kind == Kind::Input) {
      if (!exists) {
        console_.newline();
        console_.line("CHECK 0008 - \"" + name + "\" cannot be found");
        name = namePrompt(name);
        continue;
      }
      // A device or a pipe may never end (/dev/zero): only files are read.
      if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        console_.newline();
        fail("ERROR - Could not read input file " + name + ": not a file");
      }
      int fd = ::open(name.c_str(), O_RDONLY);
      int error = 0;
      std::string bytes;
      if (fd < 0) error = errno;
      // A failed open keeps its errno in error; readWhole sets error on a failed read.
      bool ok = fd >= 0 && readWhole(fd, bytes, error);
      if (fd >= 0) ::close(fd);
      if (!ok) {
        console_.newline();
        fail("ERROR - Could not read input file " + name + ": " + std::strerror(error));
      }
      slot.in = std::make_unique<InputFile>(name, std::move(bytes));
      slot.out.reset();
      // The identity comes from the stat taken before the open.
      slot.dev = st.st_dev;
      slot.ino = st.st_ino;
      slot.targetBase.clear();
      if (!isInput(st)) inputs_.emplace_back(st.st_dev, st.st_ino);
      console_.line("OK.");
      console_.line("Opened File Unit:" + formatInt(slot.unit, 4));
      return;
    }

    if (Slot* other = holder(name)) {
      console_.newline();
      console_.text(name + " is already open, close it? ");
      std::string answer;
      if (!console_.readLine(answer))
        fail("ERROR - Cannot open " + name +
             ": it is open already and no console input can answer.");
      // Only an answer starting with Y or y counts as yes; an empty line is a no.
      const bool yes = !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
      if (yes && other->in) {
        // Replacing a file this run is reading would destroy its input.
        console_.newline();
        console_.line(notOverwritten(name));
        name = namePrompt(name);
        continue;
      }
      if (!yes) {
        name = namePrompt(name);
        continue;
      }
      // The slot stays marked open; only its file is closed. Its unit must
      // not be written again: that would mix two outputs in one file.
      try {
        // The earlier output is finished and recorded as written before this one replaces it. A
        // failure here ends the run with a shorter message.
        other->out->closeForReuse();
        noteWritten(other->out->target());
      } catch (const ConversionError&) {
        throw ConversionError("  Unable to close file.", ConversionError::Start::OnCurrentLine,
                              ConversionError::Close::WithoutPrompt);
      }
    } else if (exists && isInput(st)) {
      console_.newline();
      console_.line(notOverwritten(name));
      name = namePrompt(name);
      continue;
    }

    for (;;) {
      // The name is examined again on each retry, because the user may have created the folder or
      // closed the file meanwhile.
      const bool exists = stat(name.c_str(), &st) == 0;
      int error = 0;
      if (exists && !S_ISREG(st.st_mode)) {
        // A device is written directly; a folder fails to open.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd >= 0) {
          struct stat made;
          fstat(fd, &made);
          slot.out = std::make_unique<OutputFile>(name, fd);
          slot.in.reset();
          slot.dev = made.st_dev;
          slot.ino = made.st_ino;
          slot.targetBase.clear();
          console_.line("OK.  File Unit:" + formatInt(slot.unit, 4));
          return;
        }
        error = errno;
      } else {
        const std::string target = outputTarget(name);
        struct stat folder {};
        // A file that may not be written is not replaced either.
        if (exists && ::access(target.c_str(), W_OK) != 0) {
          error = errno;
        } else {
          std::string temporary = temporaryPattern(target);
          // mkostemp replaces the X's with a unique suffix and creates the file exclusively.
          int fd = mkostemp(temporary.data(), O_CLOEXEC);
          if (fd >= 0) {
            // The temporary gets the replaced file's permission bits, or those a new file would
            // get under the umask, because mkostemp creates it with mode 0600.
            fchmod(fd, exists ? st.st_mode & 07777 : newFileMode());
            // The folder's identity lets holder find this output by its target before the target
            // exists.
            stat(folderOf(target).c_str(), &folder);
            slot.out = std::make_unique<OutputFile>(name, fd, std::move(temporary), target);
            slot.in.reset();
            // A zero identity together with a target name marks an output written beside its
            // target.
            slot.dev = 0;
            slot.ino = 0;
            slot.folderDev = folder.st_dev;
            slot.folderIno = folder.st_ino;
            slot.targetBase = nameIn(target);
            console_.line("OK.  File Unit:" + formatInt(slot.unit, 4));
            return;
          }
          error = errno;
        }
      }
      console_.line("Can't Open");
      console_.line("");
      console_.line(" Can't open: " + name);
      console_.line("");
      console_.line(" Another application or user maybe using it,");
      console_.line("    or the file's folder does not exist.");
      console_.line(" If so, close the file or create file path.");
      // The loop retries while pause returns true; a false pause ends the run with the last error.
      if (!console_.pause())
        fail("ERROR - Could not create output file " + name + ": " + std::strerror(error));
    }
  }
}

UnitTable::Slot& UnitTable::slotOf(int unit) {
  // Units are offset from the first slot's unit, and at() throws for anything out of range.
  return slots_.at(static_cast<size_t>(unit - slots_.front().unit));
}

void UnitTable::close(int& unit) {
  // A unit outside 1001..2000 for the default base is ignored and left unchanged.
  if (unit < slots_.front().unit || unit > slots_.back().unit) return;
  Slot& slot = slotOf(unit);
  if (slot.open) {
    std::unique_ptr<OutputFile> out = std::move(slot.out);
    slot.in.reset();
    slot.open = false;
    if (out) {
      // close renames the temporary over the target, so noteWritten then records the target's new
      // identity.
      out->close();  // may throw: the driver reports it
      noteWritten(out->target());
    }
    console_.line("...Closed File Unit:" + formatInt(slot.unit, 4));
    unit = 0;
  }
  slot.open = false;
}

// Outputs are dropped with closeQuietly, so their temporaries are removed and no target is
// replaced.
void UnitTable::closeAll() noexcept {
  for (Slot& s : slots_) {
    if (s.out) s.out->closeQuietly();
    s.out.reset();
    s.in.reset();
    s.open = false;
  }
}

InputFile& UnitTable::input(int unit) { return *slotOf(unit).in; }
OutputFile& UnitTable::output(int unit) { return *slotOf(unit).out; }

}  // namespace quorvet
