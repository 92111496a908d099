"""The viewer keeps what it shows, as a user does it: scene options on the command line (bad
ones refused before any window, with the snapshot tool's message and status 2), then values
changed through the panel (typed, an arrow, a pad, the ball), Ctrl+S and Ctrl+P over the panel,
and the kept scene rendered by teaparty-snapshot against the kept pictures and against the
windows read from the screen. A folder that cannot be written to gets the note and no file; a
save cut short leaves no file under a final name; a view too large for a picture gets the note
and no file, and the viewer saves again once it is smaller."""
import os
import re
import subprocess
from types import SimpleNamespace

import pytest
from PIL import Image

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
             "--scene {bad}", "--time 19 --scene {bad} --tree-x 2"]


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


def test_view_too_large_for_a_picture_gets_the_note_and_no_file(start_teaparty, work):
    """A Front window made 27000 x 27000 from outside is past what the PNG encoder takes: the
    note says so and nothing is written (the size is asked before the pixels are read, so the
    viewer never holds them). Made small again, the views are saved."""
    huge = work / "huge"
    huge.mkdir()
    program = start_teaparty("--moving-sun=0", "--time", "13", "--save-dir", huge)
    panel = Panel(program)
    front = wait_window("Front", program)

    def resized(width, height):
        x11.run(["xdotool", "windowsize", front, width, height], what=f"Front made {width} x {height}")
        eventually(lambda: geometry(front)[2:] == (width, height), 20,
                   f"the Front window did not become {width} x {height}", program=program)

    resized(27000, 27000)
    said = refused_save(panel, "p", "Views not saved: ", huge)
    assert said == ("Views not saved: front.png: 27000 x 27000 pixels is too large to encode as PNG "
                    "(at most about 477 million pixels, e.g. 21845 x 21845)"), f"Ctrl+P said '{said}'"
    program.expect_running()
    resized(400, 400)
    said = key_over_panel(panel, "p", "Views saved: ")
    kept = said.removeprefix("Views saved: ").rstrip("/")
    with Image.open(os.path.join(kept, "front.png")) as picture:
        assert picture.size == (400, 400), f"front.png after the refusal is {picture.size}"
