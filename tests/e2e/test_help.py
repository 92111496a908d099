"""The three programs' --help, --version and refusals as a user sees them. The help of each is
laid out by one writer, so what it says is held against a capture (tests/data/command_lines) as
words, which no change of layout alters, and its layout against the 80 columns of a terminal;
the refusals, one line each, are held byte for byte."""
import json
import os
import re
import subprocess

import pytest

from teaparty_driving import paths

CASES = json.loads((paths.SOURCE_DIR / "tests" / "data" / "command_lines" / "expected.json").read_text())
PROGRAMS = {"teaparty": paths.teaparty_bin, "teaparty-snapshot": paths.snapshot_bin,
            "teaparty-bench": paths.bench_bin}


def run(program, *args):
    # No DISPLAY: nothing here may need one. The rest of the environment stays (the sanitizer
    # pass's settings).
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([str(PROGRAMS[program]()), *args], capture_output=True, text=True, timeout=120,
                          env=dict(env, PATH="/usr/bin:/bin"))


def case_id(case):
    return case["program"] + " " + " ".join(case["args"])


@pytest.mark.parametrize("case", CASES, ids=case_id)
def test_says_what_it_said(case):
    got = run(case["program"], *case["args"])
    assert got.returncode == case["status"], got.stderr
    if case["args"] == ["--help"]:
        assert got.stdout.split() == case["stdout"].split()
        assert got.stderr == ""
    else:
        assert (got.stdout, got.stderr) == (case["stdout"], case["stderr"])


@pytest.mark.parametrize("program", PROGRAMS)
def test_help_fits_80_columns(program):
    got = run(program, "--help")
    assert got.returncode == 0
    lines = got.stdout.splitlines()
    assert len(lines) > 10, got.stdout
    wide = [line for line in lines if len(line) > 80]
    assert not wide, "\n".join(wide)
    assert all(line == line.rstrip() for line in lines), "a line ends in blanks"


@pytest.mark.parametrize("program", PROGRAMS)
def test_version(program):
    got = run(program, "--version")
    assert got.returncode == 0 and got.stderr == ""
    # A build from git names its commit; a build from a source package has none to name.
    assert re.fullmatch(re.escape(program) + r" \d+\.\d+\.\d+( \(git [0-9a-f]{7,}\))?\n", got.stdout), got.stdout
    assert run(program, "--version=1").stderr == f"{program}: --version takes no value (see --help)\n"
