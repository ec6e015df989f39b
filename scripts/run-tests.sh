#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in one with
# AddressSanitizer and UBSan, with every fuzz target run briefly between; then cross-builds the
# Windows door (ZAB_KS32.EXE), runs its unit tests under Wine and plays a game that it saves on
# with the Linux door; makes the release and tests its ARM builds under qemu-user and its Debian
# package. Fails when any test fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh --tests
# The emulator test must run here, not be skipped.
export KESTROVA_REQUIRE_XTERM=1
# So must the league's end-to-end test through binkd and crashmail.
export KESTROVA_REQUIRE_MAILER=1

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)

# Every fuzz target a few seconds from its seed corpus (clang, in build-fuzz).
KESTROVA_FUZZ_SEEDS_ONLY=1 bash scripts/fuzz.sh all 5

bash scripts/build.sh build-asan -DKESTROVA_SANITIZE=ON -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$(nproc)" --timeout 600)
# The Windows door and its unit tests under Wine, in a Wine prefix of this run's own (Wine's first
# start makes it); every Wine run is bounded in time.
bash scripts/build-windows.sh build-windows
wine_prefix=$(mktemp -d)
export WINEPREFIX=$wine_prefix WINEDEBUG=-all
stop_wine() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$wine_prefix"
}
trap stop_wine EXIT
timeout 300 wineboot -i >/dev/null 2>&1
# One game on both builds: saved by ZAB_KS32.EXE under Wine, continued by the Linux door.
KESTROVA_WINDOWS_BUILD="$top/build-windows" timeout 600 build/kestrova_wine_tests
(cd build-windows && ctest --output-on-failure --timeout 600)

# The release (scripts/release.sh: every artifact into dist/), its ARM builds with their unit
# tests, which run under qemu-user; then one whole game of each ARM door and a league hop between
# it and this build's door, both played from this build's tests; and the archives' contents and
# the Debian package, checked by lintian and installed into a fresh root.
bash scripts/release.sh --with-tests
for target in arm64:aarch64-linux-gnu:aarch64 armhf:arm-linux-gnueabihf:arm; do
  IFS=: read -r name triplet cpu <<< "$target"
  (cd "build-release-$name" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
  KESTROVA_CROSS_DOOR="qemu-$cpu -L /usr/$triplet $top/build-release-$name/ZAB_KS" timeout 600 \
    build/kestrova_cross_tests --gtest_filter='WholeGame.SavedDealIsSolvedAndWonThroughTheKeys:CrossLeague.*'
done
bash scripts/test-release.sh dist
echo "All tests passed."
