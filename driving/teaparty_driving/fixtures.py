"""The fixtures every pytest file that drives the programs shares, a pytest plugin
(tests/conftest.py loads it): a private display for each test file, a work folder for each
test, and programs started for a test and always ended after it."""
import os
import shutil
import tempfile
from pathlib import Path

import pytest

from .display import Display
from .faults import RenameFaults
from .program import Program, Teaparty


@pytest.fixture(scope="module")
def display():
    """A private Xvfb (1400 x 1000, no window manager) for the test file, named by DISPLAY
    while its tests run, so that only our windows are on it."""
    saved = {k: os.environ.get(k) for k in ("DISPLAY", "XAUTHORITY")}
    with Display() as d:
        os.environ["DISPLAY"] = d.name
        os.environ.pop("XAUTHORITY", None)
        try:
            yield d
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v


@pytest.fixture
def work():
    """A folder of the test's own, removed after it (kept when TEAPARTY_E2E_KEEP is set)."""
    folder = Path(tempfile.mkdtemp(prefix="teaparty-e2e."))
    yield folder
    if not os.environ.get("TEAPARTY_E2E_KEEP"):
        shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture
def programs():
    """Every Program a test starts through start_teaparty or start_program, ended after it."""
    started = []
    yield started
    for program in reversed(started):
        program.stop()


@pytest.fixture
def start_teaparty(display, work, programs):
    """start_teaparty(*args, env=None): the viewer on the test's display, writing its panel
    layout in the work folder."""
    def start(*args, env=None, binary=None):
        program = Teaparty(work, args, env=env, binary=binary)
        programs.append(program)
        return program
    return start


@pytest.fixture
def start_program(work, programs):
    """start_program(argv, name=None, env=None, cwd=None): any program, its output in the work
    folder."""
    def start(argv, name=None, env=None, cwd=None):
        name = name or Path(str(argv[0])).name
        program = Program(argv, work / f"{name}.{len(programs)}.log", env=env, name=name, cwd=cwd)
        programs.append(program)
        return program
    return start


@pytest.fixture(scope="module")
def rename_faults(tmp_path_factory):
    """Faults at the programs' renames (driving/teaparty_driving/faults.py), for the test file."""
    return RenameFaults(tmp_path_factory.mktemp("rename-faults"))


@pytest.fixture(scope="module")
def site():
    """The page's site (build/web/www, or TEAPARTY_SITE) served on loopback for the test file:
    its base address."""
    from .site import served
    with served() as base:
        yield base


@pytest.fixture(scope="module")
def page(site):
    """Headless Chromium with WebGL 2 for the test file (a SitePage); each test opens its link."""
    from .site import SitePage
    with SitePage() as browser:
        browser.base = site
        yield browser
