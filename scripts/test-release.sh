#!/usr/bin/env bash
# Tests what scripts/release.sh made: test-release.sh <dist folder>
#
# - each Linux archive holds its one folder with the stripped program for its processor, both
#   screen libraries, the sample configuration and the guide; ZAB_KS32.ZIP is there;
# - lintian finds no error in the Debian package;
# - dpkg installs it into a fresh root (a throwaway folder with a dpkg database of its own, where
#   the only packages known are those the package depends on, taken from this machine's
#   database so that dpkg checks the dependencies for real), with no door directory made;
# - the installed kestrova-door-dir makes a door directory, and the installed program runs the
#   first daily maintenance there and lists its options;
# - dpkg removes it again and leaves nothing of it but the door directory.
set -euo pipefail
dist=$(readlink -f "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

for target in 'x86_64:Advanced Micro Devices X86-64' arm64:AArch64 armhf:ARM; do
  name=${target%%:*}
  machine=${target#*:}
  archive=$(ls "$dist"/kestrova-*-linux-"$name".tar.gz)
  folder=$(basename "$archive" .tar.gz)
  listed=$(tar tzf "$archive" | sort | tr '\n' ' ')
  want="$folder/ $folder/SYSOP.md $folder/ZAB_ANS.ART $folder/ZAB_ASC.ART $folder/ZAB_KS $folder/ZAB_KS.CFG "
  [ "$listed" = "$want" ] || { echo "$archive holds: $listed" >&2; exit 1; }
  tar xzf "$archive" -C "$root" "$folder/ZAB_KS"
  program=$root/$folder/ZAB_KS
  readelf -h "$program" | grep -q "Machine: *$machine\$" || { readelf -h "$program" >&2; exit 1; }
  if readelf -S "$program" | grep -qE '\.(symtab|debug_info)'; then echo "$program is not stripped" >&2; exit 1; fi
  echo "$(basename "$archive"): $(du -k "$archive" | cut -f1) KB, the program $(du -k "$program" | cut -f1) KB"
done
rm -rf "${root:?}"/*
[ -s "$dist/ZAB_KS32.ZIP" ]
deb=$(ls "$dist"/kestrova_*_"$(dpkg --print-architecture)".deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "lintian:"
lintian --fail-on error --tag-display-limit 0 "$deb"

# The fresh root's database: the dependencies' records alone, each marked installed.
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: > "$admin/available"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (:].*//' | grep -v '^$')
arch=$(dpkg --print-architecture)
for p in $depends; do
  dpkg-query -W "$p:$arch" >/dev/null 2>&1 && p=$p:$arch
  # The record as this machine's database holds it; its files belong to this machine, not to
  # the fresh root: an empty list.
  dpkg-query -s "$p" >> "$admin/status"
  echo >> "$admin/status"
  : > "$admin/info/$(dpkg-query -W -f '${binary:Package}' "$p").list"
done
dpkg_root=(dpkg --root="$root" --log="$root/dpkg.log")
[ "$(id -u)" -eq 0 ] || dpkg_root+=(--force-not-root)
"${dpkg_root[@]}" -i "$deb" >/dev/null
"${dpkg_root[@]}" -s kestrova | grep -q '^Status: install ok installed'
echo "installed into a fresh root: $("${dpkg_root[@]}" -L kestrova | grep -c .) paths"

# No door directory: only the package's own folders.
unexpected=$(cd "$root" && find . -path ./var -prune -o -path ./dpkg.log -prune -o -type f -print |
  grep -v '^\./usr/\(bin\|lib/kestrova\|share/kestrova\|share/doc/kestrova\|share/man\)/' || true)
[ -z "$unexpected" ] || { echo "the package installed more: $unexpected" >&2; exit 1; }

door=$root/srv/kestrova
"$root/usr/bin/kestrova-door-dir" "$door" >/dev/null
[ "$(readlink "$door/ZAB_KS")" = "$root/usr/lib/kestrova/ZAB_KS" ]
[ -f "$door/ZAB_KS.CFG" ] && [ -L "$door/ZAB_ANS.ART" ] && [ -L "$door/ZAB_ASC.ART" ]
# A screen library the sysop made their own stays, and so does the configuration.
rm "$door/ZAB_ASC.ART" && echo own > "$door/ZAB_ASC.ART" && echo 'SystemName Mine' > "$door/ZAB_KS.CFG"
"$root/usr/bin/kestrova-door-dir" "$door" >/dev/null
[ "$(cat "$door/ZAB_ASC.ART")" = own ] && [ "$(cat "$door/ZAB_KS.CFG")" = 'SystemName Mine' ]
(cd "$door" && ./ZAB_KS MAINTAIN > maintain.out)
if grep -q ERROR "$door/maintain.out"; then cat "$door/maintain.out" >&2; exit 1; fi
[ -s "$door/ZAB_KS_D.DAT" ] && [ -s "$door/CURRENT.DAY" ]
"$door/ZAB_KS" '-?' | grep -q -- '-N'
echo "kestrova-door-dir made a door directory; the installed door ran its first maintenance there"

"${dpkg_root[@]}" -r kestrova >/dev/null
left=$(cd "$root" && find . -path ./var -prune -o -path ./srv -prune -o -type f ! -name dpkg.log -print)
[ -z "$left" ] || { echo "left after removal: $left" >&2; exit 1; }
[ -f "$door/ZAB_KS_D.DAT" ]
echo "removed: nothing of the package is left, the door directory stays"
