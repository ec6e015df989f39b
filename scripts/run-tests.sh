#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in one with
# AddressSanitizer and UBSan, with every fuzz target run briefly between. Fails when any test fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh --tests
# The emulator test must run here, not be skipped.
export KESTROVA_REQUIRE_XTERM=1

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)

# Every fuzz target a few seconds from its seed corpus (clang, in build-fuzz).
KESTROVA_FUZZ_SEEDS_ONLY=1 bash scripts/fuzz.sh all 5

bash scripts/build.sh build-asan -DKESTROVA_SANITIZE=ON -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$(nproc)" --timeout 600)
echo "All tests passed."
