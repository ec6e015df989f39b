#!/usr/bin/env bash
# Fills a door directory with the program, the sample configuration and the shipped screens:
# make-door-dir.sh <door directory> [build directory]. Existing data files are never touched;
# a configuration the sysop already has is kept. The program goes in stripped of its debugging
# sections (the build's own copy keeps them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
build=${2:-$top/build}
mkdir -p "$dest"
install -m 755 "$build/ZAB_KS" "$dest/ZAB_KS"
strip --strip-unneeded "$dest/ZAB_KS"
[ -e "$dest/ZAB_KS.CFG" ] || install -m 644 "$top/docs/ZAB_KS.CFG" "$dest/ZAB_KS.CFG"
for lib in "$build"/art/*.ART; do
  [ -e "$lib" ] && install -m 644 "$lib" "$dest/"
done
exit 0
