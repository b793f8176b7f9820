#!/usr/bin/python3
"""What the game costs while the player does nothing.

Starts the real game on a private Xvfb in a fresh working folder, waits until
the main menu shows its thumbnails, and measures over a quiet interval with no
input: CPU % of one core of the game (and of its main thread alone) and of the
X server, frames presented per second (from the X server's damage reports)
and the game's resident memory. The same follows with the Options dialog, the
preview, a place game and a swap game on screen, each reached by clicks
through xdotool; in the place game also with the pointer moving over the
board at 60 moves a second, first with nothing in hand and then carrying a
piece taken from the first bucket. Each round runs a fresh game; the figures
printed are the medians over the rounds.

The screen is 640 x 480 unless --screen gives another size; the game opens
its first window at a whole multiple of 640 x 480 (1920 x 1440 on 3840 x 2160)
and the clicks land on the middle of the controls at that multiple.

usage: measure_idle.py [--build BUILD] [--rounds N] [--seconds S] [--screen WxH]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb

TICKS = os.sysconf("SC_CLK_TCK")
PAGE_KB = os.sysconf("SC_PAGE_SIZE") // 1024

# Positions on the 640 x 480 plane of the controls the script clicks (from
# the dialog definitions).
OPTIONS_BUTTON = (344, 448)
OPTIONS_CANCEL = (396, 356)
FIRST_PICTURE = (270, 124)
PREVIEW_PLACE = (462, 106)
PREVIEW_SWAP = (462, 130)
PREVIEW_PLAY = (544, 432)
PREVIEW_BACK = (100, 432)
RULES_OK = (476, 390)
PLAY_QUIT = (568, 448)
QUIT_YES = (254, 280)
FIRST_BUCKET = (37, 397)
BOARD_DROP = (150, 200)
# The pointer's walk over the board: to and fro along a slanted line.
BOARD_WALK = [(60 + 5 * (i if i < 60 else 120 - i), 100 + 3 * (i % 40)) for i in range(120)]
MOVES_PER_SECOND = 60

SCREENS = ["main menu", "options", "preview", "place game", "board moves", "piece drag", "swap game"]


def cpu_ticks(pid, thread=None):
    path = f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat"
    with open(path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def resident_kb(pid):
    with open(f"/proc/{pid}/statm") as statm:
        return int(statm.read().split()[1]) * PAGE_KB


class Session:
    def __init__(self, build, screen):
        self.build = build
        self.folder = tempfile.mkdtemp(prefix="pixaroon-measure-")
        run = os.path.join(build, "run")
        for name in os.listdir(run):
            source = os.path.join(run, name)
            if os.path.isfile(source):
                shutil.copy(source, self.folder)
        self.xvfb, display = start_xvfb(screen)
        self.env = dict(os.environ, DISPLAY=display,
                        SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        game = os.path.join(build, "game", "app", "pixaroon")
        self.game = subprocess.Popen([game], cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Pixaroon!$"],
                               env=self.env, capture_output=True, text=True, timeout=60)
        self.window = found.stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                  env=self.env, capture_output=True, text=True, timeout=30)
        width = int(dict(line.split("=") for line in geometry.stdout.split())["WIDTH"])
        self.scale = max(1, width // 640)

    def click(self, position, settle=3.0):
        x, y = (value * self.scale + self.scale // 2 for value in position)
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x),
                        str(y), "click", "1"], env=self.env, check=True, timeout=30)
        time.sleep(settle)

    def walk_pointer(self, seconds):
        """Starts moving the pointer along BOARD_WALK at MOVES_PER_SECOND for
        seconds; the xdotool process that moves it."""
        command = ["xdotool"]
        for step in range(int(seconds * MOVES_PER_SECOND)):
            x, y = (value * self.scale + self.scale // 2 for value in BOARD_WALK[step % len(BOARD_WALK)])
            command += ["mousemove", "--window", self.window, str(x), str(y),
                        "sleep", f"{1.0 / MOVES_PER_SECOND:.4f}"]
        return subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def measure_walking(self, seconds):
        walker = self.walk_pointer(seconds + 1)
        try:
            return self.measure(seconds)
        finally:
            walker.kill()
            walker.wait()

    def wait_for_thumbnails(self, timeout=60):
        cache = os.path.join(self.folder, "cache")
        deadline = time.time() + timeout
        while time.time() < deadline:
            made = sum(len(files) for _, _, files in os.walk(cache)) if os.path.isdir(cache) else 0
            if made > 0:
                time.sleep(3)
                return
            time.sleep(0.2)
        raise RuntimeError("the main menu showed no thumbnails")

    def measure(self, seconds):
        counter = subprocess.Popen(
            [os.path.join(self.build, "tools", "measure", "pixaroon-framecount"), self.window,
             str(seconds)], env=self.env, stdout=subprocess.PIPE, text=True)
        time.sleep(0.2)
        start = time.time()
        game0 = cpu_ticks(self.game.pid)
        main0 = cpu_ticks(self.game.pid, self.game.pid)
        x0 = cpu_ticks(self.xvfb.pid)
        counted = counter.communicate()[0]
        elapsed = time.time() - start
        figures = dict(item.split("=") for item in counted.split())
        return {
            "game cpu %": 100.0 * (cpu_ticks(self.game.pid) - game0) / TICKS / elapsed,
            "main thread cpu %": 100.0 * (cpu_ticks(self.game.pid, self.game.pid) - main0) / TICKS / elapsed,
            "X server cpu %": 100.0 * (cpu_ticks(self.xvfb.pid) - x0) / TICKS / elapsed,
            "frames/s": int(figures["frames"]) / seconds,
            "presented Mpixels/s": int(figures["pixels"]) / seconds / 1e6,
            "resident MB": resident_kb(self.game.pid) / 1024.0,
        }

    def close(self):
        for process in (self.game, self.xvfb):
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def one_round(build, seconds, screen):
    session = Session(build, screen)
    try:
        session.wait_for_thumbnails()
        results = {"main menu": session.measure(seconds)}
        session.click(OPTIONS_BUTTON)
        results["options"] = session.measure(seconds)
        session.click(OPTIONS_CANCEL)
        session.click(FIRST_PICTURE)
        results["preview"] = session.measure(seconds)
        session.click(PREVIEW_PLACE, 0.5)
        session.click(PREVIEW_PLAY)
        session.click(RULES_OK, 3)
        results["place game"] = session.measure(seconds)
        results["board moves"] = session.measure_walking(seconds)
        session.click(FIRST_BUCKET, 1)
        results["piece drag"] = session.measure_walking(seconds)
        session.click(BOARD_DROP, 1)
        session.click(PLAY_QUIT)
        session.click(QUIT_YES)
        session.click(FIRST_PICTURE)
        session.click(PREVIEW_SWAP, 0.5)
        session.click(PREVIEW_PLAY)
        session.click(RULES_OK, 3)
        results["swap game"] = session.measure(seconds)
        return results
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--screen", default="640x480")
    arguments = parser.parse_args()
    rounds = [one_round(os.path.abspath(arguments.build), arguments.seconds, arguments.screen)
              for _ in range(arguments.rounds)]
    names = list(rounds[0]["main menu"].keys())
    print(f"median of {len(rounds)} rounds, {arguments.seconds:g} s each, no input, "
          f"screen {arguments.screen}")
    print(f"{'screen':<12}" + "".join(f"{name:>21}" for name in names))
    for screen in SCREENS:
        row = [statistics.median(r[screen][name] for r in rounds) for name in names]
        print(f"{screen:<12}" + "".join(f"{value:>21.3f}" for value in row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
