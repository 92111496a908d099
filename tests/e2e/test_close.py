"""What other X clients can do to the viewer's four windows, and how it ends: closing one
(WM_DELETE_WINDOW, as a window manager's close button sends it) ends the whole program with
status 0 and says nothing; destroying one outright, or cutting the viewer's connection (as xkill
does), ends it promptly with status 1 and a single line on stderr that says what happened, never
a hang (destroying "Front" once left it waiting on a lock for good) and never a viewer left
running without a window (destroying "Control" did)."""
import re

import pytest

from teaparty_driving import paths, x11
from teaparty_driving.user_input import keys
from teaparty_driving.windows import TITLES, close_window, wait_all_windows, wait_window

LOST = "the connection to the X display was lost"


def destroyed(title):
    return rf'the "{title}" window was destroyed|X error: .*; the viewer ends$'


CASES = ([("close", title, 0, None) for title in TITLES]
         + [("destroy", title, 1, destroyed(title)) for title in TITLES]
         + [("kill", title, 1, LOST) for title in ("Front", "Control")])


@pytest.mark.parametrize("action, title, status, line", CASES, ids=[f"{a}-{t}" for a, t, _, _ in CASES])
def test_window_ends_the_viewer(start_teaparty, action, title, status, line):
    program = start_teaparty()
    window = wait_all_windows(program)[title]
    if action == "close":
        close_window(window)
    else:
        x11.run([paths.close_window_bin(), f"--{action}", window], limit=5,
                what=f'{action} window "{title}"')
    expect_ending(program, action, title, status, line)


def expect_ending(program, action, title, status, line):
    program.expect_exit(status, 20)
    output = program.output()
    if line is None:
        assert output == "", f'after {action} of "{title}": unexpected output: {output[:300]!r}'
    else:
        one_line = output.count("\n") == 1 and output.endswith("\n")
        assert one_line and re.match(rf"teaparty: ({line})", output.rstrip("\n")), \
            f"after {action} of \"{title}\": not one line matching '{line}' but: {output[:600]!r}"


# The "Scene Graph" window ends the viewer as the four do, whether it opened with the viewer or
# later from a view (destroying it once left the viewer running with a dead window, to end on
# the next redraw of it with an X error that named no window).
OUTLINE_CASES = [("close", "--outline", 0, None), ("destroy", "--outline", 1, destroyed("Scene Graph")),
                 ("destroy", "g", 1, destroyed("Scene Graph"))]


@pytest.mark.parametrize("action, opened_by, status, line", OUTLINE_CASES,
                         ids=[f"{a}-{o.strip('-')}" for a, o, _, _ in OUTLINE_CASES])
def test_the_outline_window_ends_the_viewer(start_teaparty, action, opened_by, status, line):
    program = start_teaparty(*([opened_by] if opened_by.startswith("--") else []))
    views = wait_all_windows(program)
    if not opened_by.startswith("--"):
        keys(opened_by, window=views["Front"])
    window = wait_window("Scene Graph", program)
    if action == "close":
        close_window(window)
    else:
        x11.run([paths.close_window_bin(), f"--{action}", window], limit=5, what=f"{action} the outline")
    expect_ending(program, action, "Scene Graph", status, line)
