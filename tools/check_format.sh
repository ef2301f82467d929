#!/usr/bin/env bash
# Checks that every tracked C++ file of src/, tests/, fuzz/ and bench/ is laid
# out as the repository's .clang-format says. Lists the files that are not and
# exits 1; exits 0 when all are. Other clang-format versions lay some code out
# differently, so version 14 is required (CLANG_FORMAT names another binary).
# Usage: tools/check_format.sh   (from anywhere in the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then
      formatter=$candidate
      break
    fi
  done
fi
if [ -z "$formatter" ]; then
  echo "check_format: clang-format not found (Debian package clang-format)" >&2
  exit 2
fi
version=$({ "$formatter" --version 2>&1 || true; } | head -n 1)
if [[ ! $version =~ version\ 14\. ]]; then
  echo "check_format: needs clang-format 14, found: $version" >&2
  exit 2
fi

git rev-parse --git-dir >/dev/null || exit 2  # git says why
files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && files+=("$file")  # tracked but deleted in the worktree
done < <(git ls-files -z -- '*.h' '*.cc' | grep -zE '^(src|tests|fuzz|bench)/')
if [ ${#files[@]} -eq 0 ]; then
  echo "check_format: no tracked C++ files found" >&2
  exit 2
fi

# One dry run over every file; each place to change is reported as
# "file:line:column: error: code should be clang-formatted".
status=0
report=$("$formatter" --style=file --dry-run -Werror "${files[@]}" 2>&1) || status=$?
unformatted=$(grep -E '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
  cut -d: -f1 | sort -u || true)

if [ -n "$unformatted" ]; then
  echo "check_format: not formatted with .clang-format (fix: clang-format -i FILE):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check_format: $formatter failed:" >&2
  head -n 12 <<<"$report" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
