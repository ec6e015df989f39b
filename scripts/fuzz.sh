#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan, in build-fuzz)
# and runs one target or all of them, one after another, each for the given seconds:
#
#   scripts/fuzz.sh                 every target, 10 s each
#   scripts/fuzz.sh telnet 600      one target for ten minutes
#
# Each run starts from the target's seed corpus in fuzz/corpus/<target>/ and keeps what it finds
# in build-fuzz/corpus/<target>/, so a longer run goes on from there; the seed corpus in the
# repository is never written. A crash or a failed property stops the script with an error and
# leaves the input in build-fuzz/findings/. Extra arguments after the seconds go to libFuzzer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
target=${1:-all}
seconds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))

bash scripts/install-deps.sh --tests
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF \
  -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

targets=()
if [ "$target" = all ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
else
  targets=("$target")
fi

mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  program=build-fuzz/fuzz/fuzz_$t
  [ -x "$program" ] || { echo "no fuzz target '$t'" >&2; exit 2; }
  mkdir -p "build-fuzz/corpus/$t"
  echo "== fuzz $t for ${seconds}s"
  # A property check aborts; libFuzzer reports it as a crash and keeps the input.
  "$program" -max_total_time="$seconds" -workers=1 -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/findings/$t-" "$@" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
    > "build-fuzz/findings/$t.log" 2>&1 || {
    tail -n 60 "build-fuzz/findings/$t.log" >&2
    echo "fuzz target $t failed: see build-fuzz/findings/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "build-fuzz/findings/$t.log" | tail -n 2
done
echo "Fuzz targets passed: ${targets[*]}"
