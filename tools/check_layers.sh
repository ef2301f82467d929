#!/usr/bin/env bash
# Keeps the includes between the rooms of src/ pointing down, so that each
# room can be read (and tested) without the ones above it:
#
#   driver              command line, run loop, main
#   readers | writers   side by side: neither includes the other
#   axis                the time axis (when it exists)
#   store               series, locations
#   support             text, numbers, files, console
#
# A file may include its own room and the rooms below it. Prints one line per
# offence (file:line, the include, why) and exits 1; exits 0 when clean.
# Usage: tools/check_layers.sh   (from anywhere in the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."

# Height of each room; equal heights may not include each other.
declare -A height=([support]=0 [store]=1 [axis]=2 [readers]=3 [writers]=3 [driver]=4)

# ----- ALLOWED UPWARD INCLUDES ------------------------------------------------
# None. Should one ever be unavoidable for a time, it goes here as one
# "file:include" a line; the check fails while a line here no longer occurs.
allowList=()
# ----- END OF ALLOWED UPWARD INCLUDES -----------------------------------------

declare -A allowed=() used=()
for entry in ${allowList[@]+"${allowList[@]}"}; do allowed[$entry]=1; done

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# Every source must sit in a room the order above knows.
for path in src/*; do
  name=${path#src/}
  if [ -d "$path" ]; then
    [ -n "${height[$name]+set}" ] ||
      fail "$path/: room '$name' is not in the order of tools/check_layers.sh; add it there"
  elif [[ $path == *.h || $path == *.cc ]]; then
    fail "$path: lies outside the rooms; move it into one"
  fi
done

included=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  if [[ $rest =~ \"([^\"]*)\" ]]; then
    include=${BASH_REMATCH[1]}
    where="$file:$line: #include \"$include\""
  elif [[ $rest =~ \<([^\>]*)\> ]]; then
    # src/ is on the include path, so <driver/run.h> reaches a room too;
    # any other <...> is a system or library header.
    include=${BASH_REMATCH[1]}
    where="$file:$line: #include <$include>"
    [ -n "${height[${include%%/*}]+set}" ] && [[ $include == */* ]] || continue
  else
    continue
  fi
  included=$((included + 1))

  # A name without a folder is found beside the file first: its own room.
  [[ $include == */* ]] || continue
  if [[ $include == ./* || $include == ../* || $include == */../* ]]; then
    fail "$where: a relative path hides the room; write it as room/file.h"
    continue
  fi
  fromRoom=${file#src/}
  fromRoom=${fromRoom%%/*}
  toRoom=${include%%/*}
  [ -n "${height[$fromRoom]+set}" ] || continue  # reported above
  if [ -z "${height[$toRoom]+set}" ]; then
    fail "$where: '$toRoom' is not a room of src/"
    continue
  fi
  [ "$fromRoom" = "$toRoom" ] && continue

  why=""
  if ((height[$toRoom] > height[$fromRoom])); then
    why="$fromRoom may not include $toRoom, a room above it"
  elif ((height[$toRoom] == height[$fromRoom])); then
    why="$fromRoom and $toRoom stand side by side; neither may include the other"
  fi
  [ -n "$why" ] || continue
  if [ -n "${allowed[$file:$include]+set}" ]; then
    used[$file:$include]=1
  else
    fail "$where: $why"
  fi
done < <(grep -rnE --include='*.h' --include='*.cc' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' src | sort -t: -k1,1 -k2,2n)

for entry in ${allowList[@]+"${allowList[@]}"}; do
  [ -n "${used[$entry]+set}" ] ||
    fail "$entry: on the allow-list of tools/check_layers.sh but no longer an upward include; remove the line"
done

if ((failures > 0)); then
  echo "check_layers: $failures offence(s)" >&2
  exit 1
fi
echo "check_layers: $included includes of src/ checked; ${#used[@]} upward ones left on the allow-list"
