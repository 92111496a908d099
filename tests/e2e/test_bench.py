"""A short run of teaparty-bench on a private display: it starts the program, checks that its
replayed frames draw what the real ones draw (its exit status), and ends with the one-line
summary scripts read, every figure a number in its range. Times are not judged here;
scripts/bench.sh is where they are measured."""
import os
import re
import subprocess

import pytest

from teaparty_driving import paths

NUMBER = r"[0-9]+(\.[0-9]+)?"
FIGURES = ("pass_ms", "floor_ratio", "cached_ratio", "panel_share", "startup_ms", "peak_rss_mb",
           "film_frame_ms", "film_render_ms", "film_encode_ms", "film_render_ratio", "snapshot_startup_ms",
           "gltf_ms", "gltf_bytes", "gltf_still_ratio", "gltf_export_ms", "lit_ratio", "outline_ratio")
SUMMARY = re.compile("^" + " ".join(f"{key}={NUMBER}" for key in FIGURES) + "$")


@pytest.fixture(scope="module")
def bench(display):
    """(exit status, output) of one short run: every part of the benchmark, a few passes each."""
    binary = paths.bench_bin()
    assert binary.is_file(), f"no teaparty-bench at {binary}"
    try:
        done = subprocess.run([binary, "--rounds", "3", "--passes", "2", "--warmup", "5", "--startups", "1",
                               "--snapshots", "1", "--film-frames", "3"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=180)
    except subprocess.TimeoutExpired as e:
        pytest.fail(f"teaparty-bench still ran after 180 s: {e.output}")
    print(done.stdout)
    return done.returncode, done.stdout


@pytest.fixture(scope="module")
def summary(bench):
    """{figure: value} from the summary, the output's last line."""
    status, output = bench
    assert status == 0, f"teaparty-bench exited {status}:\n{output}"
    last = output.rstrip("\n").split("\n")[-1]
    assert SUMMARY.match(last), f"last line is not the summary: {last!r}"
    return {key: float(value) for key, value in (pair.split("=") for pair in last.split())}


# Each figure must be a measurement, not a placeholder.
@pytest.mark.parametrize("key", [key for key in FIGURES if key != "panel_share"])
def test_figure_is_positive(summary, key):
    assert summary[key] > 0, f"{key}={summary[key]} is not positive"


def test_panel_share_is_a_fraction(summary):
    # It can round to 0 in a run this short, when no panel redraw falls in a timed pass.
    assert 0 <= summary["panel_share"] < 1, f"panel_share={summary['panel_share']} is not in [0, 1)"


# the options that leave a part out | the summary's figures that part measures
SKIPPED_PARTS = [
    (["--startups", "0"], ["startup_ms"]),
    (["--film-frames", "0"], ["film_frame_ms", "film_render_ms", "film_encode_ms", "film_render_ratio"]),
    (["--snapshots", "0"], ["snapshot_startup_ms", "gltf_ms", "gltf_bytes", "gltf_still_ratio", "gltf_export_ms"]),
]


def test_a_part_left_out_says_skipped(display):
    """Every part left out at once: its figures in the summary say "skipped" instead of a zero
    that would read as a measurement, the others stay numbers, and the memory line does not
    report the program's memory as 0 MB."""
    args = [a for options, _ in SKIPPED_PARTS for a in options]
    done = subprocess.run([paths.bench_bin(), "--rounds", "3", "--passes", "2", "--warmup", "5", *args],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=180)
    assert done.returncode == 0, f"teaparty-bench {' '.join(args)} exited {done.returncode}:\n{done.stdout}"
    last = done.stdout.rstrip("\n").split("\n")[-1]
    figures = dict(pair.split("=") for pair in last.split())
    assert list(figures) == list(FIGURES), f"the summary's keys changed: {last!r}"
    skipped = {key for _, keys in SKIPPED_PARTS for key in keys}
    for key, value in figures.items():
        if key in skipped:
            assert value == "skipped", f"{key}={value} for a part that was left out"
        else:
            assert re.fullmatch(NUMBER, value), f"{key}={value} is no number"
    memory = [line for line in done.stdout.splitlines() if line.startswith("peak resident memory:")]
    assert memory and "program 0.0 MB" not in memory[0] and "skipped" in memory[0], f"the memory line: {memory}"


def test_replayed_frames_were_compared(bench):
    status, output = bench
    assert status == 0, f"teaparty-bench exited {status}:\n{output}"
    assert re.search(" 0 of [1-9][0-9]* pixels differ", output), f"replayed frames were not compared:\n{output}"


def run_bench_without_display(*args):
    """The benchmark on a command line, with no display: a line it accepted would end at once
    with status 1 (no DISPLAY), so nothing here runs a benchmark."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([paths.bench_bin(), *args], capture_output=True, text=True, timeout=60, env=env)


# The benchmark's command line in the style of the viewer's and the snapshot tool's: one line,
# the input quoted, "(see --help)", status 2.
@pytest.mark.parametrize("args, message", [
    (["--rounds", "0"], "--rounds: 0 is outside 1 to 1000000"),
    (["--passes=0"], "--passes: 0 is outside 1 to 1000000"),
    (["--warmup", "1.5"], "--warmup: '1.5' is not a whole number"),
    (["--startups", "1000001"], "--startups: 1000001 is outside 0 to 1000000"),
    (["--film-frames", "\x1b[31m"], "--film-frames: '\\x1b[31m' is not a whole number"),
    (["--snapshots"], "--snapshots needs a value"),
    (["--profile", "--rounds", "3"], "--profile needs a value"),
    (["--mode", "fast"], "--mode: unknown mode 'fast' (pass, floor, cached, baked, lit or outline)"),
    (["--startup-probe=1"], "--startup-probe takes no value"),
    (["--time", "3"], "unknown option '--time'"),
    (["-x"], "unknown option '-x'"),
    (["3"], "unexpected argument '3' (options start with --)"),
    (["--bogus", "--help"], "unknown option '--bogus'"),
])
def test_bad_command_line_is_refused(args, message):
    done = run_bench_without_display(*args)
    assert (done.returncode, done.stdout) == (2, ""), f"{args}: status {done.returncode}, {done.stdout!r}"
    assert done.stderr == f"teaparty-bench: {message} (see --help)\n", f"{args}: said {done.stderr!r}"


@pytest.mark.parametrize("args", [["--help"], ["-h"], ["--rounds", "3", "--help", "--bogus"]])
def test_help_is_printed_wherever_it_stands_before_a_refusal(args):
    done = run_bench_without_display(*args)
    assert (done.returncode, done.stderr) == (0, ""), f"{args}: status {done.returncode}, {done.stderr!r}"
    assert done.stdout.startswith("usage: teaparty-bench "), f"{args}: printed {done.stdout!r}"
    for option in ("--rounds N", "--passes N", "--film-frames N", "--mode M"):
        assert option in done.stdout, f"{args}: --help does not name {option}"
