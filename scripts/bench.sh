#!/usr/bin/env bash
# Builds a Release tree of its own (build/bench), runs every benchmark and the window
# measurements, and prints one table: figure, budget, measured value. The raw results stay in
# build/bench/results/. The window figures need Xvfb (and xdotool to start a match); without
# them their rows show "-". The window's run lasts about three minutes: a match is left to
# run out its two-minute clock to measure the popup at its end.
source "$(dirname "$0")/lib/on-error.sh"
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

# The window at rest in each state a player leaves it in, its peak memory and its start, with
# KSquares beside it when that is installed (scripts/window_bench.py says how).
window_json="$out/window.json"
echo '{}' >"$window_json"
if command -v Xvfb >/dev/null; then
  python3 scripts/window_bench.py build/bench/app/quillomat "$window_json" || echo '{}' >"$window_json"
fi

# The web page (scripts/web.sh --bench): the site's size, navigation to the first main-screen
# frame in headless Chromium as a phone, unthrottled and with the CPU slowed 4x, and the page
# left alone on the main screen and in a running match. Without the browser build's tools
# its rows show "-".
web_json="$out/web.json"
echo '{}' >"$web_json"
if ! scripts/web.sh --bench >"$out/web.log" 2>&1; then
  echo "web benchmarks failed; see $out/web.log" >&2
fi
grep '^{"site"' "$out/web.log" | tail -1 >"$web_json.new" || true
[ -s "$web_json.new" ] && mv "$web_json.new" "$web_json"
rm -f "$web_json.new"
# The site's delivery (tests/web/bench-site.mjs): what a phone downloads, on emulated phone
# networks, and its second visit from the offline copy.
delivery_json="$out/web-delivery.json"
grep '^{"delivery"' "$out/web.log" | tail -1 >"$delivery_json" || true
[ -s "$delivery_json" ] || echo '{}' >"$delivery_json"

python3 - "$out/bench.json" "$window_json" "$web_json" "$delivery_json" <<'PY'
import json, sys

bench = json.load(open(sys.argv[1]))
window = json.load(open(sys.argv[2]))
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
game = window.get("game", {})
ks = window.get("ksquares")

def state(name, key, unit, src=None):
    """One figure of the window at rest in a state (menu, match, paused, end_popup)."""
    return fmt(((game if src is None else src).get(name) or {}).get(key), unit, 1)

def beside(text, ks_text):
    return text if ks is None else f"{text} (KSquares {ks_text})"

rows.append(("window at rest: main screen, CPU", "<= 3 %", state("menu", "cpu_percent", "%")))
rows.append(("  main-thread wake-ups a second, main screen", "<= 5 / s", state("menu", "wakeups_per_s", "/ s")))
rows.append(("window at rest: Hard match where nobody moves, CPU", "<= 25 %",
             beside(state("match", "cpu_percent", "%"), state("match", "cpu_percent", "%", src=ks or {}))))
rows.append(("  main-thread wake-ups a second, match", "-",
             beside(state("match", "wakeups_per_s", "/ s"), state("match", "wakeups_per_s", "/ s", src=ks or {}))))
rows.append(("window at rest: paused match, CPU", "<= 5 %", state("paused", "cpu_percent", "%")))
rows.append(("  main-thread wake-ups a second, paused", "-", state("paused", "wakeups_per_s", "/ s")))
rows.append(("window at rest: end-of-match popup after its animation, CPU", "<= 5 %",
             state("end_popup", "cpu_percent", "%")))
rows.append(("  main-thread wake-ups a second, end popup", "-", state("end_popup", "wakeups_per_s", "/ s")))
rows.append(("window peak memory, main screen", "<= 110 MB", fmt(game.get("peak_menu_mb"), "MB", 1)))
rows.append(("window peak memory, after a Hard match", "<= 110 MB",
             beside(fmt(game.get("peak_mb"), "MB", 1), fmt((ks or {}).get("peak_mb"), "MB", 1))))
rows.append(("window start to the first drawn frame", "<= 200 ms",
             beside(fmt(game.get("start_ms"), "ms", 0), fmt((ks or {}).get("start_ms"), "ms", 0))))
rows.append(("one frame of a busy tree, offscreen (BM_FrameDraw_BusyTree)", "<= 4 ms",
             fmt(time_ms("BM_FrameDraw_BusyTree"), "ms")))
rows.append(("headless start to the first main-screen dump and exit", "<= 80 ms",
             fmt(time_ms("BM_Startup_HeadlessFirstDump"), "ms", 1)))
web = json.load(open(sys.argv[3]))
site = web.get("site", {})
mb = lambda v: None if v is None else v / 1e6
rows.append(("web: site a 3x phone downloads (-HD images), raw / gzip", "<= 8 MB",
             " / ".join([fmt(mb(site.get("raw")), "MB"), fmt(mb(site.get("gzip")), "MB")])))
rows.append(("web: every file of the site (plain and -HD images), raw / gzip", "-",
             " / ".join([fmt(mb(site.get("allRaw")), "MB"), fmt(mb(site.get("allGzip")), "MB")])))
rows.append(("web: .wasm, gzip", "<= 2 MB", fmt(mb(site.get("wasmGzip")), "MB")))
phone = web.get("phone", {})
rows.append(("web: bytes before the first main-screen frame, 3x phone, Brotli", "<= 3 MB",
             fmt(mb(phone.get("firstFrameBrotli")), "MB")))
rows.append(("web: everything a 3x phone downloads for a whole match with music, Brotli", "<= 5 MB",
             fmt(mb(phone.get("wholeMatchBrotli")), "MB")))
rows.append(("web: .wasm, raw / Brotli", "-",
             " / ".join([fmt(mb(phone.get("wasmRaw")), "MB"), fmt(mb(phone.get("wasmBrotli")), "MB")])))
rows.append(("web: -HD images as packed / lossless, lowest PSNR", ">= 40 dB",
             " / ".join([fmt(mb(phone.get("hdImagesPacked")), "MB"), fmt(mb(phone.get("hdImagesLossless")), "MB")]) +
             ", " + fmt(phone.get("minPsnrDb"), "dB")))
seconds = lambda key: None if web.get(key) is None else web[key] / 1000
seconds_of = lambda d, key: None if d.get(key) is None else d[key] / 1000
rows.append(("web: navigation to the first main-screen frame", "<= 1.5 s", fmt(seconds("firstFrameMs"), "s")))
rows.append(("web: the same, CPU throttled 4x", "<= 4 s", fmt(seconds("firstFrameThrottledMs"), "s")))
drawn = lambda r: "-" if not r else (f"{r['drawn']} of {r['frames']} frames, {r['workMsPerFrame']:.2f} ms each"
                                     + f", {100 * r.get('areaPerDrawn', 0):.1f}% of the canvas a drawn frame")
rows.append(("web: main screen at rest, 3 s: frames drawn, work, area", "draws nothing", drawn(web.get("menu"))))
rows.append(("web: a running match at rest, 3 s: frames drawn, work, area", "draws only what changes",
             drawn(web.get("match"))))
delivery = json.load(open(sys.argv[4])).get("delivery", {})
first = delivery.get("firstVisit") or {}
rows.append(("web: bytes before the first main-screen frame, measured as served / unpacked", "<= 3 MB",
             " / ".join([fmt(mb(first.get("wire")), "MB"), fmt(mb(first.get("unpacked")), "MB")])))
rows.append(("web: a whole match with music, measured as served (offline copy included)", "<= 5 MB",
             fmt(mb((delivery.get("wholeMatch") or {}).get("bytes")), "MB")))
rows.append(("web: first main-screen frame, 10 Mbit/s with 40 ms", "<= 3 s", fmt(seconds_of(delivery, "network10"), "s")))
rows.append(("web: first main-screen frame, 1.6 Mbit/s with 150 ms", "<= 15 s",
             fmt(seconds_of(delivery, "network1_6"), "s")))
second = delivery.get("secondVisit") or {}
rows.append(("web: second visit: bytes from the network; first frame", "0; <= 1 s",
             "; ".join([fmt(second.get("bytes"), "bytes", 0), fmt(seconds_of(second, "ms"), "s")])))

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
