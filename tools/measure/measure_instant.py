#!/usr/bin/python3
"""How soon the game answers the player.

The time from starting the real game (on a private Xvfb, in a fresh working
folder) until the main menu answers a key: Escape is sent every 20 ms from
the moment the window exists, and the answer is the quit question showing
("Screen shown: dlg_AreYouSure" in the maintenance log). Then the page-fill
benchmark (bench/page_fill_bench): a page of twelve 4000 x 3000 JPEGs,
uncached (camera photos with their embedded thumbnails, the same without,
the fine-noise worst case) and cached, with the CPU time per photo, the
longest gap between two presented frames while the pointer moves over the
menu and the peak resident memory; and the game-start benchmark
(bench/game_start_bench): a 4000 x 3000 photo chosen until its preview
shows, and Play clicked until the play screen shows. Each figure is the
median of the rounds.

usage: measure_instant.py [--build BUILD] [--rounds N]
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb

ANSWER = "Screen shown: dlg_AreYouSure"


def menu_answers_key_ms(build, timeout=30.0):
    folder = tempfile.mkdtemp(prefix="pixaroon-instant-")
    run = os.path.join(build, "run")
    for name in os.listdir(run):
        source = os.path.join(run, name)
        if os.path.isfile(source):
            shutil.copy(source, folder)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    log = os.path.join(folder, "Maintenance.log")
    game = None
    try:
        start = time.monotonic()
        game = subprocess.Popen([os.path.join(build, "game", "app", "pixaroon")], cwd=folder, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = None
        while time.monotonic() - start < timeout:
            if window is None:
                found = subprocess.run(["xdotool", "search", "--name", "^Pixaroon!$"], env=env,
                                       capture_output=True, text=True)
                window = found.stdout.split()[0] if found.stdout.split() else None
            if window is not None:
                subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if os.path.exists(log):
                with open(log, errors="replace") as text:
                    if ANSWER in text.read():
                        return (time.monotonic() - start) * 1000.0
            time.sleep(0.02)
        raise RuntimeError("the menu never answered")
    finally:
        for process in (game, xvfb):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.wait()
        shutil.rmtree(folder, ignore_errors=True)


def bench_medians(build, name, rounds):
    """The median counters of each benchmark of bench/<name>, by benchmark; None without it."""
    bench = os.path.join(build, "bench", name)
    if not os.path.exists(bench):
        return None
    done = subprocess.run([bench, f"--benchmark_repetitions={rounds}", "--benchmark_report_aggregates_only=true",
                           "--benchmark_format=console"], capture_output=True, text=True, timeout=1800)
    figures = {}
    for line in done.stdout.splitlines():
        if "_median" not in line:
            continue
        name = line.split("/")[0]
        figures[name] = {key: float(value.rstrip("kM")) * (1000.0 if value.endswith("k") else 1.0)
                         for key, value in re.findall(r"(\w+)=([0-9.]+[kM]?)", line)}
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=3)
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    answers = [menu_answers_key_ms(build) for _ in range(arguments.rounds)]
    print(f"median of {arguments.rounds} rounds")
    print(f"{'menu answers a key after start':<40}{statistics.median(answers):>12.0f} ms")
    figures = bench_medians(build, "page_fill_bench", arguments.rounds)
    if figures is None:
        print("(no bench/page_fill_bench in the build: the page figures are left out)")
    else:
        for name, title in (("uncachedPageOfCameraPhotos", "uncached page, camera photos"),
                            ("uncachedPageOfEditedPhotos", "uncached page, no embedded thumbnails"),
                            ("uncachedPageOfNoisePhotos", "uncached page, fine-noise photos"),
                            ("cachedPageOfCameraPhotos", "cached page of camera photos")):
            row = figures.get(name, {})
            print(f"{title:<40}{row.get('fill_ms', float('nan')):>12.1f} ms"
                  f"{row.get('cpu_ms_per_photo', float('nan')):>10.1f} ms cpu/photo"
                  f"{row.get('longest_frame_gap_ms', float('nan')):>10.1f} ms longest frame gap"
                  f"{row.get('peak_resident_mb', float('nan')):>8.1f} MB peak")
    start = bench_medians(build, "game_start_bench", arguments.rounds)
    if start is None:
        print("(no bench/game_start_bench in the build: the game start figures are left out)")
    else:
        row = start.get("gameOnACameraPhoto", {})
        print(f"{'4000x3000 photo chosen, preview shown':<40}{row.get('preview_ms', float('nan')):>12.1f} ms")
        print(f"{'Play clicked, play screen shown':<40}{row.get('play_ms', float('nan')):>12.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
