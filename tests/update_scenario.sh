#!/usr/bin/env bash
# Re-records the expected results of one scenario from the built program:
#   tests/update_scenario.sh build/quorvet tests/scenarios/NAME
# Review the diff before committing: the expected files are the contract.
set -euo pipefail
bin=$(realpath "$1"); dir=$(realpath "$2")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
[ -d "$dir/input" ] && cp -a "$dir/input/." "$work/"
mapfile -t args < "$dir/cmd"
status=0
stdin=/dev/null; [ -f "$dir/stdin" ] && stdin="$dir/stdin"
( cd "$work" && exec -a quorvet "$bin" "${args[@]}" < "$stdin" ) > "$work.console" 2>/dev/null || status=$?
rm -rf "$dir/expected"; mkdir -p "$dir/expected"
mv "$work.console" "$dir/expected/console.txt"
echo "$status" > "$dir/expected/status"
( cd "$work" && find . -type f -printf "%P\n" ) | while IFS= read -r f; do
  if [ -f "$dir/input/$f" ] && cmp -s "$dir/input/$f" "$work/$f"; then continue; fi
  mkdir -p "$dir/expected/$(dirname "$f")"; cp "$work/$f" "$dir/expected/$f"
done
echo "recorded $(basename "$dir"): status $status"
