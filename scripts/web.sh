#!/usr/bin/env bash
# The game as a web page: installs what is missing, builds the C libraries once (into a cache
# outside the build tree, scripts/web-libs.sh), builds the page into build/web/, lays it out as
# a versioned site with compressed copies in build/web-site/ (scripts/stamp-site.py) and serves
# it (scripts/serve.py).
#
#   scripts/web.sh             build, then serve at http://127.0.0.1:8000/ until Ctrl+C
#   scripts/web.sh --build     build only
#   scripts/web.sh --dist DIR  build, then write the site into DIR for any static host
#   scripts/web.sh --test      build, then the browser tests (Chromium as a phone, Firefox ESR, WebKitGTK)
#   scripts/web.sh --bench     build, then print the page's benchmark figures (scripts/bench.sh)
source "$(dirname "$0")/lib/on-error.sh"
source "$(dirname "$0")/lib/packages.sh"
cd "$(dirname "$0")/.."
mode=${1:---serve}
dist=""
case "$mode" in
  --serve|--build|--test|--bench) ;;
  --dist)
    dist=${2:-}
    [ -n "$dist" ] || { echo "usage: scripts/web.sh --dist DIR" >&2; exit 2; }
    ;;
  *) echo "usage: scripts/web.sh [--build|--dist DIR|--test|--bench]" >&2; exit 2 ;;
esac
PORT=${QUILLO_WEB_PORT:-8000}
SITE=build/web
SERVED=build/web-site
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# --- set-up: the native build's packages (its asset generator draws the page's art), then
# the browser's, then Debian's source packages for the C libraries.
step "installing the native build's packages (scripts/setup.sh)"
scripts/setup.sh
step "looking for the browser build's packages"
# pngquant and imagemagick: the page's quantised images and their measured difference; brotli:
# the site's compressed copies; Firefox ESR and WebKitGTK's driver, under Xvfb with a
# PulseAudio null sink: the browser test's other engines (tests/web/run.sh).
mapfile -t missing < <(missing_packages emscripten dpkg-dev tcl perl chromium pngquant imagemagick brotli \
                         firefox-esr webkit2gtk-driver xvfb pulseaudio)
# Node and npm may come from elsewhere than Debian: a node of its own usually ships its npm
# beside it, which is used as it is; Debian's npm is installed only when there is none.
command -v node >/dev/null || missing+=(nodejs)
NPM=(npm)
if ! command -v npm >/dev/null; then
  npm_cli=""
  if command -v node >/dev/null; then
    npm_cli=$(dirname "$(readlink -f "$(command -v node)")")/../lib/node_modules/npm/bin/npm-cli.js
  fi
  if [ -n "$npm_cli" ] && [ -f "$npm_cli" ]; then
    NPM=(node "$npm_cli")
  else
    missing+=(npm)
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  if ! apt_install "${missing[@]}"; then
    echo "web: could not install ${missing[*]} with apt (a node from another archive may need its own npm)" >&2
    exit 1
  fi
fi
step "adding Debian's source packages (scripts/web-sources.sh)"
scripts/web-sources.sh

# --- the build (the page's own files into build/web/)
t0=$(date +%s)
step "building the C libraries (scripts/web-libs.sh)"
PREFIX=$(scripts/web-libs.sh)
t1=$(date +%s)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
jobs=$(nproc)
# The art and sound come from the native asset generator.
step "building the art and sound (build/web-native)"
cmake -S . -B build/web-native -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build/web-native -j"$jobs" --target app_settings
# Built for size: the page is downloaded before it starts, and its frames cost little.
step "building the page (build/web-cmake)"
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=MinSizeRel "${launcher[@]}" \
  -DQUILLO_WEB_PREFIX="$PREFIX" -DQUILLO_WEB_ASSETS="$PWD/build/web-native/assets" \
  -DQUILLO_WEB_SITE="$PWD/$SITE" >/dev/null
# The assets came in one package, then in three, before they came in four.
rm -f "$SITE/quillomat.data" "$SITE"/quillomat-{common,plain,hd}.{data,js}
cmake --build build/web-cmake -j"$jobs" --target quillomat_web
t2=$(date +%s)

# --- the site: build/web/ laid out as index.html, the manifest and the service worker at the
# root and the rest in a folder named after the version, each file with a Brotli and a gzip
# copy beside it.
stamp() { # folder [stamp-site.py options]
  python3 scripts/stamp-site.py "$SITE" "$@" --icons build/web-native/assets/icons/web
}
step "stamping the site into $SERVED"
version=$(stamp "$SERVED")
t3=$(date +%s)
echo "web: libraries $((t1 - t0)) s (cached: $PREFIX), page $((t2 - t1)) s, site $((t3 - t2)) s;" \
  "the site is in $SERVED/ ($version)"

# The browser test's packages live beside it (tests/web), never in the repository's root.
npm_ready() {
  [ -d tests/web/node_modules/puppeteer-core ] ||
    (cd tests/web && "${NPM[@]}" ci --no-audit --no-fund --loglevel=error)
}

# The site's server on 127.0.0.1, quiet, in the background (port 0: any free one). Its
# process id goes into $SERVER_PID, its port into $SERVER_PORT.
serve() { # port
  local ready
  ready=$(mktemp -u)
  python3 scripts/serve.py "$SERVED" --port "$1" --ready "$ready" >/dev/null &
  SERVER_PID=$!
  for _ in $(seq 100); do [ -s "$ready" ] && break; sleep 0.05; done
  [ -s "$ready" ] || { echo "web: the site's server did not start" >&2; return 1; }
  read -r _ SERVER_PORT <"$ready"
  rm -f "$ready"
}

case "$mode" in
  --build) ;;
  --dist)
    step "writing the site into $dist"
    mkdir -p "$dist"
    version=$(stamp "$dist" --reuse "$SERVED")
    echo "web: the site for a static host is in $dist ($version; README.md says which headers it needs)"
    ;;
  --serve)
    echo "Serving http://127.0.0.1:$PORT/ (Ctrl+C stops)"
    exec python3 scripts/serve.py "$SERVED" --port "$PORT"
    ;;
  --test|--bench)
    step "installing the browser test's packages (tests/web)"
    npm_ready
    step "starting the site's server"
    serve "${QUILLO_WEB_TEST_PORT:-0}"
    trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
    url="http://127.0.0.1:$SERVER_PORT/"
    status=0
    if [ "$mode" = --test ]; then
      step "running the browser test"
      tests/web/run.sh "$url" || status=1
      node tests/web/load.test.mjs "$url" || status=1
      # The site's delivery: compression, the manifest, the offline copy and updates (on a
      # copy of the site, with a server of its own).
      node tests/web/site.test.mjs "$SERVED" "$SITE" build/web-native/assets/icons/web || status=1
    else
      step "running the page's benchmarks"
      node tests/web/bench.mjs "$url" "$SITE" || status=1
      node tests/web/bench-site.mjs "$SERVED" || status=1
    fi
    exit $status
    ;;
esac
