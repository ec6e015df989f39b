#!/usr/bin/env bash
# Cross-builds the 32-bit Windows door: build-windows.sh [dir] (default build-windows).
#
# Gives <dir>/ZAB_KS32.EXE, the art libraries in <dir>/art, the unit tests as
# <dir>/kestrova_tests.exe and the Windows door folder zipped as <dir>/ZAB_KS32.ZIP
# (ZAB_KS32.EXE, ZAB_ANS.ART, ZAB_ASC.ART, ZAB_KS.CFG, SYSOP.TXT).
#
# Installs what is missing from Debian: mingw-w64 for i686 (posix threads) and its zlib
# (libz-mingw-w64-dev). libzip has no mingw package in Debian, so scripts/build-deps.sh builds it
# from Debian's own source package, the same release the Linux build links, and GoogleTest from
# Debian's source in /usr/src/googletest. Both go, built once, into <dir>/deps. The art builder runs on the build machine, so the native
# one is built (in build/, the Linux tree) and the cross build calls it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-windows}
case "$dir" in /*) out=$dir ;; *) out=$top/$dir ;; esac
deps=$out/deps
jobs=$(nproc)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

packages=(g++ cmake make pkg-config zip libzip-dev g++-mingw-w64-i686-posix libz-mingw-w64-dev dpkg-dev googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

toolchain=$top/cmake/mingw-w64-i686.cmake
cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps"
       -DKESTROVA_WIN_DEPS="$deps")

# libzip and GoogleTest for the target, from Debian's sources.
bash "$top/scripts/build-deps.sh" "$deps" "${cross[@]}"

# The native art builder.
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j "$jobs" --target zabart

cmake -S "$top" -B "$out" "${cross[@]}" -DKESTROVA_ART_TOOL="$top/build/zabart" -DKESTROVA_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs"

# The door folder a Windows sysop unpacks: the program, the art libraries, the sample
# configuration and the guide (the text files with CR LF line ends, zip -l).
folder=$out/ZAB_KS32
rm -rf "$folder" "$out/ZAB_KS32.ZIP" && mkdir -p "$folder"
cp "$out/ZAB_KS32.EXE" "$out"/art/*.ART "$folder/"
cp "$top/docs/ZAB_KS.CFG" "$folder/ZAB_KS.CFG"
cp "$top/docs/SYSOP.md" "$folder/SYSOP.TXT"
(cd "$out" && zip -q -r -l ZAB_KS32.ZIP ZAB_KS32 -x 'ZAB_KS32/*.EXE' 'ZAB_KS32/*.ART' &&
  zip -q -r ZAB_KS32.ZIP ZAB_KS32/ZAB_KS32.EXE ZAB_KS32/*.ART)
echo "Built $out/ZAB_KS32.EXE and $out/ZAB_KS32.ZIP"
