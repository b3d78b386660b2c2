#!/usr/bin/env bash
# Builds a Release tree of its own (build/bench), runs every benchmark and the window
# measurements, and prints one table: figure, budget, measured value. The raw results stay in
# build/bench/results/. The window figures need Xvfb (and xdotool to start a match); without
# them their rows show "-".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
out=build/bench/results
mkdir -p "$out"
if ! { cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=ON "${launcher[@]}" &&
  cmake --build build/bench -j"${BENCH_JOBS:-4}" --target quillo_bench quillomat; } >"$out/build.log" 2>&1; then
  cat "$out/build.log"
  exit 1
fi
build/bench/bench/quillo_bench --benchmark_format=json --benchmark_out_format=json \
  --benchmark_out="$out/bench.json" >/dev/null

# The window: the main screen left alone for a while (CPU), then a Hard match started with a
# click (peak memory over both). The process's own accounting: /proc/PID/stat and status.
window_json="$out/window.json"
echo '{}' >"$window_json"
if command -v Xvfb >/dev/null; then
  docs=$(mktemp -d)
  # A display number no other server holds.
  display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  if [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ]; then
    DISPLAY=":$display" SDL_VIDEODRIVER=x11 build/bench/app/quillomat --docs "$docs" --seed 1 >/dev/null 2>&1 &
    game=$!
    sleep 3
    ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
    hz=$(getconf CLK_TCK)
    t0=$(ticks)
    sleep 10
    t1=$(ticks)
    idle=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN{printf "%.1f", (b - a) / hz / 10 * 100}')
    match=false
    if command -v xdotool >/dev/null; then
      # The Hard button's centre in content units, from a headless dump of the same screen.
      read -r cx cy < <(printf 'start\ndump\nquit\n' |
        build/bench/app/quillomat --headless --script - --docs "$(mktemp -d)" --seed 1 |
        python3 -c 'import json,sys; b=json.loads(sys.stdin.readline())["buttons"]["hard"]; print(b[0]+b[2]/2, b[1]+b[3]/2)')
      wid=$(DISPLAY=":$display" xdotool search --pid "$game" | head -1 || true)
      if [ -n "$wid" ]; then
        eval "$(DISPLAY=":$display" xdotool getwindowgeometry --shell "$wid")"
        read -r px py < <(python3 -c "
w, h, cx, cy = $WIDTH, $HEIGHT, $cx, $cy
s = min(w / 800, h / 1420)
print(int($X + (w - 800 * s) / 2 + cx * s), int($Y + (h - 1420 * s) / 2 + cy * s))")
        DISPLAY=":$display" xdotool mousemove "$px" "$py" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1
        sleep 5
        match=true
      fi
    fi
    peak=$(awk '/VmHWM/{printf "%.1f", $2 / 1024}' "/proc/$game/status")
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    printf '{"idle_cpu_percent": %s, "peak_mb": %s, "match_played": %s}\n' "$idle" "$peak" "$match" >"$window_json"
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$docs"
fi

# The web page (scripts/web.sh --bench): the site's size, navigation to the first main-screen
# frame in headless Chromium as a phone, unthrottled and with the CPU slowed 4x, and a
# running match left alone. Without the browser build's tools its rows show "-".
web_json="$out/web.json"
echo '{}' >"$web_json"
if ! scripts/web.sh --bench >"$out/web.log" 2>&1; then
  echo "web benchmarks failed; see $out/web.log" >&2
fi
grep '^{"site"' "$out/web.log" | tail -1 >"$web_json.new" && [ -s "$web_json.new" ] && mv "$web_json.new" "$web_json"

python3 - "$out/bench.json" "$window_json" "$web_json" <<'PY'
import json, sys

bench = json.load(open(sys.argv[1]))
window = json.load(open(sys.argv[2]))
web = json.load(open(sys.argv[3]))
runs = {}
for b in bench.get("benchmarks", []):
    if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
        continue
    runs[b["name"].split("/")[0]] = b

def counter(name, key):
    b = runs.get(name)
    return b.get(key) if b else None

def time_ms(name):
    b = runs.get(name)
    if not b:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def fmt(v, unit, digits=2):
    return "-" if v is None else f"{v:,.{digits}f} {unit}".strip()

def ratio(new, ref):
    return None if new is None or ref in (None, 0) else new / ref

rows = []
for cls, label, budget in (("early", "safe line, early", "<= 3 us"), ("mid", "safe line, mid-game", "<= 3 us"),
                           ("nosafe", "no safe line", "<= 40 us")):
    new, ref = f"BM_Choice_{cls}_New", f"BM_Choice_{cls}_Reference"
    rows.append((f"computer's choice, {label}, median", budget, fmt(counter(new, "median_us"), "us")))
    rows.append((f"  p90 / reference median / new:reference", "-",
                 " / ".join([fmt(counter(new, "p90_us"), "us"), fmt(counter(ref, "median_us"), "us"),
                             fmt(ratio(counter(new, "median_us"), counter(ref, "median_us")), "", 3)])))
for level, budget in (("Hard", ">= 100,000 / min"), ("Easy", "-"), ("Extreme", "-")):
    rows.append((f"whole {level} matches, computer against computer", budget,
                 fmt(counter(f"BM_Match_{level}", "matches_per_min"), "/ min", 0)))
rows.append(("window on the main screen doing nothing", "<= 5 % of a core",
             fmt(window.get("idle_cpu_percent"), "%", 1)))
rows.append(("one frame of a busy tree, offscreen (BM_FrameDraw_BusyTree)", "<= 4 ms",
             fmt(time_ms("BM_FrameDraw_BusyTree"), "ms")))
rows.append(("headless start to the first main-screen dump and exit", "<= 80 ms",
             fmt(time_ms("BM_Startup_HeadlessFirstDump"), "ms", 1)))
peak_label = "window peak memory" + ("" if window.get("match_played") else " (main screen only)")
rows.append((peak_label, "<= 90 MB", fmt(window.get("peak_mb"), "MB", 1)))
site = web.get("site", {})
mb = lambda v: None if v is None else v / 1e6
rows.append(("web: whole site, raw / gzip", "<= 8 MB",
             " / ".join([fmt(mb(site.get("raw")), "MB"), fmt(mb(site.get("gzip")), "MB")])))
rows.append(("web: .wasm, gzip", "<= 2 MB", fmt(mb(site.get("wasmGzip")), "MB")))
rows.append(("web: navigation to the first main-screen frame", "<= 1.5 s",
             fmt(None if web.get("firstFrameMs") is None else web["firstFrameMs"] / 1000, "s")))
rows.append(("web: the same, CPU throttled 4x", "<= 4 s",
             fmt(None if web.get("firstFrameThrottledMs") is None else web["firstFrameThrottledMs"] / 1000, "s")))
drawn = lambda r: "-" if not r else f"{r['drawn']} of {r['frames']}, {r['workMsPerFrame']:.2f} ms a frame"
rows.append(("web: main screen at rest, 3 s: frames drawn, work", "draws nothing", drawn(web.get("menu"))))
rows.append(("web: a running match at rest, 3 s: frames drawn, work", "draws only what changes",
             drawn(web.get("match"))))

w = [max(len(r[i]) for r in rows + [("figure", "budget", "measured")]) for i in range(3)]
line = lambda r: "| " + " | ".join(c.ljust(w[i]) for i, c in enumerate(r)) + " |"
print(line(("figure", "budget", "measured")))
print("|" + "|".join("-" * (x + 2) for x in w) + "|")
for r in rows:
    print(line(r))
ctx = bench.get("context", {})
print(f"\n{ctx.get('host_name', '?')}: {ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, "
      f"load {', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))}; {ctx.get('date', '')}")
PY
