#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev tmux libzip-dev zip unzip crashmail binkd)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (its npm then is no Debian package): the commands count.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The terminal emulator one end-to-end test replays the door's bytes into (from the npm registry,
# at the version the lock file names).
xterm_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/xterm"
if [ ! -d "$xterm_dir/node_modules/@xterm/headless" ]; then
  (cd "$xterm_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
