#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in one with
# AddressSanitizer and UBSan. Fails when any test fails.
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

bash scripts/build.sh build-asan -DKESTROVA_SANITIZE=ON -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$(nproc)" --timeout 600)
echo "All tests passed."
