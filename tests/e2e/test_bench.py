"""A short run of teaparty-bench on a private display: it starts the program, checks that its
replayed frames draw what the real ones draw (its exit status), and ends with the one-line
summary scripts read, every figure a number in its range. Times are not judged here;
scripts/bench.sh is where they are measured."""
import re
import subprocess

import pytest

from teaparty_e2e import paths

NUMBER = r"[0-9]+(\.[0-9]+)?"
FIGURES = ("pass_ms", "floor_ratio", "cached_ratio", "panel_share", "startup_ms", "peak_rss_mb",
           "film_frame_ms", "film_render_ms", "film_encode_ms", "film_render_ratio", "snapshot_startup_ms",
           "gltf_ms", "gltf_bytes", "gltf_still_ratio", "gltf_export_ms")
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


def test_replayed_frames_were_compared(bench):
    status, output = bench
    assert status == 0, f"teaparty-bench exited {status}:\n{output}"
    assert re.search(" 0 of [1-9][0-9]* pixels differ", output), f"replayed frames were not compared:\n{output}"
