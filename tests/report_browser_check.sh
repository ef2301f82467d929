#!/usr/bin/env bash
# Opens a quorvet report in headless Chromium, offline: the page must load
# without console errors, give a screenshot that is not blank, refer to
# nothing outside itself, hold the expected number of <svg> elements and
# each TEXT once the browser has parsed it; it must also parse as XML where
# python3 is present (which also looks into the screenshot).
#
#   report_browser_check.sh REPORT.html SVG_COUNT [SCREENSHOT.png] [HEIGHT] [TEXT ...]
#
# Exit status 0 when all holds, 1 when something fails, 77 without chromium.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 REPORT.html SVG_COUNT [SCREENSHOT.png] [HEIGHT] [TEXT ...]" >&2
  exit 1
fi
report=$1
expected=$2
height=${4:-900}
texts=("${@:5}")
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed"
  exit 77
fi
[ -f "$report" ] || { echo "no such file: $report"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=${3:-$work/shot.png}
rm -f "$shot"

# file:// address of the report, the few characters a path may hold escaped.
path=$(realpath "$report")
path=${path//%/%25}
path=${path// /%20}
path=${path//#/%23}
path=${path//\?/%3F}
address="file://$path"

# Each run gets a profile of its own and no network besides the file.
run_browser() {
  local profile=$1
  shift
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --enable-logging=stderr --v=0 --user-data-dir="$work/$profile" \
    --window-size="1280,$height" "$@" "$address"
}

failed=0
run_browser shot --hide-scrollbars --screenshot="$shot" >"$work/shot.out" 2>"$work/shot.err"
if [ ! -s "$shot" ] || [ "$(head -c 4 "$shot" | od -An -c | tr -d ' ')" != '211PNG' ]; then
  echo "no screenshot was taken"
  cat "$work/shot.err"
  failed=1
fi

run_browser dom --dump-dom >"$work/dom.html" 2>"$work/dom.err"
if ! grep -q '</html>' "$work/dom.html"; then
  echo "the page did not load"
  cat "$work/dom.err"
  failed=1
fi
# Errors the page itself causes: console messages and failed loads.
if grep -E 'CONSOLE|ERR_(FILE|ACCESS|BLOCKED|INTERNET|NAME)' "$work/shot.err" "$work/dom.err"; then
  echo "the page caused errors"
  failed=1
fi
# Self-contained: no script, style sheet, frame, image or font from elsewhere,
# and no link but those within the page.
if grep -oiE '<script|<link|<iframe|<object|<embed|<img|@import|url\(| src=|href="[^#]' \
  "$work/dom.html" | sort -u | grep .; then
  echo "the page refers to something outside itself"
  failed=1
fi
found=$(grep -o '<svg' "$work/dom.html" | wc -l)
if [ "$found" -ne "$expected" ]; then
  echo "$found <svg> elements in the page, $expected expected"
  failed=1
fi
for text in "${texts[@]}"; do
  if ! grep -qF -- "$text" "$work/dom.html"; then
    echo "the page does not show: $text"
    failed=1
  fi
done

if command -v python3 >/dev/null; then
  if ! python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' "$report"; then
    echo "the report does not parse as XML"
    failed=1
  fi
  # A blank picture has a few kinds of scan line at most; a page of charts
  # and text has hundreds.
  if [ -s "$shot" ] && ! python3 - "$shot" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
at, idat, height = 8, b"", 0
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IHDR":
        height = struct.unpack(">I", data[at + 12:at + 16])[0]
    elif kind == b"IDAT":
        idat += data[at + 8:at + 8 + length]
    at += 12 + length
pixels = zlib.decompress(idat)
stride = len(pixels) // max(height, 1)
kinds = len({pixels[r * stride:(r + 1) * stride] for r in range(height)})
sys.exit(0 if kinds >= 50 else 1)
PYTHON
  then
    echo "the screenshot is blank"
    failed=1
  fi
fi

[ "$failed" -eq 0 ] && echo "report opens: $found <svg> elements, screenshot $shot"
exit "$failed"
