#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo door directory demo/ and starts the door
# there in local mode on this terminal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build.sh build-demo -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF
bash scripts/make-door-dir.sh "$top/demo" "$top/build-demo"
cd "$top/demo"
exec ./ZAB_KS -L -N 1
