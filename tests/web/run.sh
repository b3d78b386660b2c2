#!/usr/bin/env bash
# The browser test in its three engines: gives Firefox and WebKitGTK a display (Xvfb on a
# free display number) and Firefox a sound server (PulseAudio with a null sink, in a folder
# of its own), runs tests/web/page.test.mjs against URL, and stops both after.
#   tests/web/run.sh URL [ENGINE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
url=${1:?usage: tests/web/run.sh URL [ENGINE...]}
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillomat-browsers.XXXXXX")
xvfb_pid="" pulse_pid=""
stop() {
  [ -z "$pulse_pid" ] || kill "$pulse_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop EXIT

# Xvfb picks a free display and writes its number to the given descriptor.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "web: Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"

# Without a sound device Firefox's audio context never starts.
mkdir -p "$scratch/pulse"
PULSE_RUNTIME_PATH="$scratch/pulse" XDG_RUNTIME_DIR="$scratch/pulse" HOME="$scratch/pulse" \
  pulseaudio -n --daemonize=no --use-pid-file=false --exit-idle-time=-1 --disallow-exit \
  -L "module-null-sink sink_name=silent" \
  -L "module-native-protocol-unix socket=$scratch/pulse/native auth-anonymous=1" \
  >"$scratch/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do [ -S "$scratch/pulse/native" ] && break; sleep 0.05; done
export PULSE_SERVER="unix:$scratch/pulse/native"

node tests/web/page.test.mjs "$url" "$@"
