"""The viewer keeps what it shows, as a user does it: scene options on the command line (bad
ones refused before any window, with the snapshot tool's message and status 2), then values
changed through the panel (typed, an arrow, a pad, the ball), Ctrl+S and Ctrl+P over the panel,
and the kept scene rendered by teaparty-snapshot against the kept pictures and against the
windows read from the screen. A folder that cannot be written to gets the note and no file; a
save cut short leaves no file under a final name; a view too large for a picture gets the note
and no file, and the viewer saves again once it is smaller."""
import os
import re
import signal
import subprocess
import time
from types import SimpleNamespace

import pytest
from PIL import Image, ImageChops

from teaparty_driving import paths, user_input, x11
from teaparty_driving.gltf import read_gltf, scene_file_values
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import compare_golden, window_picture
from teaparty_driving.program import Teaparty
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import VIEW_TITLES, geometry, wait_all_windows, wait_window

# Rendering the kept scene's three views offscreen takes long on a busy machine.
SNAPSHOT_LIMIT = 300
STAMP = r"teaparty-[0-9]{8}-[0-9]{6}"


def snapshot(*args, env=None):
    """teaparty-snapshot run to its end: the finished process, its output as text."""
    return subprocess.run([str(paths.snapshot_bin()), *map(str, args)], capture_output=True, text=True,
                          timeout=SNAPSHOT_LIMIT, env=env)


def without_display():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    return env


def key_over_panel(panel, letter, want):
    """Ctrl+LETTER with the pointer over the panel (keys go to the window under the pointer);
    waits for a note starting with want and returns the whole note."""
    x, y = panel.point("Toggle Wireframe")
    user_input.move(x + 40, y)
    user_input.keys(f"ctrl+{letter}")
    return wait_note(panel, lambda note: note.startswith(want),
                     f"Ctrl+{letter.upper()} over the panel gave no note '{want}...'")


def dismiss_note(panel):
    """Puts the panel's note away, if one shows, with a click on it (a note stays while the
    pointer rests on it, and key_over_panel's pointer may be under a long one)."""
    note = next((line for line in panel.lines() if line.kind == "note" and not line.parent), None)
    if note is None:
        return
    place = geometry(panel.window)
    x0, y0, x1, y1 = note.rect
    user_input.press(place.x + (x0 + x1) // 2, place.y + (y0 + y1) // 2)
    wait_note(panel, lambda shown: not shown, "a click on the note left it there")


def wait_note(panel, condition, message):
    """Waits until condition(the panel's note, "" for none) holds; returns the note. A failure
    says what the note was then."""
    def noted(p):
        note = p.note() or ""
        return [note] if condition(note) else None
    try:
        return panel.wait(noted, message, limit=30)[0]
    except Failure as failure:
        raise Failure(f"{failure} (the note: '{panel.note() or ''}')") from None


def entries(folder, hidden=True):
    return sorted(n for n in os.listdir(folder) if hidden or not n.startswith("."))


def start_wrapped(start_teaparty, wrapper, *args, env=None):
    """The viewer run through wrapper (a command that ends by running the rest of its command
    line, e.g. setpriv ... --), writing its panel layout as start_teaparty's does."""
    if not wrapper:
        return start_teaparty(*args, env=env)
    return start_teaparty(*wrapper[1:], paths.teaparty_bin(), *args, env=env, binary=wrapper[0])


# ---- Bad command lines -------------------------------------------------------------------------

BAD_LINES = ["--time 24.5", "--time", "--time --wireframe", "--wireframe=2", "--front-pan-and-crane 0.5",
             "--rotate 0,0,0,30", "--colour red", "-x", "picture.png", "--scene /nonexistent/teaparty.scene",
             "--scene {bad}", "--time 19 --scene {bad} --tree-x 2", "--help=1", "--tme 14", "--teapot-y 1"]


@pytest.mark.parametrize("line", BAD_LINES)
def test_bad_command_line_is_refused_as_the_snapshot_tool_refuses_it(work, line):
    """Without a display a viewer that went on to open its windows would end with GLUT's
    complaint and status 1: status 2 and the tool's message show it stopped before."""
    bad = work / "bad.scene"
    bad.write_text("time = 19\ntree-x 2\n")
    words = line.format(bad=bad).split()
    viewer = subprocess.run([str(paths.teaparty_bin()), *words], capture_output=True, text=True, timeout=60,
                            env=without_display())
    tool = snapshot(*words)
    assert viewer.returncode == 2, \
        f"teaparty {line}: status {viewer.returncode}, expected 2 ({viewer.stderr})"
    assert viewer.stdout == "", f"teaparty {line}: wrote to standard output: {viewer.stdout!r}"
    assert tool.returncode == 2, f"teaparty-snapshot {line}: status {tool.returncode}, expected 2"
    want = "teaparty: " + "\n".join(re.sub(r"^teaparty-snapshot: ", "", l)
                                    for l in tool.stderr.rstrip("\n").split("\n"))
    said = viewer.stderr.rstrip("\n")
    assert said == want, f"teaparty {line} said '{said}', expected '{want}'"


def test_good_command_line_goes_on_to_open_windows():
    """The check above sees a window being opened: a good line ends in GLUT's complaint."""
    viewer = subprocess.run([str(paths.teaparty_bin()), "--time", "19"], capture_output=True, timeout=60,
                            env=without_display())
    assert viewer.returncode not in (0, 2), \
        f"teaparty --time 19 without a display: status {viewer.returncode}, expected GLUT's failure"


# ---- The round trip: the sun stopped by option, values changed on the panel, kept, rendered ----

@pytest.fixture(scope="class")
def viewer(display, tmp_path_factory):
    work = tmp_path_factory.mktemp("keep")
    saves = work / "saves"
    saves.mkdir()
    program = Teaparty(work, ["--moving-sun=0", "--time", "13", "--save-dir", saves])
    try:
        wait_all_windows(program)
        yield SimpleNamespace(program=program, panel=Panel(program), work=work, saves=saves)
    finally:
        program.stop()


def drag_resting(panel, name, dx, dy):
    """A drag on the control in two steps, the pointer resting before the release so that the
    ball does not spin; then the pointer parked."""
    x, y = panel.point(name)
    x11.run(["xdotool", "mousemove", x, y, "mousedown", 1, "sleep", 0.2,
             "mousemove", x + dx // 2, y + dy // 2, "sleep", 0.2, "mousemove", x + dx, y + dy, "sleep", 0.6,
             "mouseup", 1], what=f'a drag on "{name}"')
    panel.park()


@pytest.fixture(scope="class")
def changed(viewer):
    """Time typed and stepped, the Perspective view's pad and ball dragged: the pad's value
    before and after, and whether the ball spins after its resting release."""
    panel = viewer.panel
    panel.type_into("Time", "15.5", "Return")
    panel.park()
    panel.wait_shown("Time", "15.500")
    panel.click("Time", "up")
    panel.wait_shown("Time", "15.600")
    panel.open_rollout("View Controls")
    panel.open_rollout("Perspective View Control")
    pad = "Perspective View Control>Pan and Crane"
    before = panel.shown(pad)
    drag_resting(panel, pad, 30, -20)
    after = panel.wait_shown(pad, differs_from=before)
    drag_resting(panel, "Rotate", 25, 10)
    spinning = panel.state("Rotate")
    panel.close_rollout("View Controls")
    return SimpleNamespace(time=panel.shown("Time"), pad_before=before, pad_after=after, spinning=spinning)


@pytest.fixture(scope="class")
def scene(viewer, changed):
    """The scene file Ctrl+S kept, and the note that named it."""
    said = key_over_panel(viewer.panel, "s", "Scene saved: ")
    return said.removeprefix("Scene saved: ")


@pytest.fixture(scope="class")
def views(viewer, scene):
    """The folder Ctrl+P kept the views in (after the Ctrl+S)."""
    said = key_over_panel(viewer.panel, "p", "Views saved: ")
    return said.removeprefix("Views saved: ").rstrip("/")


@pytest.fixture(scope="class")
def rendered(viewer, views):
    """The kept scene rendered by teaparty-snapshot at the windows' size."""
    out = viewer.work / "rendered"
    done = snapshot("--scene", f"{views}/teaparty.scene", "--size", 400, "--out", out)
    if done.returncode != 0:
        raise Failure(f"teaparty-snapshot --scene: status {done.returncode}: {done.stderr}")
    return out


class TestRoundTrip:
    """One viewer for these tests, in this order, ended before the saves that cannot be done
    start theirs (its windows would stand where theirs do, under the same titles)."""

    @pytest.mark.parametrize("name, shown", [("Time", "13.000"), ("Toggle Moving Sun", "0")])
    def test_options_show_on_the_panel(self, viewer, name, shown):
        assert viewer.panel.shown(name) == shown, f'"{name}" as the command line gave it'

    def test_panel_changes_take_and_the_ball_rests(self, changed):
        """The typed value, the arrow's step and the pad's drag each showed on the panel (the
        fixture waited for them); a ball released at rest does not spin."""
        assert changed.time == "15.600", "Time after 15.5 typed and the up arrow"
        assert changed.pad_after != changed.pad_before, "the pad's drag changed nothing"
        assert changed.spinning == "0", "the ball spins after a resting release"

    def test_ctrl_s_keeps_the_scene_with_the_changes(self, viewer, scene):
        assert re.fullmatch(re.escape(f"{viewer.saves}/") + STAMP + r"\.scene", scene), \
            f"Ctrl+S wrote '{scene}'"
        assert os.path.isfile(scene), f"Ctrl+S: no file at '{scene}'"
        lines = open(scene).read().splitlines()
        for kept in ("time = 15.6", "moving-sun = 0"):
            name = kept.split()[0]
            assert kept in lines, f"the kept scene lacks '{kept}': {[l for l in lines if l.startswith(name)]}"
        assert "perspective-pan-and-crane = 0,0" not in lines, "the pad's values were not kept"
        assert "rotate = 0,1,0,0" not in lines, "the ball's turn was not kept"

    def test_ctrl_p_keeps_the_views_beside_the_scene(self, viewer, scene, views):
        assert re.fullmatch(re.escape(f"{viewer.saves}/") + STAMP, views), f"Ctrl+P wrote '{views}'"
        held = entries(views)
        assert held == ["front.png", "perspective.png", "side.png", "teaparty.glb", "teaparty.scene"], \
            f"Ctrl+P's folder holds: {held}"
        with open(scene, "rb") as a, open(os.path.join(views, "teaparty.scene"), "rb") as b:
            assert a.read() == b.read(), "the scene beside the pictures differs from Ctrl+S's"
        hidden = [n for n in entries(viewer.saves) if n.startswith(".")]
        assert not hidden, f"hidden files left in the save folder: {entries(viewer.saves)}"

    def test_ctrl_p_keeps_the_scene_as_gltf_as_the_tool_writes_it(self, viewer, views):
        """The viewer's glTF file: named by the viewer, with the values of the scene file beside
        it, and the scene the tool writes from that scene file (tests/e2e/test_snapshot_gltf.py
        reads the tool's in depth): the same meshes to the byte, the same nodes. The camera
        turned by the ball comes back from the scene file's axis and angle within rounding."""
        kept = read_gltf(os.path.join(views, "teaparty.glb"))
        assert kept.doc["asset"]["generator"] == "teaparty", f"asset {kept.doc['asset']}"
        values = scene_file_values(os.path.join(views, "teaparty.scene"))
        assert kept.doc["asset"]["extras"]["teaparty_scene"] == values, "the glTF's values against the scene file's"
        tool_file = viewer.work / "tool.glb"
        done = snapshot("--scene", f"{views}/teaparty.scene", "--gltf", tool_file)
        assert done.returncode == 0, f"teaparty-snapshot --gltf: status {done.returncode}: {done.stderr}"
        tool = read_gltf(tool_file)
        assert kept.buffer == tool.buffer, "the viewer's meshes differ from the tool's"
        assert kept.doc["meshes"] == tool.doc["meshes"] and kept.doc["materials"] == tool.doc["materials"]
        assert [n["name"] for n in kept.doc["nodes"]] == [n["name"] for n in tool.doc["nodes"]]
        for ours, theirs in zip(kept.doc["nodes"], tool.doc["nodes"]):
            for key in ("translation", "rotation", "scale"):
                a, b = ours.get(key, []), theirs.get(key, [])
                assert len(a) == len(b) and all(abs(x - y) < 1e-5 * max(1, abs(y)) for x, y in zip(a, b)), \
                    f"{ours['name']} {key}: the viewer's {a}, the tool's {b}"

    @pytest.mark.parametrize("title", VIEW_TITLES)
    def test_kept_picture_is_the_window_and_the_render(self, viewer, views, rendered, title):
        """A kept picture has the window's size and shows what the window shows on the screen and
        what the tool renders from the kept scene (within the golden tolerance)."""
        name = title.lower()
        kept = f"{views}/{name}.png"
        with Image.open(kept) as picture:
            assert picture.size == (400, 400), f"{name}.png is {picture.size}, the window 400 x 400"
        screen = viewer.work / f"screen-{name}.png"
        window_picture(wait_window(title, viewer.program)).save(screen)
        why = compare_golden(kept, screen, viewer.work / f"screen-{name}.diff.png")
        assert why is None, f'{name}.png against the "{title}" window: {why}'
        why = compare_golden(kept, rendered / f"{name}.png", viewer.work / f"rendered-{name}.diff.png")
        assert why is None, f"{name}.png against teaparty-snapshot's render of the kept scene: {why}"

    def test_note_goes_by_itself_and_the_viewer_goes_on(self, viewer, views):
        wait_note(viewer.panel, lambda note: not note, "the note stays")
        viewer.program.expect_running()


# ---- Saves that cannot be done -------------------------------------------------------------------

def test_a_save_takes_the_typing_the_field_shows(start_teaparty, work):
    """Ctrl+S and Ctrl+P while "Sun Speed" holds typed text, no Enter: the save keeps what the
    field shows, applied as Enter applies it; text that is no number is refused, the note says
    so and nothing is written."""
    saves = work / "saves"
    saves.mkdir()
    program = start_teaparty("--moving-sun=0", "--save-dir", saves)
    panel = Panel(program)
    panel.type_into("Sun Speed", "0.3")
    panel.wait_shown("Sun Speed", "0.3")
    said = key_over_panel(panel, "s", "Scene saved: ")
    lines = open(said.removeprefix("Scene saved: ")).read().splitlines()
    kept = [l for l in lines if l.startswith("sun-speed ")]
    assert kept == ["sun-speed = 0.3"], f"Ctrl+S with 0.3 typed in Sun Speed kept {kept}"
    panel.wait_shown("Sun Speed", "0.300")
    before = entries(saves)
    for letter, want in (("s", "Scene not saved: "), ("p", "Views not saved: ")):
        dismiss_note(panel)
        panel.type_into("Sun Speed", "0,3")
        panel.wait_shown("Sun Speed", "0,3")
        said = key_over_panel(panel, letter, want)
        assert said == f'{want}the text typed in "Sun Speed" is not a number', \
            f"Ctrl+{letter.upper()} with 0,3 typed said '{said}'"
        assert entries(saves) == before, f"a refused Ctrl+{letter.upper()} wrote: {entries(saves)}"
        panel.type_into("Sun Speed", "", "Escape")
    program.expect_running()


def refused_save(panel, letter, want, folder):
    """Ctrl+LETTER whose note says why it kept nothing (returned), with no file at all in folder."""
    said = key_over_panel(panel, letter, want)
    left = entries(folder)
    assert not left, f"Ctrl+{letter.upper()} into {folder} left: {left}"
    return said


@pytest.fixture
def read_only(work):
    folder = work / "read-only"
    folder.mkdir()
    folder.chmod(0o555)
    yield folder
    folder.chmod(0o755)


def test_read_only_folder_gets_the_note_and_no_file(start_teaparty, read_only):
    # root writes anywhere, so as root the viewer runs without the capabilities that let it.
    runner = []
    if os.getuid() == 0:
        runner = ["setpriv", "--inh-caps=-dac_override,-dac_read_search",
                  "--bounding-set=-dac_override,-dac_read_search", "--"]
    probe = subprocess.run([*runner, "touch", str(read_only / "probe")], capture_output=True)
    if probe.returncode == 0:
        raise Failure("could not make a read-only folder to test with")
    program = start_wrapped(start_teaparty, runner, "--moving-sun=0", "--save-dir", read_only)
    panel = Panel(program)
    said = refused_save(panel, "s", "Scene not saved: ", read_only)
    assert re.search(re.escape(f"'{read_only}/teaparty-") + r".*\.scene': Permission denied$", said), \
        f"Ctrl+S into a read-only folder said '{said}'"
    said = refused_save(panel, "p", "Views not saved: ", read_only)
    assert said.endswith("Permission denied"), f"Ctrl+P into a read-only folder said '{said}'"
    program.expect_running()


def test_a_long_note_shows_whole_at_the_foot_and_a_click_on_it_only_puts_it_away(start_teaparty, work):
    folder = work / "a-folder-with-a-long-name" / "where-a-newcomer-keeps-the-saves"
    folder.mkdir(parents=True)
    program = start_teaparty("--moving-sun=0", "--save-dir", folder)
    panel = Panel(program)
    said = key_over_panel(panel, "s", "Scene saved: ")
    assert str(folder) in said, f"the note names no folder: {said}"
    note = next(line for line in panel.lines() if line.kind == "note" and not line.parent)
    quit_button = panel.control("Quit")
    place = geometry(panel.window)
    x0, y0, x1, y1 = note.rect
    assert (x0, x1, y1) == (0, place.width, place.height), \
        f"the note at {note.rect} is not across the foot of the {place.width} x {place.height} panel"
    assert y1 - y0 > quit_button.rect[3] - quit_button.rect[1], f"a note this long on one line: {said}"
    picture = window_picture(panel.window)
    picture.save(work / "panel-with-a-long-note.png")
    slate = (41, 56, 82)  # the note's ground
    inside = picture.crop(note.rect)
    share = sum(1 for p in inside.getdata() if tuple(p[:3]) == slate) / (inside.width * inside.height)
    assert share > 0.5, f"the note's place shows its ground in {share:.0%} of its pixels (work/panel-with-a-long-note.png)"

    # "Quit" lies under the note: resting there shows nothing of it, and a press on the note
    # puts the note away and ends nothing.
    x, y = panel.point("Quit")
    assert y0 <= y - place.y < y1, f"Quit at {quit_button.rect} is not under the note at {note.rect}"
    user_input.move(x, y)
    program.run_for(1.5)
    assert panel.pointer()[0] == "-", f"the pointer on the note is on {panel.pointer()[0]}"
    assert panel.tooltip() is None, f"a tooltip of what lies under the note: {panel.tooltip()!r}"
    user_input.press(x, y)
    wait_note(panel, lambda note: not note, "a click on the note left it there")
    program.run_for(1.0)
    program.expect_running()


# Saves cut short by the file size limit (12 blocks): the scene file fits, a picture does not.
def limited(ignore_signal):
    trap = 'trap "" XFSZ; ' if ignore_signal else ""
    return ["bash", "-c", f'ulimit -f 12; {trap}exec "$@"', "limited"]


def test_size_limit_refuses_the_views_and_leaves_nothing(start_teaparty, work):
    """With the limit's signal ignored the write fails and the note says so, and nothing is
    left behind, not even hidden; a scene still fits."""
    small = work / "small"
    small.mkdir()
    program = start_wrapped(start_teaparty, limited(True), "--moving-sun=0", "--time", "13",
                            "--save-dir", small)
    panel = Panel(program)
    said = refused_save(panel, "p", "Views not saved: ", small)
    assert re.search(re.escape(f"'{small}/teaparty-") + r".*/front\.png': File too large$", said), \
        f"Ctrl+P past the size limit said '{said}'"
    key_over_panel(panel, "s", "Scene saved: ")
    assert len(entries(small)) == 1, f"after a refused and a good save: {entries(small)}"
    program.expect_running()


def test_viewer_killed_in_a_save_leaves_no_file_under_a_final_name(start_teaparty, work):
    """With the limit's signal at its default the viewer is killed in the middle of the save."""
    killed = work / "killed"
    killed.mkdir()
    program = start_wrapped(start_teaparty, limited(False), "--moving-sun=0", "--time", "13",
                            "--save-dir", killed, env=dict(os.environ, MESA_SHADER_CACHE_DISABLE="true"))
    panel = Panel(program)
    x, y = panel.point("Toggle Wireframe")
    user_input.move(x + 40, y)
    user_input.keys("ctrl+p")
    status = program.wait_exit(30)
    assert status != 0, "the viewer killed by the size limit ended with status 0"
    left = entries(killed, hidden=False)
    assert not left, f"a save cut short left under a final name: {left}"


# ---- Names that are not plain text: every message shows them escaped, on one line -----------

HOSTILE = "\x1b]0;owned\x07\x1b[31mred\nline"
HOSTILE_SHOWN = r"\x1b]0;owned\x07\x1b[31mred\nline"


def test_a_hostile_folder_name_is_shown_escaped(start_teaparty, work):
    """A save folder named with a terminal title sequence, a colour and a newline: the notes
    (and the lines on stderr) show it escaped, each on one line, for a save made and a save
    refused (as root, the viewer runs without the capabilities that write anywhere)."""
    folder = work / HOSTILE
    folder.mkdir()
    runner = []
    if os.getuid() == 0:
        runner = ["setpriv", "--inh-caps=-dac_override,-dac_read_search",
                  "--bounding-set=-dac_override,-dac_read_search", "--"]
    program = start_wrapped(start_teaparty, runner, "--moving-sun=0", "--save-dir", folder)
    panel = Panel(program)
    shown = f"{work}/{HOSTILE_SHOWN}"
    said = key_over_panel(panel, "s", "Scene saved: ")
    assert re.fullmatch(re.escape(f"Scene saved: {shown}/") + STAMP + r"\.scene", said), f"Ctrl+S said '{said}'"
    said = key_over_panel(panel, "p", "Views saved: ")
    assert re.fullmatch(re.escape(f"Views saved: {shown}/") + STAMP + "/", said), f"Ctrl+P said '{said}'"
    folder.chmod(0o555)
    try:
        said = key_over_panel(panel, "p", "Views not saved: ")
    finally:
        folder.chmod(0o755)
    assert said == f"Views not saved: could not make a folder in '{shown}': Permission denied", \
        f"Ctrl+P into a read-only folder said '{said}'"
    lines = [l for l in program.output().splitlines() if l.startswith("teaparty: ")]
    assert len(lines) == 3, f"the notes on stderr are not three lines: {lines}"
    for line in lines:
        assert not re.search(r"[\x00-\x1f\x7f]", line), f"control characters on stderr: {line!r}"
    program.expect_running()


# ---- Saves that fail at any rename, or are stopped -----------------------------------------------

def test_ctrl_p_failing_at_each_rename_leaves_the_folder_as_it_was(start_teaparty, work, rename_faults):
    """Each rename of Ctrl+P (a file into the hidden folder, five times, then the folder into
    place) fails in turn (tests/helpers/rename_faults.cpp preloaded): each time the note says so, and the
    save folder holds what it held (an earlier save, a file of the user's), nothing new, not
    even hidden."""
    saves = work / "saves"
    saves.mkdir()
    program = start_teaparty("--moving-sun=0", "--time", "13", "--save-dir", saves, env=rename_faults.env(saves))
    panel = Panel(program)
    rename_faults.say("")
    key_over_panel(panel, "p", "Views saved: ")
    (saves / "mine.scene").write_text("time = 3\n")
    count = len(rename_faults.renames())
    assert count >= 6, f"a rename a file and one for the folder: {rename_faults.renames()}"
    before = snapshot_of(saves)
    for k in range(1, count + 1):
        dismiss_note(panel)
        rename_faults.say(f"fail {k}")
        said = key_over_panel(panel, "p", "Views not saved: ")
        assert said.endswith("Input/output error") and ".partial-" not in said, \
            f"Ctrl+P with rename {k} of {count} failing said '{said}'"
        assert snapshot_of(saves) == before, f"Ctrl+P with rename {k} of {count} failing left: {entries(saves)}"
    program.expect_running()


def snapshot_of(folder):
    """Every name under folder, hidden ones included, with each file's bytes."""
    return {str(p.relative_to(folder)): (p.read_bytes() if p.is_file() else None) for p in folder.rglob("*")}


def signalled_in_ctrl_p(start_teaparty, saves, rename_faults, sig):
    """A viewer saving into saves whose Ctrl+P is sent sig as it puts its second picture into
    place (by the preloaded tests/helpers/rename_faults.cpp); returns the viewer and how it ended."""
    program = start_teaparty("--moving-sun=0", "--save-dir", saves, env=rename_faults.env(saves))
    panel = Panel(program)
    rename_faults.say(f"signal 2 {int(sig)}")
    x, y = panel.point("Toggle Wireframe")
    user_input.move(x + 40, y)
    user_input.keys("ctrl+p")
    return program, program.wait_exit(30)


@pytest.mark.parametrize("sig", ["SIGTERM", "SIGINT", "SIGHUP"])
def test_a_stop_signal_during_ctrl_p_leaves_nothing(start_teaparty, work, rename_faults, sig):
    """The viewer ends by the signal, and the save folder holds nothing, not even the hidden
    folder the save was filling."""
    saves = work / "saves"
    saves.mkdir()
    _, status = signalled_in_ctrl_p(start_teaparty, saves, rename_faults, getattr(signal, sig))
    assert status == -getattr(signal, sig), f"{sig} during Ctrl+P: status {status}"
    assert entries(saves) == [], f"{sig} during Ctrl+P left: {entries(saves)}"


def test_a_later_save_removes_what_a_killed_one_left(start_teaparty, work, rename_faults):
    """SIGKILL during Ctrl+P (nothing can clean up) leaves the hidden partial folder; once it has
    lain a while, the next viewer's save takes it away, and nothing else of the folder's."""
    saves = work / "saves"
    saves.mkdir()
    (saves / ".teaparty-notes").write_text("the user's\n")
    program, _ = signalled_in_ctrl_p(start_teaparty, saves, rename_faults, signal.SIGKILL)
    left = [n for n in entries(saves) if n.endswith(f".partial-{program.pid}")]
    assert left, f"SIGKILL during Ctrl+P left no partial folder to take away: {entries(saves)}"
    hour_ago = time.time() - 3600
    os.utime(saves / left[0], (hour_ago, hour_ago))
    program = start_teaparty("--moving-sun=0", "--save-dir", saves)
    said = key_over_panel(Panel(program), "s", "Scene saved: ")
    assert entries(saves) == [".teaparty-notes", os.path.basename(said.removeprefix("Scene saved: "))], \
        f"after a later save: {entries(saves)}"


@pytest.mark.parametrize("letter", ["s", "p"])
def test_a_save_killed_where_names_are_claimed_leaves_nothing_read_as_a_save(start_teaparty, work, rename_faults,
                                                                            letter):
    """On a file system without renameat2's flags or hard links a save claims its name with an
    empty file or folder and renames over it; SIGKILL just before that rename leaves the claim:
    both programs' --scene refuse it (an empty scene file would read as the start values), and
    once it has lain a while the next viewer's save takes it away with the hidden leftovers."""
    saves = work / "saves"
    saves.mkdir()
    program = start_teaparty("--moving-sun=0", "--save-dir", saves, env=rename_faults.env(saves))
    panel = Panel(program)
    rename_faults.say("no-renameat2 no-link")
    said = key_over_panel(panel, letter, "Scene saved: " if letter == "s" else "Views saved: ")
    first = os.path.basename(said.split(": ", 1)[1].rstrip("/"))
    kill_at = len(rename_faults.renames())  # the save's last rename: the one over the claim
    rename_faults.say(f"no-renameat2 no-link signal {kill_at} {int(signal.SIGKILL)}")
    user_input.keys(f"ctrl+{letter}")
    assert program.wait_exit(30) == -signal.SIGKILL, f"Ctrl+{letter.upper()} was not killed at its last rename"
    claims = [n for n in entries(saves, hidden=False) if n != first]
    assert len(claims) == 1, f"no claim left to test with: {entries(saves)}"
    claim = saves / claims[0]
    scene = claim if letter == "s" else claim / "teaparty.scene"
    for program_bin in (paths.teaparty_bin(), paths.snapshot_bin()):
        read = subprocess.run([str(program_bin), "--scene", str(scene)], capture_output=True, text=True, timeout=60,
                              env=without_display())
        assert read.returncode == 2, f"{program_bin.name} --scene on the claim: status {read.returncode} {read.stderr}"
    hour_ago = time.time() - 3600
    for name in entries(saves):
        os.utime(saves / name, (hour_ago, hour_ago))
    program = start_teaparty("--moving-sun=0", "--save-dir", saves)
    said = key_over_panel(Panel(program), "s", "Scene saved: ")
    left = entries(saves)
    # In the same second the next save takes the name the claim held.
    assert claims[0] not in left or said.endswith("/" + claims[0]), f"the claim stayed: {left}"
    assert not [n for n in left if n.startswith(".")], f"hidden leftovers stayed: {left}"
    assert all(os.path.getsize(saves / n) if n.endswith(".scene") else os.listdir(saves / n) for n in left), \
        f"an empty file or folder stayed: {left}"


# ---- A held key -------------------------------------------------------------------------------

def hold(keys, seconds):
    """keys (xdotool names, e.g. ctrl+p) held down for seconds, as a hand holds them; the X
    server repeats them meanwhile."""
    x11.run(["xdotool", "keydown", keys, "sleep", seconds, "keyup", keys], limit=seconds + 30,
            what=f"holding {keys}")


def test_a_held_save_key_saves_once(start_teaparty, work):
    """Ctrl+S and Ctrl+P held for two seconds each save once; a key held in a field still
    repeats there (Backspace empties what was typed)."""
    held = work / "held"
    held.mkdir()
    program = start_teaparty("--moving-sun=0", "--save-dir", held)
    panel = Panel(program)
    panel.type_into("Time", "12345678")
    panel.wait_shown("Time", "12345678")
    hold("BackSpace", 2)
    shown = panel.wait(lambda p: [p.shown("Time")] if p.shown("Time") != "12345678" else None,
                       "a held Backspace changed nothing in the field")[0]
    user_input.keys("Escape")
    assert len(shown) < 7, f"a held Backspace in a field did not repeat: it shows '{shown}'"
    panel.park()
    for letter, want in (("s", "Scene saved: "), ("p", "Views saved: ")):
        x, y = panel.point("Toggle Wireframe")
        user_input.move(x + 40, y)
        hold(f"ctrl+{letter}", 2)
        wait_note(panel, lambda note: note.startswith(want), f"a held Ctrl+{letter.upper()} gave no note '{want}...'")
        panel.park()  # the pointer's moves come after every key the hold sent, and are seen after them
    saved = entries(held)
    assert len(saved) == 2, f"a held Ctrl+S and a held Ctrl+P saved {len(saved)} times: {saved[:6]}"
    program.expect_running()


def content_centre(image, axis):
    """Where along axis (0: x, 1: y) the middle of what differs from the picture's corner (the
    sky) lies."""
    box = ImageChops.difference(image, Image.new("RGB", image.size, image.getpixel((0, 0)))).getbbox()
    assert box, "the picture shows nothing but sky"
    return (box[axis] + box[axis + 2]) / 2


# the size asked for from outside | the axis that passes the renderer's viewport limit
TOO_LARGE = [((20000, 300), 0), ((300, 20000), 1)]


@pytest.mark.parametrize("size, axis", TOO_LARGE, ids=["wide", "tall"])
def test_view_larger_than_the_renderer_draws_is_made_smaller(start_teaparty, work, size, axis):
    """A Front window made larger from outside than the renderer draws (llvmpipe: 16384 pixels
    a side) is given back a size it draws whole: left at the asked size it showed the scene in
    a 16384-pixel corner, off the window's middle, in the window and in its Ctrl+P picture.
    The picture, read from the window's own pixels, is as large as the window and shows the
    scene in its middle (the screen shows no more than its own 1400 x 1000 of the window)."""
    kept = work / "kept"
    kept.mkdir()
    program = start_teaparty("--moving-sun=0", "--time", "13", "--save-dir", kept)
    panel = Panel(program)
    front = wait_window("Front", program)
    x11.run(["xdotool", "windowsize", front, *size], what=f"Front made {size[0]} x {size[1]}")
    eventually(lambda: geometry(front)[3 - axis] == size[1 - axis] and geometry(front)[2 + axis] < size[axis], 20,
               lambda: f"the Front window is {geometry(front)[2:]} after {size} was asked for", program=program)
    shown = geometry(front)[2:]
    said = key_over_panel(panel, "p", "Views saved: ")
    folder = said.removeprefix("Views saved: ").rstrip("/")
    with Image.open(os.path.join(folder, "front.png")) as picture:
        saved = picture.convert("RGB")
    assert saved.size == tuple(shown), f"front.png is {saved.size}, the window {shown}"
    middle = content_centre(saved, axis)
    assert abs(middle - saved.size[axis] / 2) <= saved.size[axis] / 100, \
        f"front.png ({saved.size[0]} x {saved.size[1]}) shows the scene around {middle:.0f}, off its middle"
    program.expect_running()
