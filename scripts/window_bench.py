#!/usr/bin/env python3
"""Measures the game window at rest under Xvfb, as scripts/bench.sh reports it.

One run of the window goes through the states a player leaves it in: the main screen, a Hard
match where nobody moves, the same match paused, and the end-of-match popup once the match
clock has run out and its animation is over. For each state it takes the process's CPU time
and the main thread's context switches (every wake-up from a sleep is one) over a span of
rest, from /proc. It also takes the peak resident memory after the main screen and at the end,
and the time from starting the program to its first drawn frame (the window's verbose console
says when that is). KSquares is measured beside it, at rest in its first game, when it is
installed. Writes one JSON object.

usage: window_bench.py GAME OUT.json
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

REST_S = 10   # length of each measured span
SETTLE_S = 3  # after a change of state, before measuring


def free_display():
    for n in range(90, 141):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    return None


class Process:
    """The /proc figures of one running program."""

    def __init__(self, pid):
        self.pid = pid
        self.hz = os.sysconf("SC_CLK_TCK")

    def cpu_s(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / self.hz  # utime + stime

    def switches(self):
        counts = {}
        with open(f"/proc/{self.pid}/task/{self.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                    counts[key] = int(value)
        return sum(counts.values())

    def peak_mb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return None

    def rest(self, seconds=REST_S):
        c0, w0, t0 = self.cpu_s(), self.switches(), time.monotonic()
        time.sleep(seconds)
        c1, w1, t1 = self.cpu_s(), self.switches(), time.monotonic()
        return {"cpu_percent": round((c1 - c0) / (t1 - t0) * 100, 1),
                "wakeups_per_s": round((w1 - w0) / (t1 - t0), 1)}


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True).stdout


def window_of(display, pid, timeout_s=10):
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        ids = xdotool(display, "search", "--onlyvisible", "--pid", str(pid)).split()
        if ids:
            return ids[0]
        time.sleep(0.05)
    return None


def headless_dump(game, script):
    """The last dump of a headless run of `script` on a fresh documents folder."""
    with tempfile.TemporaryDirectory() as docs:
        out = subprocess.run([game, "--headless", "--script", "-", "--docs", docs, "--seed", "1"],
                             input=script, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


class Clicker:
    """Clicks at content coordinates in the letterboxed window."""

    def __init__(self, display, wid, content):
        self.display, self.wid, self.content = display, wid, content

    def click(self, bounds):
        geo = dict(line.split("=", 1) for line in
                   xdotool(self.display, "getwindowgeometry", "--shell", self.wid).split())
        x, y, w, h = (int(geo[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        cw, ch = self.content
        s = min(w / cw, h / ch)
        cx, cy = bounds[0] + bounds[2] / 2, bounds[1] + bounds[3] / 2
        px, py = int(x + (w - cw * s) / 2 + cx * s), int(y + (h - ch * s) / 2 + cy * s)
        xdotool(self.display, "mousemove", str(px), str(py), "sleep", "0.2", "mousedown", "1",
                "sleep", "0.1", "mouseup", "1")


def measure_game(game, display):
    result = {}
    env = {**os.environ, "DISPLAY": display, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy"}
    menu = headless_dump(game, "start\ndump\nquit\n")
    match = headless_dump(game, "start\ntap-button hard\nwait 1000\ndump\nquit\n")
    paused = headless_dump(game, "start\ntap-button hard\nwait 1000\ntap-button pause\nwait 1000\ndump\nquit\n")
    with tempfile.TemporaryDirectory() as docs:
        started = time.monotonic()
        proc = subprocess.Popen([game, "--docs", docs, "--seed", "1", "--verbose"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        first = {}

        def read_console():
            for line in proc.stderr:
                if "first frame" in line and "at" not in first:
                    first["at"] = time.monotonic()

        reader = threading.Thread(target=read_console, daemon=True)
        reader.start()
        try:
            p = Process(proc.pid)
            time.sleep(SETTLE_S)
            if "at" in first:
                result["start_ms"] = round((first["at"] - started) * 1000)
            result["menu"] = p.rest()
            result["peak_menu_mb"] = round(p.peak_mb(), 1)
            wid = window_of(display, proc.pid) if shutil.which("xdotool") else None
            if wid:
                clicker = Clicker(display, wid, menu["content"])
                clicker.click(menu["buttons"]["hard"])
                match_started = time.monotonic()
                time.sleep(SETTLE_S)
                result["match"] = p.rest()
                clicker.click(match["buttons"]["pause"])
                paused_at = time.monotonic()
                time.sleep(SETTLE_S)
                result["paused"] = p.rest()
                clicker.click(paused["buttons"]["resume"])
                # The match clock ran while the match was not paused; it ends at two minutes.
                ran = paused_at - match_started
                time.sleep(max(0.0, 120 - ran) + 1 + SETTLE_S)
                result["end_popup"] = p.rest()
            result["peak_mb"] = round(p.peak_mb(), 1)
        finally:
            stop(proc)
    return result


def stop(proc):
    """Ends a measured program, killing it when it does not end within ten seconds."""
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()


def child_named(parent, name, timeout_s=10):
    """The pid of `parent`'s child called `name`, once it runs."""
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    comm, rest = f.read().split(") ", 1)
                if comm.split("(", 1)[1] == name and int(rest.split()[1]) == parent:
                    return int(entry)
            except (OSError, IndexError, ValueError):
                continue
        time.sleep(0.01)
    return None


def measure_ksquares(display):
    binary = shutil.which("ksquares") or ("/usr/games/ksquares" if os.path.exists("/usr/games/ksquares") else None)
    if not binary:
        return None
    result = {}
    env = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb"}
    # A KDE program ends at once without a session bus: it gets one of its own.
    bus = ["dbus-run-session", "--"] if shutil.which("dbus-run-session") else []
    with tempfile.TemporaryDirectory() as home:
        env["HOME"] = home
        started = time.monotonic()
        proc = subprocess.Popen(bus + [binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pid = child_named(proc.pid, "ksquares") if bus else proc.pid
            # Its window appearing is the nearest outside sign of a first frame.
            if pid and shutil.which("xdotool") and window_of(display, pid, 20):
                result["start_ms"] = round((time.monotonic() - started) * 1000)
            time.sleep(SETTLE_S)
            if proc.poll() is not None or not pid or not os.path.exists(f"/proc/{pid}"):
                return None
            p = Process(pid)
            result["match"] = p.rest()
            peak = p.peak_mb()
            if peak is not None:
                result["peak_mb"] = round(peak, 1)
        finally:
            stop(proc)
    return result


def main():
    game, out = sys.argv[1], sys.argv[2]
    result = {}
    n = free_display()
    if n is not None and shutil.which("Xvfb"):
        display = f":{n}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    break
                time.sleep(0.1)
            result["game"] = measure_game(game, display)
            ks = measure_ksquares(display)
            if ks:
                result["ksquares"] = ks
        finally:
            xvfb.terminate()
            xvfb.wait()
    with open(out, "w") as f:
        json.dump(result, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
