#!/usr/bin/env bash
# Configures and builds one build directory: build.sh <dir> [extra cmake options...]
# A relative <dir> is taken from the project's top folder, an absolute one as it stands.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the parallel jobs (otherwise one per processor).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
case "$dir" in /*) out=$dir ;; *) out=$top/$dir ;; esac
cmake -S "$top" -B "$out" "$@" >/dev/null
cmake --build "$out" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
