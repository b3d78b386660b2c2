#!/usr/bin/env bash
# Prints the Debian archive this machine installs from, as "URI SUITE..." (the suites of that
# archive that apt reads, the security archive left out), for a deb-src entry beside it: a
# mirror set up here is kept. Reads apt's sources in both forms, deb822 files
# (etc/apt/sources.list.d/*.sources) and one-line lists (etc/apt/sources.list and
# etc/apt/sources.list.d/*.list), under ROOT (default /). Exits with status 1, saying so,
# when no archive is found.
#   scripts/apt-archive.sh [ROOT]
set -euo pipefail
root=${1:-/}
etc=${root%/}/etc/apt

# Every enabled binary entry as "URI SUITE" lines, deb822 stanzas first.
entries() {
  local f
  for f in "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # A stanza ends at a blank line; fields may be folded onto indented lines; # starts a
    # comment line.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) print uris[u], suites[s]
        types = ""; enabled = ""; nu = 0; ns = 0; field = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        line = $0
        if (line ~ /^[ \t]/) { value = line } else {
          field = tolower(line); sub(/:.*/, "", field)
          value = line; sub(/^[^:]*:/, "", value)
        }
        n = split(value, words, /[ \t]+/)
        for (i = 1; i <= n; i++) {
          if (words[i] == "") continue
          if (field == "types") types = types " " words[i]
          else if (field == "uris") uris[++nu] = words[i]
          else if (field == "suites") suites[++ns] = words[i]
          else if (field == "enabled") enabled = words[i]
        }
      }
      END { flush() }' "$f"
  done
  for f in "$etc"/sources.list "$etc"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [ options ] URI SUITE COMPONENT...; the options may hold spaces.
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
  done
}

# The first archive that is not the security one (nor a disc), with all of its suites.
entries | awk '
  $1 ~ /^cdrom:/ || $1 ~ /security/ || $2 ~ /-security$/ { next }
  { sub(/\/+$/, "", $1) }
  archive == "" { archive = $1 }
  $1 == archive && !seen[$2]++ { suites = suites " " $2 }
  END {
    if (archive == "") exit 1
    print archive suites
  }' || {
  echo "apt-archive: no Debian archive in $etc/sources.list or $etc/sources.list.d/ (deb822 .sources or one-line .list)" >&2
  exit 1
}
