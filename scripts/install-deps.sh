#!/usr/bin/env bash
# Installs the Debian packages that are missing: those that build the door, and with --tests also
# those the tests need (GoogleTest, Google Benchmark, tmux, Info-ZIP, a FidoNet tosser and mailer,
# Node.js and the terminal emulator one test replays the door's bytes into, and Wine with its
# 32-bit half for the Windows build's tests: the i386 architecture is added for it; and clang with
# its libFuzzer runtime for the fuzz targets).
# With --release (which --tests includes) also those scripts/release.sh needs: Debian's cross
# compilers for 64-bit and 32-bit ARM with the targets' zlib (the arm64 and armhf architectures are
# added for it), GoogleTest's source and the Debian package tools; --tests adds qemu-user for the
# ARM builds' tests and lintian for the package's.
# Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

tests=false
release=false
case "${1:-}" in
  --tests) tests=true; release=true ;;
  --release) release=true ;;
esac

packages=(g++ cmake make pkg-config libzip-dev libsodium-dev)
# The ARM targets' own libraries (multiarch): a library the door comes to link goes in this list
# as its -dev package, once for each target.
cross_libraries=(zlib1g-dev libsodium-dev)
cross_architectures=(arm64 armhf)
if $release; then
  packages+=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf googletest dpkg-dev zip)
  for a in "${cross_architectures[@]}"; do
    for p in "${cross_libraries[@]}"; do packages+=("$p:$a"); done
  done
fi
if $tests; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev tmux zip unzip crashmail binkd clang libclang-rt-dev
             qemu-user lintian)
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
if $release; then
  for a in "${cross_architectures[@]}"; do
    if ! dpkg --print-foreign-architectures | grep -qx "$a"; then
      "${as_root[@]}" dpkg --add-architecture "$a"
    fi
  done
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
