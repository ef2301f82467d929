#!/usr/bin/env bash
# Makes the packages with cpack and tries each: the Debian package of the
# Linux build must hold the program, the README and the examples, and its
# program must run; the zip of the Windows build must hold the same, and its
# quorvet.exe, unpacked alone, must convert an example under Wine.
#
#   .ci/packages.sh [Linux build folder] [Windows build folder]
#                   (default: build and build-windows, as .ci/run makes them)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(realpath "${1:-build}")
windows=$(realpath "${2:-build-windows}")
command -v dpkg-shlibdeps >/dev/null || {
  echo "packages: dpkg-shlibdeps is missing: apt-get install dpkg-dev" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "packages: $1"
  failed=1
}

# The Debian package; it is unpacked rather than installed, which would
# change the machine.
rm -f "$linux"/quorvet_*.deb
(cd "$linux" && cpack >"$work/deb.log" 2>&1) || { cat "$work/deb.log"; exit 1; }
deb=$(ls "$linux"/quorvet_*.deb)
dpkg-deb -x "$deb" "$work/deb"
for file in usr/bin/quorvet usr/share/doc/quorvet/README.md \
  usr/share/doc/quorvet/examples/Q100_Meta.out; do
  [ -f "$work/deb/$file" ] || fail "$(basename "$deb") lacks /$file"
done
"$work/deb/usr/bin/quorvet" -v >/dev/null || fail "the packaged program does not run"

# The zip, and its program on one example in a folder of its own.
rm -f "$windows"/quorvet-*-win64.zip
(cd "$windows" && cpack >"$work/zip.log" 2>&1) || { cat "$work/zip.log"; exit 1; }
zip=$(ls "$windows"/quorvet-*-win64.zip)
(cd "$work" && cmake -E tar xf "$zip")
unpacked=$(ls -d "$work"/quorvet-*-win64)
[ -f "$unpacked/README.md" ] || fail "$(basename "$zip") lacks README.md"
export WINEPREFIX=$windows/_wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init && wineserver -w; } >/dev/null 2>&1
status=0
(cd "$unpacked/examples" && timeout 300 wine ../quorvet.exe -b Q100_Meta.out) \
  >"$work/wine.log" 2>&1 || status=$?
wineserver -k 2>/dev/null || true
if [ "$status" -ne 0 ] || [ ! -s "$unpacked/examples/Q100_Meta_tot.ts1" ]; then
  tail -20 "$work/wine.log"
  fail "quorvet.exe from $(basename "$zip") did not convert Q100_Meta.out (status $status)"
fi

[ "$failed" -eq 0 ] && echo "packages: $(basename "$deb") and $(basename "$zip") made and tried"
exit "$failed"
