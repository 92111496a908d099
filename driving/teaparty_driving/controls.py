"""The "Control" panel's value controls as the program itself lists them: the scene file that
teaparty-snapshot --save-scene writes, every value with its control's label, rollouts and range,
in the panel's order. The tests that need the panel's controls read them here rather than keep
lists of their own; the C++ tests read the toolkit's control tree. What the panel must hold
(every label, limit and start value, in order) is held by the panel's own unit test, with
values of its own, not by this.

Control: name (the option's), label, group ("Environment > Park > Tree", "" for the window),
low and high (None for a pad, a ball or a checkbox), start (the text it starts with).
"""
import functools
import re
import subprocess
from collections import namedtuple

from . import paths
from .waiting import Failure

Control = namedtuple("Control", "name label group low high start")

_GROUP = re.compile(r"# \[(.*)\]$")
_ABOUT = re.compile(r'# "(?P<label>[^"]+)": \S+(?:, (?P<low>-?[0-9.]+) to (?P<high>-?[0-9.]+))?(?:,.*)?$')
_VALUE = re.compile(r"(?P<name>[a-z0-9-]+) = (?P<start>\S+)$")


def read_controls(text):
    """The controls of a scene file's text, in order; Failure where a value line is not under
    the comment of its control."""
    controls, group, about = [], None, None
    for number, line in enumerate(text.splitlines(), 1):
        if _GROUP.match(line):
            group, about = _GROUP.match(line).group(1), None
        elif line.startswith('# "'):
            about = _ABOUT.match(line)
            if not about:
                raise Failure(f"line {number} of the scene file names no control: {line!r}")
        elif _VALUE.match(line):
            if about is None or group is None:
                raise Failure(f"line {number} of the scene file gives a value with no control above it: {line!r}")
            value = _VALUE.match(line)
            low, high = about.group("low"), about.group("high")
            controls.append(Control(value.group("name"), about.group("label"),
                                    "" if group == "Control" else group,
                                    float(low) if low is not None else None,
                                    float(high) if high is not None else None, value.group("start")))
            about = None
    if not controls:
        raise Failure("the scene file lists no control")
    return controls


@functools.lru_cache(maxsize=None)
def panel_controls():
    """Every value control of the panel, as teaparty-snapshot --save-scene - lists them."""
    done = subprocess.run([str(paths.snapshot_bin()), "--save-scene", "-"], capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        raise Failure(f"teaparty-snapshot --save-scene - ended with {done.returncode}: {done.stderr}")
    return tuple(read_controls(done.stdout))


def control(name):
    """The control of the option name."""
    for c in panel_controls():
        if c.name == name:
            return c
    raise Failure(f"the panel has no control for the option {name!r}")


def at_limit(names, end):
    """{name: the low or high limit} for the spinners of those options; end is "low" or "high"."""
    return {name: getattr(control(name), end) for name in names}


def rollout_paths(controls=None):
    """Every rollout that holds a value control (of controls, by default the panel's), outer ones
    first, as "Outer > Inner" paths in the panel's order ("View Controls", "View Controls >
    Perspective View Control", ...)."""
    paths_seen = []
    for c in panel_controls() if controls is None else controls:
        parts = c.group.split(" > ") if c.group else []
        for depth in range(1, len(parts) + 1):
            path = " > ".join(parts[:depth])
            if path not in paths_seen:
                paths_seen.append(path)
    return paths_seen
