#!/usr/bin/env bash
# Makes Debian's source packages available to apt (the browser build's C libraries are built
# from them, scripts/web-libs.sh): when apt knows no source of SDL2, adds a deb-src entry for
# the archive and suites this machine already installs from (scripts/apt-archive.sh), then
# updates apt's lists. Does nothing when a source entry is there already. Root, or via sudo.
source "$(dirname "$0")/lib/on-error.sh"
source "$(dirname "$0")/lib/packages.sh"
LIST=/etc/apt/sources.list.d/quillomat-web-src.sources

apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && exit 0
step "finding the archive to take the source packages from"
read -r archive suites < <("$(dirname "$0")/apt-archive.sh")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
step "adding Debian's source packages ($LIST: $archive $suites)"
echo "Adding Debian's source packages ($LIST: $archive $suites)"
{
  echo "Types: deb-src"
  echo "URIs: $archive"
  echo "Suites: $suites"
  echo "Components: main"
  [ ! -f "$keyring" ] || echo "Signed-By: $keyring"
} | as_root tee "$LIST" >/dev/null
step "updating apt's lists with the source packages"
as_root apt-get -qq -o DPkg::Lock::Timeout=600 update
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  echo "web-sources: apt still knows no source package libsdl2 after adding $LIST" >&2
  exit 1
fi
