#!/usr/bin/env bash
# Builds the Release game and writes a Debian package of it:
# build/package/quillomat_VERSION_ARCH.deb, holding what `cmake --install` lays out under /usr
# (stripped), its dependencies read off the shared libraries the program links
# (dpkg-shlibdeps), a copyright file and a changelog; the bundled font is replaced by a link to
# Debian's copy, which the package depends on.
#
#   scripts/package.sh                     configure and build build/release, then package it
#   scripts/package.sh --build-dir DIR     package an existing build tree of any type instead
#   scripts/package.sh --out DIR           write the .deb into DIR (default build/package)
#   scripts/package.sh --no-build          package the build tree as it is (its test does so)
#
# The last line printed is the path of the package.
set -euo pipefail
trap 'echo "package: step failed (status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."

build=build/release
out=build/package
compile=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=${2:?--build-dir needs a folder}; shift 2 ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --no-build) compile=0; shift ;;
    *) echo "usage: scripts/package.sh [--build-dir DIR] [--out DIR] [--no-build]" >&2; exit 2 ;;
  esac
done

if [ $compile -eq 1 ]; then
  scripts/setup.sh
  if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    # Debian's hardening flags (fortified functions, read-only relocations bound at start).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CFLAGS=$(dpkg-buildflags --get CFLAGS) CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) \
      CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS) LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
      cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=OFF "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" -j"$(nproc)" --target quillomat
fi

version=$("$build/app/quillomat" --version | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# The files, owned by root and with the usual modes whatever the umask of the build was.
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
# Debian keeps games in /usr/games; the program still finds its assets at ../share/quillomat.
mkdir -p "$root/usr/games"
mv "$root/usr/bin/quillomat" "$root/usr/games/quillomat"
rmdir "$root/usr/bin"
strip --remove-section=.comment --remove-section=.note "$root/usr/games/quillomat"
chmod 0755 "$root/usr/games/quillomat"

font=usr/share/quillomat/assets/fonts/LeagueSpartan-Black.otf
system_font=/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf
cmp -s "$root/$font" "$system_font" || {
  echo "package: the bundled font differs from $system_font" >&2
  exit 1
}
ln -sf "../../../fonts/opentype/league-spartan/LeagueSpartan-Black.otf" "$root/$font"

gzip -9n "$root/usr/share/man/man6/quillomat.6"

doc=$root/usr/share/doc/quillomat
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
chmod 0644 "$doc/copyright"
date=$(date -R -d "$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
  packaging/example.quillomat.Quillomat.metainfo.xml | head -1)")
cat >"$work/changelog" <<CHANGELOG
quillomat ($version) unstable; urgency=medium

  * Release $version: Dots and Boxes against the computer in three modes,
    the two-minute match clock, achievements, leaderboards and sound.

 -- The Quillomat developers <maintainers@quillomat.example>  $date
CHANGELOG
gzip -9n -c "$work/changelog" >"$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"

# Dependencies: what the program's shared libraries need, and the font it links to.
mkdir -p "$work/src/debian"
printf 'Source: quillomat\n\nPackage: quillomat\nArchitecture: any\n' >"$work/src/debian/control"
shlibs=$(cd "$work/src" && dpkg-shlibdeps -O -e"$root/usr/games/quillomat" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || {
  echo "package: dpkg-shlibdeps found no dependencies for the program" >&2
  exit 1
}

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: quillomat
Version: $version
Architecture: $arch
Maintainer: The Quillomat developers <maintainers@quillomat.example>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $shlibs, fonts-league-spartan
Section: games
Priority: optional
Homepage: https://www.quillomat.example/
Description: Dots and Boxes against the computer, against the clock
 Take turns with the computer drawing a line between two neighbouring
 dots; close the fourth side of a box to capture it and move again. Win
 with more boxes than the computer within the two-minute match clock.
 .
 Three modes: Easy on a 4 x 5 board, Hard on a 5 x 7 board with a
 careful opponent, and Extreme with a two-second clock on every move.
 Wins, best times and achievements are kept on the computer; the game
 plays with the keyboard, the mouse or a touch screen.
CONTROL
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/quillomat_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
