/*
 * Starts a program as a child process in a given folder, writes `input` to its standard input from
 * one thread while a second thread gathers its standard output into run.output, and waits at most
 * timeLimit for it to end. On Windows this uses CreateProcessW with anonymous pipes; on POSIX it
 * uses fork, execv and pipe2. Standard error is not captured and goes wherever the caller's goes.
 * A child still running at the deadline is killed and timedOut is set. Both threads are joined
 * before returning, so the output is complete.
 */
#include "process_runner.h"

#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mutex>

#include "support/platform.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quorvet::testing {

#ifdef _WIN32

namespace {

// A first call measures the UTF-16 length and a second converts into a string of that length; an
// empty input returns early.
std::wstring toWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Handles are inherited by every child started while they are inheritable:
// runs from several threads must not give one child another's pipe ends.
std::mutex startingChild;

}  // namespace

ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& input,
                      std::chrono::milliseconds timeLimit) {
  ProcessRun run;
  std::string commandLine;
  for (const std::string& arg : args)
    commandLine += (commandLine.empty() ? "" : " ") + platform::quoteWindowsArgument(arg);
  // CreateProcessW may write into its command-line buffer, so it gets this writable copy. args[0]
  // leads the line as the child's own name.
  std::wstring wideLine = toWide(commandLine);

  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  PROCESS_INFORMATION child = {};
  {
    // Held from making the pipes until the child's ends are closed, so no child that another
    // thread starts meanwhile inherits these ends.
    std::lock_guard<std::mutex> lock(startingChild);
    if (!CreatePipe(&inRead, &inWrite, &inheritable, 0)) return run;
    if (!CreatePipe(&outRead, &outWrite, &inheritable, 0)) {
      CloseHandle(inRead);
      CloseHandle(inWrite);
      return run;
    }
    // The parent's ends stay with the parent.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = inRead;
    start.hStdOutput = outWrite;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring wideProgram = toWide(program), wideFolder = toWide(folder);
    // Wine has been seen to fail a start now and then (one in several
    // hundred) where the next attempt works; a program that is not there
    // fails every time.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(100);
      started =
          CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : wideFolder.c_str(), &start, &child);
    }
    // The child now holds its own copies; closing the parent's lets the collector see end of
    // output once the child ends.
    CloseHandle(inRead);
    CloseHandle(outWrite);
    if (!started) {
      CloseHandle(inWrite);
      CloseHandle(outRead);
      run.status = 127;
      return run;
    }
  }
  CloseHandle(child.hThread);

  std::thread feeder([&] {
    size_t done = 0;
    while (done < input.size()) {
      DWORD put = 0;
      const DWORD want = static_cast<DWORD>(std::min<size_t>(input.size() - done, 1 << 20));
      if (!WriteFile(inWrite, input.data() + done, want, &put, nullptr)) break;
      done += put;
    }
    // Closing the write end gives the child end of input, so a question it asks gets nothing
    // instead of waiting forever.
    CloseHandle(inWrite);
  });
  std::thread collector([&] {
    char chunk[1 << 16];
    DWORD got = 0;
    while (ReadFile(outRead, chunk, sizeof chunk, &got, nullptr) && got > 0)
      run.output.append(chunk, got);
  });

  // On timeout the child is ended with code 1, but status is not set from it; timedOut tells the
  // caller instead.
  if (WaitForSingleObject(child.hProcess, static_cast<DWORD>(timeLimit.count())) == WAIT_TIMEOUT) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
    run.timedOut = true;
  } else {
    DWORD code = 0;
    if (GetExitCodeProcess(child.hProcess, &code)) run.status = static_cast<int>(code);
  }
  CloseHandle(child.hProcess);
  // Joined only once the child is gone and its pipe ends are closed, when both threads' calls
  // return.
  feeder.join();
  collector.join();
  CloseHandle(outRead);
  return run;
}

#else

namespace {

void closeBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& input,
                      std::chrono::milliseconds timeLimit) {
  ProcessRun run;
  // A child that ends without reading all its input must not kill the
  // caller with SIGPIPE; the write then fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);

  // Everything the child needs is made before fork: after it, in the
  // child, only async-signal-safe calls are allowed.
  std::vector<std::string> copies = args;
  // argv points into copies, which must outlive execv; the final null entry ends the list as execv
  // requires.
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  // Close-on-exec keeps these ends out of any program started meanwhile, whether by this child or
  // by another thread's run.
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    closeBoth(in);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Exit code 127 tells the caller that chdir, dup2 or execv failed in the child.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    // dup2 clears close-on-exec on the copies, so only these two survive.
    if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The child's ends are closed here whether or not fork worked; left open, they would stop the
  // collector's read from ever seeing end of output.
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return run;
  }

  std::thread feeder([&] {
    size_t done = 0;
    while (done < input.size()) {
      const ssize_t put = write(in[1], input.data() + done, input.size() - done);
      // An interrupted write is retried. Any other failure, such as EPIPE once the child has gone,
      // ends feeding.
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    close(in[1]);
  });
  std::thread collector([&] {
    char chunk[1 << 16];
    for (;;) {
      const ssize_t got = read(out[0], chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      run.output.append(chunk, static_cast<size_t>(got));
    }
  });

  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  for (;;) {
    // Polled every 2 ms so the deadline can be checked; an error other than EINTR leaves the loop
    // without a status.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      ended = true;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  feeder.join();
  collector.join();
  close(out[0]);
  // A child that a signal ended, the time-limit kill included, leaves run.status as ProcessRun set
  // it.
  if (ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

#endif

}  // namespace quorvet::testing
