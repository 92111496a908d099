"""The short soak: two minutes of the real teaparty with the sun moving and random input on its
"Control" panel (tests/soak/soak.py), passing only when the program neither exits nor crashes,
every action changed what it aimed at, the panel ends as it began, Escape ends it with status
0, and its resident memory grows by at most 1 MB after the first minute. The seed is printed
for a replay. Besides a fresh seed each run, the seeds of faults the soak once met are
replayed: 355459122 clicked "Toggle Wireframe" just as a typed value's note went, when a note
still took a row of its own and every row under it moved up."""
import subprocess

import pytest

from teaparty_driving import paths

SOAK = paths.SOURCE_DIR / "tests" / "soak" / "soak.py"
# Within ctest's 420 s for this test: two minutes, then the last action, the checks and the exit.
LIMIT_S = 400


@pytest.mark.parametrize("seed", [None, 355459122], ids=["fresh seed", "seed 355459122"])
def test_two_minute_soak_within_one_megabyte(capsys, seed):
    # Started as a developer starts it, through the wrapper that makes the driving package importable.
    argv = [str(paths.script("python.sh")), str(SOAK), "2", "--max-growth-mb", "1"]
    if seed is not None:
        argv += ["--seed", str(seed)]
    try:
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=LIMIT_S)
        output, verdict = done.stdout, f"exited {done.returncode}"
    except subprocess.TimeoutExpired as e:
        output = e.output.decode(errors="replace") if isinstance(e.output, bytes) else (e.output or "")
        verdict = f"still ran after {LIMIT_S} s"
        done = None
    # Its seed, actions and memory samples in the test's log, passed or failed.
    with capsys.disabled():
        print(output, end="")
    tail = "\n".join(output.rstrip("\n").split("\n")[-60:])
    passed = done is not None and done.returncode == 0
    assert passed, f"scripts/python.sh tests/soak/soak.py {' '.join(argv[2:])} {verdict}:\n{tail}"
