#!/usr/bin/env bash
# Packages a finished build tree (scripts/package.sh --no-build) and checks the .deb as a
# player's machine and a software centre would read it: its control fields, its file list,
# lintian, the AppStream metainfo, the desktop entry, the manual page against --help, and the
# unpacked program.
#
#   tests/package/check-package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
trap 'echo "check-package: step failed (status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

deb=$("$src/scripts/package.sh" --build-dir "$build" --out "$work" --no-build | tail -1)
[ -f "$deb" ] || { echo "FAIL: no package was written" >&2; exit 1; }
version=$("$build/app/quillomat" --version | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quillomat_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillomat ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version '$(field Version)' is not the program's $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
for dep in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 fonts-league-spartan; do
  field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $(field Depends)"
done
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "Maintainer or Description missing"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' >"$work/files"
for f in usr/games/quillomat \
  usr/share/applications/example.quillomat.Quillomat.desktop \
  usr/share/metainfo/example.quillomat.Quillomat.metainfo.xml \
  usr/share/man/man6/quillomat.6.gz \
  usr/share/doc/quillomat/copyright usr/share/doc/quillomat/changelog.gz \
  usr/share/quillomat/assets/settings.json usr/share/quillomat/assets/fonts/fonts.json \
  usr/share/quillomat/assets/fonts/LeagueSpartan-Black.otf; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
for size in 16 24 32 48 64 128 256 512; do
  grep -qx "usr/share/icons/hicolor/${size}x${size}/apps/quillomat.png" "$work/files" ||
    fail "the package lacks the ${size}px icon"
done
for kind in images Spritesheets sounds; do
  grep -q "^usr/share/quillomat/assets/$kind/." "$work/files" || fail "the package has no $kind"
done
outside=$(grep -v -e '^$' -e '^usr/' -e '^usr$' "$work/files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
if grep -q -e 'text-marks.json$' -e '\.stamp$' "$work/files"; then
  fail "build-only files were packaged"
fi

# lintian: no error; a warning only where it is explained in packaging/lintian-explained.txt
# ("tag: why" lines).
lintian --pedantic "$deb" >"$work/lintian" 2>&1 || true
grep -q '^E: ' "$work/lintian" && fail "lintian errors: $(grep '^E: ' "$work/lintian")"
while read -r line; do
  tag=$(echo "$line" | awk '{ print $3 }')
  grep -q "^$tag:" "$src/packaging/lintian-explained.txt" 2>/dev/null || fail "lintian: $line"
done < <(grep '^W: ' "$work/lintian" || true)

dpkg-deb -x "$deb" "$work/root"
root=$work/root

appstreamcli validate --no-net "$root/usr/share/metainfo/example.quillomat.Quillomat.metainfo.xml" \
  >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"
grep -q -e '^E:' -e '^W:' "$work/appstream" && fail "appstreamcli: $(cat "$work/appstream")"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/example.quillomat.Quillomat.metainfo.xml" ||
  fail "the metainfo has no release $version"
desktop-file-validate "$root/usr/share/applications/example.quillomat.Quillomat.desktop" >"$work/desktop" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop")"

# The manual page renders without warnings and lists the same options as --help.
MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/quillomat.6.gz" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "man warns: $(cat "$work/man.err")"
grep -q '^NAME' "$work/man.txt" && grep -q 'quillomat - ' "$work/man.txt" || fail "the manual page has no NAME"
grep -q "quillomat $version" "$work/man.txt" || fail "the manual page is not of version $version"
options() { grep -o -- '--[a-z][a-z-]*' "$1" | sort -u; }
"$root/usr/games/quillomat" --help >"$work/help.txt"
options "$work/help.txt" >"$work/help-options"
options "$work/man.txt" >"$work/man-options"
diff -u "$work/help-options" "$work/man-options" >"$work/options.diff" ||
  fail "--help and the manual page list different options: $(cat "$work/options.diff")"

[ "$("$root/usr/games/quillomat" --version)" = "quillomat $version" ] || fail "the unpacked program's --version"
[ "$(realpath -m "$root/usr/share/quillomat/assets/fonts/LeagueSpartan-Black.otf")" = \
  "$root/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf" ] || fail "the font link points elsewhere"

if [ $failures -gt 0 ]; then
  echo "check-package: $failures failed" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") is whole"
