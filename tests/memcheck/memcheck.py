"""memcheck.py - runs the real teaparty under valgrind's memcheck on a private virtual display for
a few hundred idle passes with the sun moving, ends it as a user does (Escape in the "Front"
window) and prints a summary: memory errors, and definitely or indirectly lost bytes whose
stacks reach our code (app/ scene/ objects/ render/ panel/ glui/). It exits non-zero when there
are any, when valgrind reports anything the driver suppressions (valgrind.supp beside this file)
do not cover, when heap blocks are lost while the program runs, or when the program does not
end with status 0.

Usage: scripts/python.sh tests/memcheck/memcheck.py [PASSES]   idle passes, default 300
Env:   MEMCHECK_BUILD_DIR   build folder (default build-memcheck, RelWithDebInfo: -O2 -g)
       MEMCHECK_TIMEOUT     seconds allowed for the passes (default 1800)
       MEMCHECK_WARMUP      passes before the first leak search of the running program (30)
       MEMCHECK_VALGRIND_ARGS  more valgrind options, e.g. --gen-suppressions=all
The full valgrind log, the program's output and the in-run leak searches are kept in
out/memcheck/.

Counting passes: the program prints nothing per pass, but every idle pass adds "Sun Speed"
(0.004 h) to the scene's time while the sun moves. The script reads the globals sun_time and
sun_increment out of the running process (/proc/PID/mem at their symbol addresses; valgrind runs
the program at its own addresses) every two seconds and counts passes as the time gone by over
the increment. Reading another process's memory needs root, or ptrace allowed between processes
of one user (kernel.yama.ptrace_scope=0); vgdb needs the same.

The driver: Mesa's llvmpipe with LP_NUM_THREADS=0 rasterises on the main thread. Under valgrind
that runs about 1 pass a second on a 2-core machine, five times what softpipe
(GALLIUM_DRIVER=softpipe) manages, so llvmpipe it is; set GALLIUM_DRIVER to try another.
"""
import os
import re
import struct
import subprocess
import sys
import time
from pathlib import Path

from teaparty_driving import Failure, paths, user_input
from teaparty_driving.display import Display
from teaparty_driving.program import Program
from teaparty_driving.windows import wait_window

import valgrind_log

HERE = Path(__file__).resolve().parent
ROOT = paths.SOURCE_DIR
OUT = ROOT / "out" / "memcheck"
ERROR_STATUS = 99  # valgrind's, for reports no suppression covers
POLL_S = 2


class Stop(Exception):
    """The run cannot go on: the message says why."""


def build(folder):
    """teaparty built with -O2 -g in folder."""
    subprocess.run([str(paths.script("install-deps.sh")), "test", "valgrind"], check=True)
    quiet = {"check": True, "stdout": subprocess.DEVNULL}
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(folder), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DBUILD_TESTING=OFF"], **quiet)
    subprocess.run(["cmake", "--build", str(folder), f"-j{os.cpu_count()}", "--target", "teaparty"], **quiet)
    return (folder / "teaparty").resolve()


def valgrind_argv(binary, log):
    # --keep-debuginfo names the frames of the Mesa driver that is unloaded before the final leak
    # search; --fullpath-after makes our frames read "(objects/park.cpp:58)".
    return ["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect,possible",
            "--errors-for-leak-kinds=definite,indirect", f"--error-exitcode={ERROR_STATUS}",
            f"--suppressions={HERE / 'valgrind.supp'}", "--show-error-list=yes",
            "--num-callers=50", "--keep-debuginfo=yes", f"--fullpath-after={ROOT}/", "--vgdb=yes",
            f"--log-file={log}", *os.environ.get("MEMCHECK_VALGRIND_ARGS", "").split(), str(binary)]


class SceneClock:
    """The scene's time read out of the running program, and the idle passes it tells."""

    def __init__(self, binary, pid):
        self.pid = pid
        symbols = subprocess.run(["nm", str(binary)], capture_output=True, text=True, check=True).stdout
        offsets = {}
        for line in symbols.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[2] in ("sun_time", "sun_increment"):
                offsets.setdefault(fields[2], int(fields[0], 16))
        if len(offsets) != 2:
            raise Stop(f"no sun_time symbol in {binary}")
        base = self.load_base(binary)
        self.time_at, self.speed_at = base + offsets["sun_time"], base + offsets["sun_increment"]
        self.last = self.read(self.time_at)
        self.speed = self.read(self.speed_at)
        if self.last is None or self.speed is None:
            raise Stop(f"cannot read process {pid}'s memory (run as root, or with kernel.yama.ptrace_scope=0)")
        self.hours = 0.0
        self.passes = 0

    def load_base(self, binary):
        """Where the position-independent executable was loaded."""
        with open(f"/proc/{self.pid}/maps") as maps:
            for line in maps:
                fields = line.split()
                if len(fields) >= 6 and fields[5] == str(binary) and fields[2] == "00000000":
                    return int(fields[0].split("-")[0], 16)
        raise Stop(f"{binary} is not mapped in process {self.pid}")

    def read(self, address):
        try:
            with open(f"/proc/{self.pid}/mem", "rb") as mem:
                mem.seek(address)
                return struct.unpack("<f", mem.read(4))[0]
        except (OSError, struct.error):
            return None

    def count(self):
        """Passes so far, from the time gone by since the first reading (the time wraps after 24 h)."""
        now = self.read(self.time_at)
        if now is not None:
            gone = now - self.last
            self.hours += gone + 24 if gone < -12 else gone
            self.last = now
            self.passes = int(self.hours / self.speed + 0.5)
        return self.passes


class Run:
    def __init__(self, valgrind, clock, passes, timeout_s, started):
        self.valgrind = valgrind
        self.clock = clock
        self.passes = passes
        self.deadline = started + timeout_s
        self.timeout_s = timeout_s

    def until(self, n, log):
        """Runs until the program has made n passes."""
        while self.clock.passes < n:
            if not self.valgrind.running():
                raise Stop(f"teaparty ended after about {self.clock.passes} passes (see {log})")
            if time.monotonic() >= self.deadline:
                raise Stop(f"only {self.clock.passes} of {self.passes} passes in {self.timeout_s} s")
            time.sleep(POLL_S)
            self.clock.count()

    def leak_search(self, kind, file):
        """One leak search in the running program (a vgdb monitor command) into file."""
        with open(file, "w") as out:
            try:
                done = subprocess.run(["vgdb", f"--pid={self.valgrind.pid}", "leak_check", "full", "possibleleak",
                                       kind], stdout=out, stderr=subprocess.STDOUT, timeout=300)
                ok = done.returncode == 0
            except subprocess.TimeoutExpired:
                ok = False
        if not ok:
            raise Stop(f"the leak search in the running program failed (see {file})")


def indent(lines):
    return "".join(f"  {line}\n" for line in lines)


def report(log, binary, status, clock, first_p, last_p, leak_end):
    """Prints the summary; returns the failures."""
    text = log.read_text(errors="replace")
    summary = valgrind_log.summarise(text, binary)
    errors, other_errors = summary.tagged("ERROR"), summary.tagged("OTHERERROR")
    leaks, other_leaks = summary.tagged("LEAK"), summary.tagged("OTHERLEAK")
    lost_def, lost_ind = summary.lost["definite"], summary.lost["indirect"]
    errors_line = valgrind_log.error_summary(text)
    running = leak_end.read_text(errors="replace")

    out = ["", "== memcheck summary ==",
           f"program: ended with status {status} after Escape ({ERROR_STATUS} is valgrind's, for reports no "
           "suppression covers)",
           f"passes: about {clock.passes} idle passes (the scene time advanced {clock.hours:.6f} h at "
           f"{clock.speed:g} h a pass)"]
    if errors_line:
        out.append(f"valgrind: {errors_line}")
    out.append(f"errors in our code: {len(errors)}")
    out += [f"  {r.head} | {r.where}" for r in errors]
    if other_errors:
        out.append(f"errors outside our code, not suppressed: {len(other_errors)}")
        out += [f"  {r.head} | {r.where}" for r in other_errors]
    out.append(f"lost at exit with stacks into our code: definitely {lost_def} bytes, indirectly {lost_ind} bytes")
    out += [f"  {r.head} | {r.where}" for r in leaks]
    if other_leaks:
        out.append(f"lost outside our code, not suppressed: {len(other_leaks)} records")
        out += [f"  {r.head} | {r.where}" for r in other_leaks]
    print("\n".join(out))
    print("leak summary at exit (after the suppressions):\n" + indent(valgrind_log.leak_summaries(text)), end="")
    print("suppressions used:\n" + indent(valgrind_log.used_suppressions(text)), end="")
    # The running program's heap between the warm-up and the last pass: anything lost then is
    # lost by the program itself, not by the driver's teardown at exit.
    print(f"heap of the running program, after {first_p} passes and after {last_p} passes (change):\n"
          + indent(valgrind_log.leak_summaries(running)), end="")

    failures = []
    if "LEAK SUMMARY" not in running:
        failures.append("no leak summary from the running program")
    if errors_line is None:
        failures.append(f"valgrind wrote no error summary (see {log})")
    if status == ERROR_STATUS:
        failures.append(f"valgrind ended with status {status}: it reported errors or lost blocks")
    elif status != 0:
        failures.append(f"teaparty ended with status {status}, not 0")
    if errors:
        failures.append(f"{len(errors)} memory errors in our code")
    if lost_def + lost_ind:
        failures.append(f"{lost_def} + {lost_ind} bytes lost with stacks into our code")
    if other_errors or other_leaks:
        failures.append(f"reports outside our code that no suppression covers (see {log})")
    growth = valgrind_log.growth_while_running(running)
    if growth:
        failures.append(f"{growth} bytes lost while the program ran")
    return failures


def memcheck(passes, binary):
    timeout_s = int(os.environ.get("MEMCHECK_TIMEOUT", 1800))
    warmup = int(os.environ.get("MEMCHECK_WARMUP", 30))
    if warmup >= passes:
        warmup = passes // 10
    OUT.mkdir(parents=True, exist_ok=True)
    log = OUT / "valgrind.log"
    for stale in [log, *OUT.glob("leak-*.txt")]:
        stale.unlink(missing_ok=True)

    with Display() as display:
        os.environ["DISPLAY"] = display.name
        os.environ.pop("XAUTHORITY", None)
        valgrind = Program(valgrind_argv(binary, log), OUT / "teaparty.log", name="valgrind",
                           env=display.env(LP_NUM_THREADS=0))
        try:
            started = time.monotonic()
            print(f"memcheck: valgrind pid {valgrind.pid} on display {display.name}, log {log}", flush=True)
            # The program is slow to start under valgrind: up to five minutes for its windows.
            front = wait_window("Front", valgrind, 300)
            clock = SceneClock(binary, valgrind.pid)
            print(f"memcheck: windows up after {time.monotonic() - started:.0f} s", flush=True)
            run = Run(valgrind, clock, passes, timeout_s, started)

            run.until(warmup, log)
            run.leak_search("any", OUT / "leak-warm.txt")
            print(f"memcheck: leak search after {clock.passes} passes (warm-up) done", flush=True)
            first_p = clock.passes
            rate_p, rate_t = clock.count(), time.monotonic()
            run.until(passes, log)
            last_p, last_t = clock.passes, time.monotonic()
            run.leak_search("increased", OUT / "leak-end.txt")
            clock.count()
            print(f"memcheck: {clock.passes} passes (time {clock.speed:g} h a pass, now {clock.last:g} h), "
                  f"{(last_p - rate_p) / max(last_t - rate_t, 1):.2f} passes/s under valgrind")

            # Escape in the "Front" window, as a user ends the program.
            user_input.keys("Escape", window=front)
            print('memcheck: Escape sent to "Front"; waiting for the final leak search', flush=True)
            try:
                status = valgrind.wait_exit(600)
            except Failure:
                raise Stop("teaparty still runs 600 s after Escape") from None
        finally:
            valgrind.stop()
    return report(log, binary, status, clock, first_p, last_p, OUT / "leak-end.txt"), clock.passes


def main(argv):
    if len(argv) > 1 or (argv and not re.fullmatch(r"[1-9][0-9]*", argv[0])):
        print("usage: scripts/python.sh tests/memcheck/memcheck.py [PASSES]", file=sys.stderr)
        return 2
    passes = int(argv[0]) if argv else 300
    os.chdir(ROOT)
    binary = build(Path(os.environ.get("MEMCHECK_BUILD_DIR") or "build-memcheck"))
    try:
        failures, done = memcheck(passes, binary)
    except (Stop, Failure) as e:
        print(f"memcheck: {e}", file=sys.stderr)
        return 1
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"PASS: no memory errors and no lost bytes in our code over {done} passes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
