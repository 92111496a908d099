"""Where the programs under test and the project's scripts are.

ctest hands the built programs over in the environment (tests/CMakeLists.txt); run by hand, the
programs of ./build are used.
"""
import os
import subprocess
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("TEAPARTY_SOURCE_DIR") or Path(__file__).resolve().parents[2])
BUILD_DIR = SOURCE_DIR / "build"


def _program(variable, default):
    return Path(os.environ.get(variable) or default)


def teaparty_bin():
    return _program("TEAPARTY_BIN", BUILD_DIR / "teaparty")


def snapshot_bin():
    """teaparty-snapshot: TEAPARTY_SNAPSHOT_BIN, or beside teaparty."""
    return _program("TEAPARTY_SNAPSHOT_BIN", teaparty_bin().parent / "teaparty-snapshot")


def close_window_bin():
    return _program("TEAPARTY_CLOSE_WINDOW", BUILD_DIR / "tests" / "close_window")


def golden_compare_bin():
    return _program("TEAPARTY_GOLDEN_COMPARE", BUILD_DIR / "tests" / "golden_compare")


def script(name):
    return SOURCE_DIR / "scripts" / name


def bench_bin():
    """teaparty-bench, beside teaparty."""
    return teaparty_bin().parent / "teaparty-bench"


def artifacts():
    """Where tests keep pictures for a person to look at after the run (TEAPARTY_ARTIFACTS, else
    out/test-artifacts of the source tree)."""
    return Path(os.environ.get("TEAPARTY_ARTIFACTS") or SOURCE_DIR / "out" / "test-artifacts")


def built_programs(*targets):
    """The folder of the built programs, for the scripts that make the manual's pictures:
    TEAPARTY_BUILD, else ./build, built first as run.sh builds it (only targets, when given)."""
    if os.environ.get("TEAPARTY_BUILD"):
        return Path(os.environ["TEAPARTY_BUILD"])
    subprocess.run([str(script("install-deps.sh"))], check=True)
    subprocess.run([str(script("build.sh")), *targets], check=True, stdout=subprocess.DEVNULL)
    return BUILD_DIR
