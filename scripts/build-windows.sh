#!/usr/bin/env bash
# Cross-builds the 32-bit Windows door: build-windows.sh [dir] (default build-windows).
#
# Gives <dir>/ZAB_KS32.EXE (with its debug sections, for the tests), the art libraries in
# <dir>/art, the unit tests as <dir>/kestrova_tests.exe and the release zip <dir>/ZAB_KS32.ZIP
# (ZAB_KS32.EXE stripped, ZAB_ANS.ART, ZAB_ASC.ART, ZAB_KS.CFG and SYSOP.TXT, at the zip's root).
#
# Installs what is missing from Debian: mingw-w64 for i686 (posix threads) and its zlib
# (libz-mingw-w64-dev). libzip and libsodium have no mingw package in Debian, so they are built
# here from Debian's own source packages (apt-get source, deb-src lines added when the machine has
# none; libsodium's configure script is made with autotools), the same releases the Linux build
# links; GoogleTest is built from Debian's source in /usr/src/googletest. All go, built once, into
# <dir>/deps. The art builder runs on the build machine, so the native one is built (in build/,
# the Linux tree) and the cross build calls it.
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

# libzip from Debian's source package.
if [ ! -f "$deps/lib/libzip.a" ]; then
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # No source lines: the machine's own Debian archive entries, once more for sources.
    mkdir -p "$out"
    : > "$out/src.sources"
    : > "$out/src.list"
    for f in /etc/apt/sources.list.d/*.sources; do
      if [ -f "$f" ] && grep -qi 'debian' "$f"; then
        sed 's/^Types: *deb$/Types: deb-src/' "$f" >> "$out/src.sources"
        echo >> "$out/src.sources"
      fi
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >> "$out/src.list"
    fi
    if [ -s "$out/src.sources" ]; then
      "${as_root[@]}" cp "$out/src.sources" /etc/apt/sources.list.d/kestrova-src.sources
    fi
    if [ -s "$out/src.list" ]; then
      "${as_root[@]}" cp "$out/src.list" /etc/apt/sources.list.d/kestrova-src.list
    fi
    "${as_root[@]}" apt-get update -qq
  fi
  src=$out/deps-src
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq libzip 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  libzip_src=$(find "$src" -maxdepth 1 -type d -name 'libzip-*' | head -1)
  [ -n "$libzip_src" ] || { echo "apt-get source libzip gave no source" >&2; exit 1; }
  cmake -S "$libzip_src" -B "$src/libzip-build" "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
  cmake --build "$src/libzip-build" -j "$jobs" >/dev/null
  cmake --install "$src/libzip-build" >/dev/null
fi

# libsodium (the packets' signatures) from Debian's source package too: the same release the
# Linux build links, built static for the target with its own configure script. The source lines
# are there from libzip's step. A build that fails stops here with a message, never with a door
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

# GoogleTest from Debian's source.
if [ ! -f "$deps/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$out/deps-src/googletest-build" "${cross[@]}" -DBUILD_GMOCK=ON \
    -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$out/deps-src/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$out/deps-src/googletest-build" >/dev/null
fi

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
