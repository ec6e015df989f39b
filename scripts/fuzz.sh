#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan, in build-fuzz)
# and runs one target or all of them, each for the given seconds:
#
#   scripts/fuzz.sh                 every target, 10 s each
#   scripts/fuzz.sh telnet 600      one target for ten minutes
#   scripts/fuzz.sh inbound 3600 -fork=8    extra arguments go to libFuzzer (here 8 processes)
#
# All targets run side by side, as many at a time as there are processors, so "all" costs
# about the seconds given times the number of targets over the processors.
#
# Each run starts from the target's seed corpus in fuzz/corpus/<target>/ and keeps what it finds
# in build-fuzz/corpus/<target>/, so a longer run goes on from there (KESTROVA_FUZZ_SEEDS_ONLY=1,
# below, starts from the seeds alone); the seed corpus in the
# repository is never written. A crash or a failed property fails the script and leaves the
# input in build-fuzz/findings/ and the run's output in build-fuzz/findings/<target>.log.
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
for t in "${targets[@]}"; do
  [ -x "build-fuzz/fuzz/fuzz_$t" ] || { echo "no fuzz target '$t'" >&2; exit 2; }
done

# The targets make and remove test folders by the thousand: in memory when the system has a
# memory file system, which is many times quicker than a disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# KESTROVA_FUZZ_SEEDS_ONLY=1 (the test command sets it) starts every run from the seed corpus
# alone, in an emptied folder, so that a brief run costs the same however long earlier runs
# were (libFuzzer first runs every unit of the corpus, whatever the time given).
# Such a brief run also mutates in the same order every time (a fixed seed), so that the test
# command's result does not hang on chance: what it finds, it finds again.
corpus=build-fuzz/corpus
fixed=()
if [ "${KESTROVA_FUZZ_SEEDS_ONLY:-}" = 1 ]; then
  corpus=build-fuzz/corpus-seeds
  rm -rf "$corpus"
  fixed=(-seed=1)
fi

mkdir -p build-fuzz/findings
run_one() {
  local t=$1 rc=0
  shift
  mkdir -p "$corpus/$t"
  # A property check aborts; libFuzzer reports it as a crash and keeps the input. The outer
  # time-out stops a run that libFuzzer itself could not end.
  timeout --kill-after=30 $((seconds + 120)) "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" \
    -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="build-fuzz/findings/$t-" ${fixed[@]+"${fixed[@]}"} "$@" \
    "$corpus/$t" "fuzz/corpus/$t" > "build-fuzz/findings/$t.log" 2>&1 || rc=$?
  echo "$rc" > "build-fuzz/findings/$t.rc"
}

rm -f build-fuzz/findings/*.rc
running=0
for t in "${targets[@]}"; do
  run_one "$t" "$@" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=()
for t in "${targets[@]}"; do
  if [ "$(cat "build-fuzz/findings/$t.rc" 2>/dev/null)" = 0 ]; then
    # The final count; in fork mode the last progress line holds the sum of all processes.
    runs=$(grep -E '^stat::number_of_executed_units' "build-fuzz/findings/$t.log" | awk '{print $2}')
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "build-fuzz/findings/$t.log" | tail -n 1 | tr -d '#')
    echo "$t: ${runs:-?} runs in ${seconds}s"
  else
    tail -n 60 "build-fuzz/findings/$t.log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]} (see build-fuzz/findings/)" >&2
  exit 1
fi
echo "Fuzz targets passed: ${targets[*]}"
