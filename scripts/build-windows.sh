#!/usr/bin/env bash
# Cross-builds the 32-bit Windows door: build-windows.sh [dir] (default build-windows).
#
# Gives <dir>/ZAB_KS32.EXE (with its debug sections, for the tests), the art libraries in
# <dir>/art, the unit tests as <dir>/kestrova_tests.exe and the release zip <dir>/ZAB_KS32.ZIP
# (ZAB_KS32.EXE stripped, ZAB_ANS.ART, ZAB_ASC.ART, ZAB_KS.CFG and SYSOP.TXT, at the zip's root).
#
# Installs what is missing from Debian: mingw-w64 for i686 (posix threads) and its zlib
# (libz-mingw-w64-dev). libzip and libsodium have no mingw package in Debian, so they are built
# from Debian's own source packages, the same releases the Linux build links: libzip and
# GoogleTest (from Debian's source in /usr/src/googletest) by scripts/build-deps.sh, libsodium here
# with its own configure script (made with autotools). All go, built once, into <dir>/deps. The
# art builder runs on the build machine, so the native one is built (in build/, the Linux tree)
# and the cross build calls it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-windows}
case "$dir" in /*) out=$dir ;; *) out=$top/$dir ;; esac
deps=$out/deps
jobs=$(nproc)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

packages=(g++ cmake make pkg-config zip libzip-dev libsodium-dev g++-mingw-w64-i686-posix libz-mingw-w64-dev dpkg-dev googletest autoconf automake libtool)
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

# libsodium (the packets' signatures) from Debian's source package too: the same release the
# Linux build links, built static for the target with its own configure script. The source lines
# are there from build-deps.sh's libzip step. A build that fails stops here with a message, never with a door
# that links without it.
build_libsodium() {
  [ -f "$deps/lib/libsodium.a" ] && return 0
  local src=$out/deps-src
  mkdir -p "$src"
  rm -rf "$src"/libsodium-*
  (cd "$src" && apt-get source -qq libsodium 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  local sodium_src
  sodium_src=$(find "$src" -maxdepth 1 -type d -name 'libsodium-*' | head -1)
  [ -n "$sodium_src" ] || { echo "apt-get source libsodium gave no source: no Windows door without it" >&2; exit 1; }
  # Debian's source has no generated configure script: autogen.sh makes it (autotools).
  (cd "$sodium_src" && { [ -x configure ] || ./autogen.sh -s >/dev/null 2>&1; } &&
    ./configure -q --host=i686-w64-mingw32 --prefix="$deps" --disable-shared --enable-static \
      --disable-ssp --disable-dependency-tracking CC=i686-w64-mingw32-gcc-posix >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null) ||
    { echo "libsodium for mingw did not build (see $sodium_src/config.log)" >&2; exit 1; }
}
build_libsodium

# The native art builder.
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j "$jobs" --target zabart

cmake -S "$top" -B "$out" "${cross[@]}" -DKESTROVA_ART_TOOL="$top/build/zabart" -DKESTROVA_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs"

# The release zip a Windows sysop unpacks into the door folder: its files at the zip's root (the
# program stripped of its debug sections; the build folder's ZAB_KS32.EXE, which the tests run,
# keeps them), the art libraries, the Windows sample configuration and the Windows guide, the
# text files with CR LF line ends (zip -l).
folder=$out/ZAB_KS32
rm -rf "$folder" "$out/ZAB_KS32.ZIP" && mkdir -p "$folder"
i686-w64-mingw32-strip -o "$folder/ZAB_KS32.EXE" "$out/ZAB_KS32.EXE"
cp "$out"/art/*.ART "$folder/"
cp "$top/docs/windows/ZAB_KS.CFG" "$folder/ZAB_KS.CFG"
cp "$top/docs/windows/SYSOP.md" "$folder/SYSOP.TXT"
(cd "$folder" && zip -q -l "$out/ZAB_KS32.ZIP" ZAB_KS.CFG SYSOP.TXT && zip -q "$out/ZAB_KS32.ZIP" ZAB_KS32.EXE *.ART)
if unzip -Z1 "$out/ZAB_KS32.ZIP" | grep -q /; then echo "ZAB_KS32.ZIP holds a folder" >&2; exit 1; fi
echo "Built $out/ZAB_KS32.EXE and $out/ZAB_KS32.ZIP"
