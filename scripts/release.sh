#!/usr/bin/env bash
# Makes every release artifact into dist/: release.sh [--with-tests]
#
#   kestrova-<version>-linux-x86_64.tar.gz   the Linux door for PCs
#   kestrova-<version>-linux-arm64.tar.gz    Raspberry Pi OS 64-bit (and Debian arm64)
#   kestrova-<version>-linux-armhf.tar.gz    Raspberry Pi OS 32-bit on ARMv7 and later
#   kestrova_<version>_amd64.deb             the Debian package of the x86_64 door
#   ZAB_KS32.ZIP                             the Windows door (scripts/build-windows.sh)
#
# Each archive holds one folder, kestrova-<version>-linux-<arch>/, that is a door directory to
# copy: the stripped program ZAB_KS, the screens ZAB_ANS.ART and ZAB_ASC.ART, the sample
# ZAB_KS.CFG and the sysop's guide SYSOP.md. The version is the project's, in CMakeLists.txt.
#
# The programs carry libzip inside (built from Debian's source by scripts/build-deps.sh) and use
# only the base system's shared libraries (the C and C++ runtimes, zlib), whose names stay the
# same from one Debian release to the next; they are built on the oldest Debian still supported,
# so they run there and on every later Debian and Raspberry Pi OS. The .deb declares those
# libraries as its dependencies.
#
# The builds are kept in build-release-<arch>/; --with-tests builds the ARM ones with their unit
# tests (scripts/run-tests.sh runs them under qemu-user).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
with_tests=OFF
[ "${1:-}" = "--with-tests" ] && with_tests=ON

version=$(sed -n 's/^project(Kestrova VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
bash scripts/install-deps.sh --release
# Archive entries dated by the last commit, not by the moment of packing.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
dist=$top/dist
rm -rf "$dist" && mkdir -p "$dist"

# build_target <name> <Debian architecture> <binutils prefix> [cmake options for the target]:
# builds build-release-<name> and packs its archive; the folder it packed stays in dist/.
build_target() {
  local name=$1 debarch=$2 tools=$3
  shift 3
  local out=$top/build-release-$name
  local deps=$out/deps
  # Debian's hardening flags for the target (stack protector, fortified calls, full RELRO).
  local cxxflags ldflags
  cxxflags="$(DEB_HOST_ARCH=$debarch dpkg-buildflags --get CXXFLAGS) $(DEB_HOST_ARCH=$debarch dpkg-buildflags --get CPPFLAGS)"
  ldflags=$(DEB_HOST_ARCH=$debarch dpkg-buildflags --get LDFLAGS)
  local tests=OFF
  [ "$name" = x86_64 ] || tests=$with_tests
  local no_gtest=1
  [ "$tests" = OFF ] || no_gtest=0
  KESTROVA_DEPS_NO_GTEST=$no_gtest bash scripts/build-deps.sh "$deps" "$@"
  bash scripts/build.sh "$out" "$@" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_STATIC_LIBZIP=ON \
    -DCMAKE_PREFIX_PATH="$deps" -DKESTROVA_TESTS="$tests" -DKESTROVA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
  local folder=kestrova-$version-linux-$name
  mkdir -p "$dist/$folder"
  install -m 755 "$out/ZAB_KS" "$dist/$folder/ZAB_KS"
  "${tools}strip" --remove-section=.comment --remove-section=.note "$dist/$folder/ZAB_KS"
  install -m 644 "$out"/art/ZAB_ANS.ART "$out"/art/ZAB_ASC.ART "$dist/$folder/"
  install -m 644 docs/ZAB_KS.CFG docs/SYSOP.md "$dist/$folder/"
  (cd "$dist" && tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" -cf - "$folder" |
    gzip -9n > "$folder.tar.gz")
}

build_target x86_64 amd64 ""
# The ARM builds run the art builder of the build machine.
art_tool=(-DKESTROVA_ART_TOOL="$top/build-release-x86_64/zabart")
build_target arm64 arm64 aarch64-linux-gnu- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux-gnu.cmake" \
  -DKESTROVA_CROSS_DEPS="$top/build-release-arm64/deps" "${art_tool[@]}"
build_target armhf armhf arm-linux-gnueabihf- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm-linux-gnueabihf.cmake" \
  -DKESTROVA_CROSS_DEPS="$top/build-release-armhf/deps" "${art_tool[@]}"

bash scripts/package-deb.sh "$dist/kestrova-$version-linux-x86_64" "$version" "$dist" >/dev/null

bash scripts/build-windows.sh build-windows
cp build-windows/ZAB_KS32.ZIP "$dist/"

rm -rf "$dist"/kestrova-*-linux-*/
echo "Release $version in dist/:"
(cd "$dist" && ls -l --block-size=K kestrova* ZAB_KS32.ZIP | awk '{print "  " $5 "  " $NF}')
