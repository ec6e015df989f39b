#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in one with
# AddressSanitizer and UBSan, with every fuzz target run briefly between; then cross-builds the
# Windows door (ZAB_KS32.EXE), runs its unit tests under Wine and plays a game that it saves on
# with the Linux door. Fails when any test fails.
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
echo "All tests passed."
