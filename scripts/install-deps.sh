#!/usr/bin/env bash
# Installs the Debian packages that are missing: those that build the door, and with --tests also
# those the tests need (GoogleTest, Google Benchmark, tmux, Info-ZIP, a FidoNet tosser and mailer,
# Node.js and the terminal emulator one test replays the door's bytes into, and Wine with its
# 32-bit half for the Windows build's tests: the i386 architecture is added for it; and clang with
# its libFuzzer runtime for the fuzz targets).
# Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

tests=false
[ "${1:-}" = "--tests" ] && tests=true

packages=(g++ cmake make pkg-config libzip-dev libsodium-dev)
if $tests; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux zip unzip crashmail binkd clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if $tests; then
  # Node.js may come from elsewhere than Debian (its npm then is no Debian package): the commands count.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if $tests; then
  # wine32 is an i386 package; its architecture must be known before the package lists are read.
  for p in wine wine32:i386; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $tests; then
  # The terminal emulator, from the npm registry at the version the lock file names.
  xterm_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/xterm"
  if [ ! -d "$xterm_dir/node_modules/@xterm/headless" ]; then
    (cd "$xterm_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
