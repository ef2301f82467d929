// The system calls of platform.h on Windows, through the wide ("W")
// functions of KERNEL32 only, so that quorvet.exe needs no other DLL than
// KERNEL32 and msvcrt.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "support/platform.h"

namespace quorvet::platform {

namespace {

HANDLE handleOf(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// One read or write call moves at most this much; DWORD counts stop at 4 GiB.
constexpr DWORD kMaxTransfer = DWORD{1} << 30;

std::wstring toWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string toUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

// A path for the wide functions. Past MAX_PATH (260) the plain form fails, so
// a long path is made absolute and given the "\\?\" prefix, which lifts the
// limit; "/" and ".." are resolved first, since the prefix turns that off.
std::wstring widePath(const std::string& path) {
  std::wstring wide = toWide(path);
  if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return wide;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return wide;
  full.resize(got);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

// The errno value that the C runtime gives for a Windows error, so that
// messages read as on POSIX.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file open
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    default:
      return EIO;
  }
}

int lastErrno() { return errnoOf(GetLastError()); }

// Opens whatever is at `path` (a folder too) only to ask about it.
HANDLE openToQuery(const std::string& path) {
  return CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileIdentity identityOfHandle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

}  // namespace

PathInfo pathInfo(const std::string& path) {
  PathInfo result;
  const HANDLE h = openToQuery(path);
  if (h == INVALID_HANDLE_VALUE) {
    const int error = lastErrno();
    if (error != ENOENT) result.error = error;
    return result;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
    result.kind = PathKind::Other;  // a device such as NUL or CON, or a pipe
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.kind = PathKind::Folder;
  } else {
    result.kind = PathKind::File;
    result.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    result.modified =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
  }
  CloseHandle(h);
  return result;
}

FileIdentity identityOf(const std::string& path) {
  const HANDLE h = openToQuery(path);
  if (h == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = identityOfHandle(h);
  CloseHandle(h);
  return identity;
}

uint64_t File::size() {
  LARGE_INTEGER size;
  if (!isOpen() || !GetFileSizeEx(handleOf(native_), &size)) return 0;
  return static_cast<uint64_t>(size.QuadPart);
}

FileIdentity File::identity() {
  return isOpen() ? identityOfHandle(handleOf(native_)) : FileIdentity{};
}

size_t File::readAt(uint64_t offset, void* to, size_t count) {
  if (!isOpen()) return 0;
  char* out = static_cast<char*>(to);
  size_t done = 0;
  while (done < count) {
    // An offset in the OVERLAPPED block makes a synchronous read positioned.
    OVERLAPPED at = {};
    const uint64_t from = offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, kMaxTransfer));
    DWORD got = 0;
    if (!ReadFile(handleOf(native_), out + done, want, &got, &at)) {
      if (GetLastError() != ERROR_HANDLE_EOF) error_ = lastErrno();
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool File::writeAll(std::string_view bytes) {
  if (!isOpen()) {
    error_ = EBADF;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kMaxTransfer));
    DWORD put = 0;
    if (!WriteFile(handleOf(native_), bytes.data() + done, want, &put, nullptr)) {
      error_ = lastErrno();
      return false;
    }
    done += put;
  }
  return true;
}

bool File::position(uint64_t& offset) {
  LARGE_INTEGER zero = {}, at = {};
  // Only a disk file has places; a console or a pipe is written in order.
  if (!isOpen() || GetFileType(handleOf(native_)) != FILE_TYPE_DISK ||
      !SetFilePointerEx(handleOf(native_), zero, &at, FILE_CURRENT))
    return false;
  offset = static_cast<uint64_t>(at.QuadPart);
  return true;
}

bool File::writeAllAt(uint64_t offset, std::string_view bytes) {
  if (!isOpen()) {
    error_ = EBADF;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // An offset in the OVERLAPPED block makes a synchronous write positioned.
    OVERLAPPED at = {};
    const uint64_t to = offset + done;
    at.Offset = static_cast<DWORD>(to);
    at.OffsetHigh = static_cast<DWORD>(to >> 32);
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kMaxTransfer));
    DWORD put = 0;
    if (!WriteFile(handleOf(native_), bytes.data() + done, want, &put, &at)) {
      error_ = lastErrno();
      return false;
    }
    done += put;
  }
  return true;
}

bool File::seekTo(uint64_t offset) {
  LARGE_INTEGER to = {};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (isOpen() && SetFilePointerEx(handleOf(native_), to, nullptr, FILE_BEGIN)) return true;
  error_ = isOpen() ? lastErrno() : EBADF;
  return false;
}

bool File::close() {
  if (!isOpen()) return true;
  if (!CloseHandle(handleOf(std::exchange(native_, kClosed)))) {
    error_ = lastErrno();
    return false;
  }
  return true;
}

File openForReading(const std::string& path) {
  File file;
  // Shared in every way, as a POSIX open is: a model still writing its
  // results, or a user renaming them, does not make the read fail.
  const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    file.error_ = lastErrno();
    return file;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
    file.error_ = EINVAL;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    file.error_ = EISDIR;
  } else {
    file.native_ = reinterpret_cast<intptr_t>(h);
    return file;
  }
  CloseHandle(h);
  return file;
}

File createForWriting(const std::string& path) {
  File file;
  // Others may read what is being written, but not change it.
  const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    file.native_ = reinterpret_cast<intptr_t>(h);
    return file;
  }
  file.error_ = lastErrno();
  // Windows says "access denied" for a folder in the way; POSIX says what
  // it is, and the user can act on that.
  if (file.error_ == EACCES && pathInfo(path).kind == PathKind::Folder) file.error_ = EISDIR;
  return file;
}

File createNewBeside(std::string& nameTemplate, const std::string& model) {
  (void)model;  // Windows files have no permission bits to copy
  File file;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One sequence per thread: the files of a group are written on several.
  thread_local unsigned long long state = GetTickCount64() ^
                                          (GetCurrentProcessId() * 2654435761ull) ^
                                          (GetCurrentThreadId() * 0x9E3779B97F4A7C15ull);
  const size_t at = nameTemplate.size() >= 6 ? nameTemplate.size() - 6 : 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = at; i < nameTemplate.size(); ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      nameTemplate[i] = kLetters[(state >> 33) % 36];
    }
    // Shared for deletion, so that an interruption removes it while it is
    // still being written: it is gone once the program has ended.
    const HANDLE h = CreateFileW(widePath(nameTemplate).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file.native_ = reinterpret_cast<intptr_t>(h);
      return file;
    }
    file.error_ = lastErrno();
    if (file.error_ != EEXIST) return file;
  }
  return file;
}

// Large pages on Windows need a privilege that users rarely have: the
// block comes from the heap, not zero-filled.
LargeBuffer::LargeBuffer(size_t size)
    : data_(new char[std::max<size_t>(size, 1)]), size_(size), capacity_(size) {}

void LargeBuffer::releaseFrom(size_t) noexcept {}

void LargeBuffer::release() noexcept {
  delete[] data_;
  data_ = nullptr;
  size_ = capacity_ = mapped_ = 0;
}

// Ctrl-C comes on a thread of its own on Windows.
void keepInterruptionsOffThisThread() {}

int checkWritable(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastErrno();
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return EACCES;
  // A file another program holds open (a spreadsheet showing a table)
  // cannot be replaced: asking for the access a replacement takes finds it
  // now, before the conversion's work rather than after it.
  const HANDLE h = CreateFileW(widePath(path).c_str(), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EBUSY
                                                                             : errnoOf(error);
  }
  CloseHandle(h);
  return 0;
}

std::string symbolicLinkTarget(const std::string&) { return ""; }

bool isNullDevice(const std::string& path) {
  std::string name = lastName(path);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return name == "NUL";
}

namespace {
void (*interruptionCleanUp)() = nullptr;

BOOL WINAPI cleanUpOnControl(DWORD) {
  if (interruptionCleanUp) interruptionCleanUp();
  restoreConsole();  // the default handler ends the process without atexit
  return FALSE;      // the default handler then ends the process
}
}  // namespace

void onInterruption(void (*cleanUp)()) {
  interruptionCleanUp = cleanUp;
  SetConsoleCtrlHandler(cleanUpOnControl, TRUE);
}

int replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return lastErrno();
}

// The console's control handler runs on a thread of its own, not inside a
// signal: it may allocate.
int removeFileInCleanUp(const char* path) { return removeFile(std::string(path)); }

int removeFile(const std::string& path) {
  return DeleteFileW(widePath(path).c_str()) ? 0 : lastErrno();
}

// Past the C runtime, whose buffers the control handler's thread must not
// touch; the bytes go as they are, as in binary mode.
bool standardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool writeToStandardOutput(const char* bytes, size_t size) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return size == 0;
  while (size > 0) {
    DWORD written = 0;
    const DWORD part = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    if (!WriteFile(out, bytes, part, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

FolderListing listFolder(const std::string& folder) {
  FolderListing listing;
  std::string pattern = folder;
  if (!pattern.empty() && !isSeparator(pattern.back(), Os::Windows) && pattern.back() != ':')
    pattern.push_back('\\');
  pattern.push_back('*');
  WIN32_FIND_DATAW found;
  // The basic level skips the short 8.3 names, which nothing here wants.
  const HANDLE h = FindFirstFileExW(widePath(pattern).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // The root of an empty drive has no "." to find.
    if (error == ERROR_FILE_NOT_FOUND) return listing;
    // Each version of Windows (and Wine) names "not a folder" differently
    // here; asking about the folder itself tells for sure.
    std::string itself = folder.empty() ? "." : folder;
    while (itself.size() > 1 && isSeparator(itself.back(), Os::Windows) &&
           itself[itself.size() - 2] != ':')
      itself.pop_back();
    const PathKind kind = pathInfo(itself).kind;
    listing.error = kind == PathKind::Missing  ? ENOENT
                    : kind != PathKind::Folder ? ENOTDIR
                                               : errnoOf(error);
    return listing;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") listing.names.push_back(toUtf8(name));
  } while (FindNextFileW(h, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) listing.error = lastErrno();
  FindClose(h);
  return listing;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  const wchar_t* line = GetCommandLineW();
  if (!line) return std::vector<std::string>(argv, argv + argc);
  return splitWindowsCommandLine(toUtf8(line));
}

namespace {
// The console's code pages before the run (0: no console); the console
// belongs to the user's shell, so they are set back when the program ends.
UINT outputCodePageBefore = 0;
UINT inputCodePageBefore = 0;
}  // namespace

void shareOneHeap() {}

void restoreConsole() {
  if (outputCodePageBefore != 0) SetConsoleOutputCP(outputCodePageBefore);
  if (inputCodePageBefore != 0) SetConsoleCP(inputCodePageBefore);
}

void prepareConsole() {
  // Code page 65001 makes the console show and take UTF-8, the encoding of
  // every name inside the program.
  outputCodePageBefore = GetConsoleOutputCP();
  inputCodePageBefore = GetConsoleCP();
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  std::atexit(restoreConsole);
  // Binary mode: the C runtime would otherwise turn "\n" into CR LF, and end
  // piped input at a Ctrl-Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace quorvet::platform

#endif  // _WIN32
