#!/usr/bin/env bash
# Cross-builds quorvet.exe and the test program with MinGW-w64 and runs the
# tests once under Wine. Ends with one "windows: N passed, N failed" line;
# the exit status is non-zero when anything failed.
#
#   .ci/windows.sh [--all-errors] [build folder]      (default: build-windows)
#
# With --all-errors, a failed build is followed by a compile of every source
# file on its own, so that the log lists the errors of files that the build
# never reached (those of targets after a library that failed).
#
# Everything it makes stays in the build folder: GoogleTest built with the
# same compiler (once; kept in _googletest), the Wine prefix (_wine), and the
# times of the steps (timings.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
all_errors=false
if [ "${1:-}" = --all-errors ]; then
  all_errors=true
  shift
fi
build=${1:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
toolchain=$source_dir/cmake/mingw-w64.cmake
: >"$build/timings.txt"

step_started=0
start_step() {
  step_started=$(date +%s)
  echo "== $1"
}
end_step() {
  local took=$(($(date +%s) - step_started))
  echo "   $1: ${took} s" | tee -a "$build/timings.txt"
}

# --- packages (Debian only)
start_step "packages"
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/x86_64-w64-mingw32/include/windows.h ] || need+=(mingw-w64-x86-64-dev)
command -v wine >/dev/null || need+=(wine64 wine)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  if ! command -v apt-get >/dev/null; then
    echo "missing: ${need[*]}; install them (Debian package names) and run again" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" \
    >"$build/apt.log"
fi
end_step "packages"

# --- GoogleTest for MinGW, from the sources Debian ships
gtest=$build/_googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  start_step "GoogleTest"
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=ON >"$gtest.log" 2>&1
  cmake --build "$gtest/build" -j2 >>"$gtest.log" 2>&1
  cmake --install "$gtest/build" >>"$gtest.log" 2>&1
  end_step "GoogleTest"
fi

# --- quorvet.exe and quorvet_tests.exe
start_step "configure"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  >"$build/configure.log" 2>&1 ||
  {
    cat "$build/configure.log"
    exit 1
  }
end_step "configure"

start_step "build"
# Keeps going past the first file that fails, so that one run lists every
# compile error (in build.log).
keep_going=-k
[ -f "$build/build.ninja" ] && keep_going="-k 0"
built=true
cmake --build "$build" -j2 -- $keep_going >"$build/build.log" 2>&1 || built=false
end_step "build"
program=quorvet_tests.exe
if ! $built; then
  grep -E 'error:|undefined reference' "$build/build.log" | sort -u | head -60
  echo "the build failed; the whole log is $build/build.log"
  if $all_errors; then
    start_step "every file on its own"
    # compile_commands.json holds, for each file, a "directory" line and a
    # "command" line (JSON: \" and \\ stand for " and \); each command is
    # run with -fsyntax-only.
    : >"$build/all-errors.log"
    sed -n 's/^  "directory": "\(.*\)",$/\1/p; s/^  "command": "\(.*\)",$/\1/p' \
      "$build/compile_commands.json" | sed 's/\\\(["\\]\)/\1/g' |
      while read -r dir && read -r command; do
        (cd "$dir" && eval "${command/ -o / -fsyntax-only -o }") >>"$build/all-errors.log" 2>&1 ||
          true
      done
    grep -E 'error:' "$build/all-errors.log" | sed "s|$source_dir/||" | sort -u \
      >"$build/all-errors.txt" || true
    end_step "every file on its own"
    echo "every compile error: $build/all-errors.txt ($(wc -l <"$build/all-errors.txt") lines)"
  fi
  # What does build: the platform module's own tests, run in place of the
  # whole suite. The failed build still fails the run.
  start_step "platform tests"
  if cmake --build "$build" -j2 --target quorvet_platform_tests >>"$build/build.log" 2>&1; then
    program=quorvet_platform_tests.exe
  else
    program=
  fi
  end_step "platform tests"
fi

# --- Wine
export WINEPREFIX=$build/_wine
export WINEDEBUG=-all
# Mono and Gecko are not needed, and would be offered for download.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start_step "Wine prefix"
  wineboot --init >"$build/wine.log" 2>&1
  wineserver -w
  end_step "Wine prefix"
fi

status=0
: >"$build/tests.log"
if [ -n "$program" ]; then
  start_step "$program under Wine"
  (cd "$build/tests" && timeout 1200 wine "./$program" --gtest_brief=1) \
    >"$build/tests.log" 2>&1 || status=$?
  end_step "$program under Wine"
  wineserver -k 2>/dev/null || true
fi

# The program writes CR LF; GoogleTest's brief summary has "[  PASSED  ] N
# tests." and "[  SKIPPED ] N tests.", and names each failed test once on a
# "[  FAILED  ] Suite.Test" line.
tr -d '\r' <"$build/tests.log" >"$build/tests.txt"
grep -E '^\[  FAILED  \] [^0-9]' "$build/tests.txt" | head -40 || true
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$build/tests.txt" | tail -1)
skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?[.,].*/\1/p' "$build/tests.txt" | tail -1)
failed=$({ grep -E '^\[  FAILED  \] [^0-9]' "$build/tests.txt" || true; } | sed 's/ (.*//' |
  sort -u | wc -l)
[ "$failed" -eq 0 ] && failed=
if [ -n "$program" ] && [ -z "$passed" ] && [ -z "$failed" ]; then
  # No summary: the program did not run to its end.
  tail -20 "$build/tests.log"
  echo "the test program ended without a summary (status $status)"
  failed=1
fi
passed=${passed:-0}
failed=${failed:-0}
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
$built || failed=$((failed + 1))  # the build counts as one failure
echo "windows: $passed passed, $failed failed${skipped:+, $skipped skipped}"
$built && [ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
