// Runs a command and reports its wall-clock seconds and peak resident
// memory, the two figures of every benchmark row.
//
//   quorvet_measure [-C FOLDER] [-o FILE] COMMAND [ARGUMENT ...]
//
// The command runs in FOLDER (default: here) with standard input closed and
// its output discarded; one line "SECONDS PEAK_KB STATUS CPU_SECONDS" goes to
// FILE or to standard output (CPU_SECONDS: user and system time together).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  int i = 1;
  const char* folder = nullptr;
  const char* report = nullptr;
  while (i + 1 < argc && argv[i][0] == '-') {
    if (std::strcmp(argv[i], "-C") == 0) {
      folder = argv[i + 1];
    } else if (std::strcmp(argv[i], "-o") == 0) {
      report = argv[i + 1];
    } else {
      break;
    }
    i += 2;
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: quorvet_measure [-C FOLDER] [-o FILE] COMMAND [ARGUMENT ...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    if (folder && chdir(folder) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp(argv[i], argv + i);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* out = report ? std::fopen(report, "w") : stdout;
  if (!out) {
    std::perror(report);
    return 2;
  }
  const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  std::fprintf(out, "%.4f %ld %d %.4f\n", seconds, usage.ru_maxrss, code,
               cpu(usage.ru_utime) + cpu(usage.ru_stime));
  if (out != stdout) std::fclose(out);
  return 0;
}
