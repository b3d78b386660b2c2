#!/usr/bin/env bash
# The game as a web page: installs what is missing, builds the C libraries once (into a cache
# outside the build tree, scripts/web-libs.sh), builds the page into build/web/ and serves it.
#
#   scripts/web.sh            build, then serve at http://127.0.0.1:8000/ until Ctrl+C
#   scripts/web.sh --build    build only
#   scripts/web.sh --test     build, then the browser test (Chromium as a phone, Firefox ESR, WebKitGTK)
#   scripts/web.sh --bench    build, then print the page's benchmark figures (scripts/bench.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:---serve}
case "$mode" in
  --serve|--build|--test|--bench) ;;
  *) echo "usage: scripts/web.sh [--build|--test|--bench]" >&2; exit 2 ;;
esac
PORT=${QUILLO_WEB_PORT:-8000}
SITE=build/web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The native build's packages (its asset generator draws the page's art), then the browser's.
scripts/setup.sh
# pngquant and imagemagick: the page's quantised images and their measured difference. The
# browser test's engines: Chromium, Firefox ESR and WebKitGTK, the last two under Xvfb with a
# PulseAudio null sink (tests/web/run.sh).
WEB_PACKAGES=(emscripten dpkg-dev tcl perl chromium pngquant imagemagick firefox-esr webkit2gtk-driver xvfb
              pulseaudio)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian (a newer node ships its own npm).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
# The libraries come from Debian's source packages, which need a deb-src entry.
SRC_LIST=/etc/apt/sources.list.d/quillomat-web-src.sources
need_update=0
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  # The same archive this machine already installs from, so a mirror set up here is kept.
  archive=$( (sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null;
              awk '$1 == "deb" { print ($2 ~ /^\[/ ? $3 : $2) }' /etc/apt/sources.list 2>/dev/null || true) |
            tr ' ' '\n' | grep -v -e security -e '^$' | head -1)
  if [ -z "$archive" ]; then
    echo "web: no Debian archive found in apt's sources to take the source packages from" >&2
    exit 1
  fi
  echo "Adding Debian's source packages ($SRC_LIST)"
  $SUDO tee "$SRC_LIST" >/dev/null <<SOURCES
Types: deb-src
URIs: $archive
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

t0=$(date +%s)
PREFIX=$(scripts/web-libs.sh)
t1=$(date +%s)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
jobs=$(nproc)
# The art and sound come from the native asset generator.
cmake -S . -B build/web-native -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build/web-native -j"$jobs" --target app_settings
# Built for size: the page is downloaded before it starts, and its frames cost little.
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=MinSizeRel "${launcher[@]}" \
  -DQUILLO_WEB_PREFIX="$PREFIX" -DQUILLO_WEB_ASSETS="$PWD/build/web-native/assets" \
  -DQUILLO_WEB_SITE="$PWD/$SITE" >/dev/null
# The assets came in one package, then in three, before they came in four.
rm -f "$SITE/quillomat.data" "$SITE"/quillomat-{common,plain,hd}.{data,js}
cmake --build build/web-cmake -j"$jobs" --target quillomat_web
t2=$(date +%s)
echo "web: libraries $((t1 - t0)) s (cached: $PREFIX), page $((t2 - t1)) s; the page is in $SITE/"

# The browser test's packages live beside it (tests/web), never in the repository's root.
npm_ready() {
  [ -d tests/web/node_modules/puppeteer-core ] ||
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
}

# A static server for the page on 127.0.0.1, quiet, in the background (port 0: any free
# one). Its own process id goes into $SERVER_PID (python3 may be a launcher that is not the
# server itself), its port into $SERVER_PORT.
serve() { # port
  local pidfile
  pidfile=$(mktemp)
  python3 - "$1" "$SITE" "$pidfile" <<'PY' >/dev/null 2>&1 &
import functools, http.server, os, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])),
                                         functools.partial(Quiet, directory=sys.argv[2]))
open(sys.argv[3], "w").write(f"{os.getpid()} {server.server_address[1]}")
server.serve_forever()
PY
  for _ in $(seq 100); do [ -s "$pidfile" ] && break; sleep 0.05; done
  read -r SERVER_PID SERVER_PORT <"$pidfile" || true
  rm -f "$pidfile"
}

case "$mode" in
  --build) ;;
  --serve)
    echo "Serving http://127.0.0.1:$PORT/ (Ctrl+C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE"
    ;;
  --test|--bench)
    npm_ready
    serve "${QUILLO_WEB_TEST_PORT:-0}"
    [ -n "${SERVER_PID:-}" ] || { echo "web: cannot start the page's server" >&2; exit 1; }
    trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
    port=$SERVER_PORT
    if [ "$mode" = --test ]; then
      status=0
      tests/web/run.sh "http://127.0.0.1:$port/" || status=1
      node tests/web/load.test.mjs "http://127.0.0.1:$port/" || status=1
      exit $status
    else
      node tests/web/bench.mjs "http://127.0.0.1:$port/" "$SITE"
    fi
    ;;
esac
