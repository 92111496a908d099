"""soak.py - a long run of the real teaparty on a private virtual display with the sun moving and
random input on the "Control" panel, watching the program's resident memory: VmRSS from
/proc/PID/status every 10 seconds, each read between two actions (resident_memory.py). It prints
the samples, then the growth after the warm-up (the first minute, longer when the first action
of every kind ends later) in MB: the median of the last three samples less the median of the
first three after the warm-up; and the slope of a least-squares line through all the samples
after the warm-up, in MB per hour.

Usage: scripts/python.sh tests/soak/soak.py MINUTES [--max-growth-mb X] [--seed N]
  MINUTES            length of the run, a whole number of at least 2
  --max-growth-mb X  fail when the growth after the warm-up exceeds X MB
  --seed N           replay the random input of an earlier run (every run prints its seed)
Env: TEAPARTY_BIN    the program to soak; without it ./build is built (Release) and used.

It fails (non-zero) when the program exits or crashes during the run, when an action did not
change what it aimed at (actions.py), when the growth exceeds the limit, when the panel's size
and rollouts are not the ones it started with after an action, when "Time" no longer moves (so
"Toggle Moving Sun" was cleared), or when Escape in the "Front" window at the end does not end
the program with status 0.

The warm-up starts with a tour of the day in both drawing styles ("Time" typed, and shown), a
tour of the panel (every rollout opened and closed) and one action of every kind, so that what
a first use allocates (the driver's programs for each lighting state and for outlines, the
panel's buffers for each rollout) falls inside it.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from teaparty_driving import Failure, paths, user_input
from teaparty_driving.display import Display
from teaparty_driving.program import Teaparty
from teaparty_driving.windows import VIEW_TITLES, geometry, wait_window

from actions import Actions, GuardedPanel
from resident_memory import ResidentMemory, growth, slope_mb_per_hour

WARMUP_S = 60
MIN_SAMPLES = 6
# glibc's allocator hands freed pages at the top of its heap back to the system and takes them
# again a moment later, and serves large blocks from maps it drops on free: resident memory then
# jumps between two levels a megabyte apart with no leak at all. With trimming off and a fixed
# map threshold, resident memory follows the heap's high-water mark, which only a leak (or a
# larger peak of real use) raises.
STEADY_MALLOC = "glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=33554432"


def arguments(argv):
    parser = argparse.ArgumentParser(prog="scripts/python.sh tests/soak/soak.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("minutes", metavar="MINUTES")
    parser.add_argument("--max-growth-mb", metavar="X")
    parser.add_argument("--seed", metavar="N")
    args = parser.parse_args(argv)
    if not re.fullmatch(r"[0-9]+", args.minutes) or int(args.minutes) < 2:
        parser.error("MINUTES must be a whole number of at least 2 (the first minute is the warm-up)")
    if args.max_growth_mb is not None and not re.fullmatch(r"[0-9]+(\.[0-9]+)?", args.max_growth_mb):
        parser.error(f"--max-growth-mb takes a number of MB, not '{args.max_growth_mb}'")
    if args.seed is not None and not re.fullmatch(r"[0-9]+", args.seed):
        parser.error(f"--seed takes a whole number, not '{args.seed}'")
    return int(args.minutes), args.max_growth_mb, args.seed


def program_to_soak():
    """TEAPARTY_BIN, or ./build's viewer, built first."""
    if os.environ.get("TEAPARTY_BIN"):
        return Path(os.environ["TEAPARTY_BIN"])
    subprocess.run([str(paths.script("install-deps.sh"))], check=True)
    subprocess.run([str(paths.script("build.sh"))], check=True, stdout=subprocess.DEVNULL)
    return paths.BUILD_DIR / "teaparty"


class Soak:
    def __init__(self, program, minutes, max_growth, rng):
        self.program = program
        self.duration = minutes * 60
        self.minutes = minutes
        self.max_growth = max_growth
        self.rng = rng
        self.warmup = WARMUP_S
        self.ended = False  # by Escape, as it should

    def alive(self, what):
        if not self.program.running():
            raise Failure(f"{what}: {self.program.end()}" + self.program.output_tail())

    def run_action(self, name):
        self.alive(f"before {name}")
        self.actions.kinds[name]()
        self.counts[name] += 1
        # Every action leaves the rollouts as it found them.
        self.actions.expect_layout(self.start_layout, f"after {name}")
        self.alive(f"after {name}")
        self.memory.take_if_due()

    def run(self):
        # 1. The program's windows, and the panel sized to its contents.
        panel = GuardedPanel(self.program)
        views = {title: wait_window(title, self.program) for title in VIEW_TITLES}
        place = panel.wait_settled()
        self.memory = memory = ResidentMemory(self.program.pid)
        self.actions = actions = Actions(panel, views, self.rng, memory.now)
        self.counts = dict.fromkeys(actions.kinds, 0)
        self.start_layout = panel.layout()
        print(f"soak: panel at {place.x},{place.y}: {self.start_layout}; "
              '"Quit" and "Toggle Moving Sun" are never pressed')
        actions.expect_sun_moves("at the start")

        # 2. The warm-up: the tours, then one action of every kind.
        print(f"soak: warm-up (the first {self.warmup} s): a tour of the day in both drawing styles, "
              "one of the panel's rollouts, then one action of every kind:")
        memory.take_if_due()
        actions.day_tour()
        memory.take_if_due()
        actions.log('day toured: "Time" 2, 7.5, 12, 19, 22 solid and in outlines')
        actions.panel_tour()
        actions.expect_layout(self.start_layout, "after the tour of the panel")
        memory.take_if_due()
        actions.log("panel toured: every rollout opened and closed")
        for name in actions.kinds:
            self.run_action(name)
        primed = memory.now()

        # 3. Random actions until the end.
        print(f"soak: every kind of action done by {primed:.1f} s; random actions until {self.duration} s:")
        while memory.now() < self.duration:
            self.run_action(self.rng.choice(list(actions.kinds)))
        # What a first use allocates must fall inside the warm-up: on a slow machine the first
        # action of every kind can end after the first minute, and the warm-up then lasts until it has.
        if primed > self.warmup:
            print(f"soak: the first action of every kind ended at {primed:.1f} s: the warm-up lasts until then")
            self.warmup = int(primed) + 1

        # 4. The last sample, at the full length (the last action may have ended just before it);
        # slow actions leave few samples after the warm-up, and as the sun keeps moving and the
        # views keep redrawing, the missing ones are read on the grid with the panel left alone.
        time.sleep(max(0.0, self.duration - memory.now()))
        memory.take()
        self.alive("at the end")
        if len(memory.after(self.warmup)) < MIN_SAMPLES:
            print(f"soak: {len(memory.after(self.warmup))} samples after the warm-up; the rest are read with the panel idle")
            memory.schedule_from_now()
            while len(memory.after(self.warmup)) < MIN_SAMPLES:
                time.sleep(0.5)
                self.alive("while sampling idle")
                memory.take_if_due()
        print("soak: actions: " + " ".join(f"{name}={n}" for name, n in self.counts.items()))

        # 5. The panel as it began, and the sun still moving. A field still being typed into (a
        # Tab moves the typing on to the next field) shows its text, not the moving time; a
        # click on the panel beside the fields ends the edit, as a user's would, and Escape one
        # left open on refused text.
        x0, y0, _, y1 = panel.control("Time").rect
        place = geometry(panel.window)
        panel.press_at(place.x + x0 // 2, place.y + (y0 + y1) // 2)
        user_input.keys("Escape")
        panel.park()
        actions.expect_layout(self.start_layout, "at the end")
        actions.expect_sun_moves('the "Time" field no longer moves: "Toggle Moving Sun" was cleared')
        print('soak: at the end the panel has its start layout and the "Time" field still moves')

        # 6. The memory.
        print(f"soak: resident memory (VmRSS) every 10 s between actions; the first {self.warmup} s are the warm-up:")
        print(memory.report(self.warmup))
        after = memory.after(self.warmup)
        grew, first, last = growth(after)
        grew = round(grew, 2)
        print(f"soak: growth after the warm-up: {grew:.2f} MB (median of the first three samples after it "
              f"{first:.2f} MB, of the last three {last:.2f} MB)")
        print(f"soak: slope after the warm-up: {slope_mb_per_hour(after):.2f} MB per hour "
              f"(least squares over {len(after)} samples)")

        # 7. The end, as a user ends it: Escape in the "Front" window, which must exit with 0.
        user_input.keys("Escape", window=views["Front"])
        self.program.expect_exit(0)
        self.ended = True
        print('soak: Escape in "Front" ended teaparty with status 0')

        if self.max_growth is not None:
            if grew > float(self.max_growth):
                raise Failure(f"resident memory grew {grew:.2f} MB after the warm-up, more than {self.max_growth} MB")
            print(f"PASS: growth {grew:.2f} MB after the warm-up, within {self.max_growth} MB")
        else:
            print(f"PASS: {self.minutes} minutes without a crash")


def main(argv=None):
    minutes, max_growth, seed = arguments(argv)
    sys.stdout.reconfigure(line_buffering=True)
    binary = program_to_soak()
    if not os.access(binary, os.X_OK):
        print(f"soak.py: no program at {binary}", file=sys.stderr)
        return 1
    seed = int(seed) if seed is not None else time.time_ns() % 1_000_000_000
    replay = f"replay the input: scripts/python.sh tests/soak/soak.py {minutes} --seed {seed}"
    print(f"soak: {binary} for {minutes} minutes, seed {seed} ({replay})")
    with Display() as display, tempfile.TemporaryDirectory(prefix="teaparty-soak.") as work:
        os.environ["DISPLAY"] = display.name
        os.environ.pop("XAUTHORITY", None)
        program = Teaparty(work, env=display.env(GLIBC_TUNABLES=STEADY_MALLOC), binary=binary)
        soak = Soak(program, minutes, max_growth, random.Random(seed))
        try:
            soak.run()
            return 0
        except Failure as e:
            if not program.running() and not soak.ended and program.end() not in str(e):
                e = f"{e} ({program.end()}){program.output_tail()}"
            print(f"FAIL: {e}\nsoak: seed {seed} ({replay})", file=sys.stderr)
            return 1
        finally:
            program.stop()


if __name__ == "__main__":
    sys.exit(main())
