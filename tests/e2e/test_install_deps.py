"""What scripts/install-deps.sh asks apt for, by group, and what run.sh installs and builds.

`run` is the viewer and its browser access, without the browser and the input tools only the
tests use; `web` is the page's build alone (Emscripten), none of the desktop's; `test` (the
default) is all of it; the package lists come after apt-get update.
run.sh installs the run group; with TEAPARTY_BIN it runs that viewer with its arguments and
installs and builds nothing.

dpkg, apt-get, sudo and cmake are stand-ins on PATH that write what they were asked to a log:
dpkg knows no package, so that everything counts as missing, and apt-get's install fails, so
that nothing is installed.
"""
import os
import subprocess

import pytest

from teaparty_driving import paths

ONLY_TESTS = "chromium chromium-driver python3-selenium xdotool f3d nodejs".split()
FOR_RUNNING = "xvfb xauth openbox x11-utils imagemagick iproute2 x11vnc websockify novnc freeglut3-dev cmake g++".split()
FOR_WEB = "emscripten node-acorn xz-utils python3 cmake".split()
DESKTOP_ONLY = "xvfb x11vnc novnc freeglut3-dev g++".split()

STUB = """#!/usr/bin/env bash
echo "{tool} $*" >>"{calls}"
case "{tool} ${{1:-}}" in
  "sudo "*) exec "$@" ;;
  "apt-get update") exit 0 ;;
esac
exit 1
"""


@pytest.fixture
def stubbed(work):
    """(environment with the stand-ins first on PATH, the log of their calls)"""
    calls = work / "calls.log"
    calls.touch()
    stubs = work / "stubs"
    stubs.mkdir()
    for tool in ("dpkg", "apt-get", "sudo", "cmake"):
        (stubs / tool).write_text(STUB.format(tool=tool, calls=calls))
        (stubs / tool).chmod(0o755)
    env = {k: v for k, v in os.environ.items() if k != "TEAPARTY_BIN"}
    env["PATH"] = f"{stubs}:{env.get('PATH', '')}"
    return env, calls


def installed(calls):
    """The packages of the apt-get install call in the log."""
    packages = set()
    for line in calls.read_text().splitlines():
        if line.startswith("apt-get install ") and "--no-install-recommends " in line:
            packages.update(line.split("--no-install-recommends ", 1)[1].split())
    return packages


@pytest.mark.parametrize("argv, want, skip", [
    (["./scripts/install-deps.sh", "run"], FOR_RUNNING, ONLY_TESTS),
    (["./scripts/install-deps.sh", "web"], FOR_WEB, ONLY_TESTS + DESKTOP_ONLY),
    (["./scripts/install-deps.sh", "test"], FOR_RUNNING + FOR_WEB + ONLY_TESTS, []),
    (["./scripts/install-deps.sh"], FOR_RUNNING + FOR_WEB + ONLY_TESTS, []),
    (["./scripts/install-deps.sh", "test", "valgrind"], FOR_RUNNING + ONLY_TESTS + ["valgrind"], []),
    (["./scripts/install-deps.sh", "valgrind"], FOR_RUNNING + ONLY_TESTS + ["valgrind"], []),
    (["./run.sh", "--no-web"], FOR_RUNNING, ONLY_TESTS),
    (["./run.sh", "--wasm"], FOR_WEB, ONLY_TESTS + DESKTOP_ONLY),
], ids=["install-deps run", "install-deps web", "install-deps test", "install-deps", "install-deps test valgrind",
        "install-deps valgrind", "run.sh", "run.sh --wasm"])
def test_installs_its_group(stubbed, argv, want, skip):
    """The command fails once apt cannot install; apt-get update came first, and the install
    asked for each of want and none of skip. run.sh then builds nothing."""
    env, calls = stubbed
    done = subprocess.run(argv, cwd=paths.SOURCE_DIR, env=env, capture_output=True, text=True, timeout=120)
    what = " ".join(argv)
    assert done.returncode != 0, f"{what}: succeeded though apt could not install anything"
    apt = [line for line in calls.read_text().splitlines() if line.startswith("apt-get")]
    assert apt and apt[0].split()[:2] == ["apt-get", "update"], f"{what}: apt-get update did not come first: {apt}"
    packages = installed(calls)
    assert packages, f"{what}: nothing was asked of apt-get install: {done.stdout}{done.stderr}"
    assert not set(want) - packages, f"{what}: does not install {sorted(set(want) - packages)}"
    assert not set(skip) & packages, f"{what}: installs {sorted(set(skip) & packages)}, which only the tests use"
    if argv[0] == "./run.sh":
        built = [line for line in calls.read_text().splitlines() if line.startswith("cmake")]
        assert not built, f"run.sh built though it could not install what the build needs: {built}"


VIEWER = """#!/usr/bin/env bash
echo "viewer $*" >>"{calls}"
"""


@pytest.mark.parametrize("given", ["viewer path", "viewer relative", "missing", "folder"])
def test_teaparty_bin_runs_that_viewer(stubbed, work, given):
    """TEAPARTY_BIN: that program, with the viewer's arguments, run from where run.sh was
    called; nothing installed, nothing built. A name that is no program: status 2 and why."""
    env, calls = stubbed
    (work / "viewer").write_text(VIEWER.format(calls=calls))
    (work / "viewer").chmod(0o755)
    named, refused = {"viewer path": (work / "viewer", None), "viewer relative": ("viewer", None),
                     "missing": (work / "none", work / "none"), "folder": (work, work)}[given]
    done = subprocess.run([paths.SOURCE_DIR / "run.sh", "--", "-sync", "-gldebug"], cwd=work,
                          env=dict(env, DISPLAY=":99", TEAPARTY_BIN=str(named)),
                          capture_output=True, text=True, timeout=60)
    out = done.stdout + done.stderr
    ran = calls.read_text()
    if refused is None:
        assert done.returncode == 0, f"run.sh with TEAPARTY_BIN={named}: status {done.returncode}: {out}"
        assert ran == "viewer -sync -gldebug\n", f"run.sh with TEAPARTY_BIN={named}: expected only the viewer, got: {ran}"
    else:
        assert done.returncode == 2, f"run.sh with TEAPARTY_BIN={named}: status {done.returncode}, expected 2"
        message = f"run.sh: TEAPARTY_BIN names no program that can be run: {refused}"
        assert message in out, f"run.sh with TEAPARTY_BIN={named}: no '{message}' in: {out}"
        assert not ran, f"run.sh with TEAPARTY_BIN={named}: ran {ran}"
