#!/usr/bin/env bash
# scripts/apt-archive.sh against a table of apt source layouts, each made in a scratch folder:
# deb822 files only, one-line lists only, both, none, and the entries it must pass over.
#   tests/scripts/apt-archive-test.sh SOURCE_DIR
set -uo pipefail
finder=${1:-$(dirname "$0")/../..}/scripts/apt-archive.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

debian822='Types: deb
# a mirror of the archive
URIs: http://mirror.example/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main'
oneline='# the archive, with options that hold a space
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://oneline.example/debian bookworm main
deb http://security.debian.org/debian-security bookworm-security main
deb http://oneline.example/debian bookworm-updates main contrib'

# Each case: its name, the line expected ("" for none found), then files under etc/apt and their text.
check() { # name expected [file text]...
  local name=$1 expected=$2 dir=$scratch/$1 out status
  shift 2
  mkdir -p "$dir/etc/apt/sources.list.d"
  while [ $# -gt 0 ]; do
    printf '%s\n' "$2" >"$dir/etc/apt/$1"
    shift 2
  done
  out=$("$finder" "$dir" 2>"$dir/stderr")
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -eq 1 ] && [ -z "$out" ] && grep -q 'no Debian archive' "$dir/stderr"; then
      echo "ok - $name: none found, and it says so"
    else
      echo "not ok - $name: expected status 1 and a message, got $status \"$out\" \"$(cat "$dir/stderr")\""
      failed=1
    fi
  elif [ $status -eq 0 ] && [ "$out" = "$expected" ]; then
    echo "ok - $name: $out"
  else
    echo "not ok - $name: expected \"$expected\", got status $status \"$out\" $(cat "$dir/stderr")"
    failed=1
  fi
}

check deb822-only "http://mirror.example/debian bookworm bookworm-updates" \
  sources.list.d/debian.sources "$debian822"
check one-line-only "http://oneline.example/debian bookworm bookworm-updates" \
  sources.list "$oneline"
check one-line-in-list-d "http://oneline.example/debian bookworm bookworm-updates" \
  sources.list.d/debian.list "$oneline"
check both "http://mirror.example/debian bookworm bookworm-updates" \
  sources.list.d/debian.sources "$debian822" sources.list "$oneline"
check none ""
check empty-files "" sources.list "" sources.list.d/debian.sources ""
check security-and-sources-only "" \
  sources.list "deb http://security.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm main"
check disabled-stanza-and-folded-suites "http://second.example/debian trixie trixie-updates" \
  sources.list.d/a.sources "Types: deb
URIs: http://first.example/debian
Suites: trixie
Enabled: no

Types: deb-src deb
URIs: cdrom:[Debian]/ http://second.example/debian
Suites: trixie
 trixie-updates
Components: main"
exit $failed
