#!/usr/bin/env bash
# Builds a target's own static libraries into a prefix: build-deps.sh <prefix> [cmake options],
# the options naming the target (e.g. -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake).
#
# - libzip, from Debian's own source package (apt-get source; deb-src lines are added when the
#   machine has none): the release the Linux build links, without the encryption and the extra
#   compression methods the door's packets do not use (deflate over the target's zlib).
# - GoogleTest, from Debian's source in /usr/src/googletest (package googletest), unless
#   KESTROVA_DEPS_NO_GTEST=1.
#
# Each is built once: a prefix that holds it already is left alone. The unpacked source is kept
# in build-src/ for every target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps=$1; shift
target=(-DCMAKE_BUILD_TYPE=Release "$@" -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_INSTALL_LIBDIR=lib
        -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
src=$top/build-src
work=$deps-build
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

libzip_source() {
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name 'libzip-*' 2>/dev/null | head -1)
  if [ -n "$dir" ]; then echo "$dir"; return; fi
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # No source lines: the machine's own Debian archive entries, once more for sources.
    mkdir -p "$src"
    : > "$src/src.sources"
    : > "$src/src.list"
    for f in /etc/apt/sources.list.d/*.sources; do
      if [ -f "$f" ] && grep -qi 'debian' "$f"; then
        sed 's/^Types: *deb$/Types: deb-src/' "$f" >> "$src/src.sources"
        echo >> "$src/src.sources"
      fi
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >> "$src/src.list"
    fi
    if [ -s "$src/src.sources" ]; then
      "${as_root[@]}" cp "$src/src.sources" /etc/apt/sources.list.d/kestrova-src.sources
    fi
    if [ -s "$src/src.list" ]; then
      "${as_root[@]}" cp "$src/src.list" /etc/apt/sources.list.d/kestrova-src.list
    fi
    "${as_root[@]}" apt-get update -qq
  fi
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq libzip 2>&1 | grep -v '^W: Download is performed unsandboxed' || true) >&2
  dir=$(find "$src" -maxdepth 1 -type d -name 'libzip-*' | head -1)
  [ -n "$dir" ] || { echo "apt-get source libzip gave no source" >&2; exit 1; }
  echo "$dir"
}

if [ ! -f "$deps/lib/libzip.a" ]; then
  libzip_src=$(libzip_source)
  cmake -S "$libzip_src" -B "$work/libzip" "${target[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
  cmake --build "$work/libzip" -j "$jobs" >/dev/null
  cmake --install "$work/libzip" >/dev/null
fi

if [ "${KESTROVA_DEPS_NO_GTEST:-}" != 1 ] && [ ! -f "$deps/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$work/googletest" "${target[@]}" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$work/googletest" -j "$jobs" >/dev/null
  cmake --install "$work/googletest" >/dev/null
fi
