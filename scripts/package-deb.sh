#!/usr/bin/env bash
# Makes the Debian package of one release folder: package-deb.sh <release folder> <version> <out dir>
# The folder holds what a release carries (ZAB_KS, ZAB_ANS.ART, ZAB_ASC.ART, ZAB_KS.CFG,
# SYSOP.md); the package installs the program in /usr/lib/kestrova, the screens and the sample
# configuration in /usr/share/kestrova, the guide in /usr/share/doc/kestrova and the command
# kestrova-door-dir, which makes a door directory. The package makes none itself.
#
# Its dependencies are those of the program's ELF (dpkg-shlibdeps): libzip is inside the program,
# so a new shared library the door links shows up there without a change here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
from=$1
version=$2
out=$3
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
doc=$root/usr/share/doc/kestrova

install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/lib/kestrova" "$root/usr/share/kestrova" "$doc" \
  "$root/usr/share/man/man1"
install -m 755 "$from/ZAB_KS" "$root/usr/lib/kestrova/ZAB_KS"
install -m 644 "$from/ZAB_ANS.ART" "$from/ZAB_ASC.ART" "$from/ZAB_KS.CFG" "$root/usr/share/kestrova/"
install -m 755 "$top/packaging/kestrova-door-dir" "$root/usr/bin/kestrova-door-dir"
gzip -9n < "$top/packaging/kestrova-door-dir.1" > "$root/usr/share/man/man1/kestrova-door-dir.1.gz"
gzip -9n < "$from/SYSOP.md" > "$doc/SYSOP.md.gz"
install -m 644 "$top/packaging/copyright" "$doc/copyright"
# A native package's change log: this release's entry, dated as the release is.
date=$(date -R -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")
printf 'kestrova (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- The Kestrova Developers <kestrova@example.org>  %s\n' \
  "$version" "$version" "$date" | gzip -9n > "$doc/changelog.gz"
chmod 644 "$root/usr/share/man/man1/kestrova-door-dir.1.gz" "$doc"/*.gz

# The libraries the program needs, as dpkg-shlibdeps names their packages.
mkdir -p "$work/debian"
printf 'Source: kestrova\n\nPackage: kestrova\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "root/usr/lib/kestrova/ZAB_KS" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

cat > "$root/DEBIAN/control" <<CONTROL
Package: kestrova
Version: $version
Architecture: $arch
Maintainer: The Kestrova Developers <kestrova@example.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: misc
Priority: optional
Description: patience tournament door for bulletin-board systems
 Kestrova is a BBS door game: callers play a single-deck card patience as a
 tournament with a daily game limit, ranked by wealth. Several BBSs can form
 an Inter-BBS league that trades player records over FidoNet.
 .
 The door speaks ANSI, AVATAR or plain text over standard I/O or an inherited
 telnet socket and reads DOOR32.SYS, DOOR.SYS or DORINFOx.DEF. The package
 installs the program and its screens; kestrova-door-dir makes a door
 directory for it.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
mkdir -p "$out"
deb=$out/kestrova_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
