"""A turned Perspective view, saved and read back, shows the very picture it showed: the scene
teaparty-snapshot's --save-scene writes, and the one the viewer's Ctrl+P keeps, rendered by
teaparty-snapshot pixel for pixel as the --rotate they were given. Turns close to half a turn
were where the saved axis and angle used to come back far off (3,507 of 160,000 pixels)."""
import pytest
from PIL import Image

from teaparty_driving import user_input
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import differing_pixels
from teaparty_driving.program import Teaparty
from teaparty_driving.snapshot import file_lines, run_snapshot, said
from teaparty_driving.windows import wait_all_windows

# A render of the three views can take long on a busy machine.
LIMIT = 300
HALF_TURN = "0.43536723,0.2440021,-0.44054103,180.00006"
# Half a turn and just short of it, a turn past a whole one, and an everyday turn.
TURNS = [HALF_TURN, "1,2,3,179.99998", "-0.2,1,0.4,-242.5", "0,1,0,30"]
HELD = ["--moving-sun=0", "--time", "13"]


def render(out, *args):
    """The Perspective view as teaparty-snapshot renders it with args."""
    run = run_snapshot(*args, "--view", "perspective", "--out", out, limit=LIMIT)
    assert run.status == 0, f"teaparty-snapshot {' '.join(map(str, args))}: {said(run)}"
    with Image.open(out / "perspective.png") as picture:
        return picture.convert("RGB")


def expect_same_picture(saved, given, what):
    assert saved.size == (400, 400), f"{what}: a picture of {saved.size}"
    different = differing_pixels(saved, given)
    assert different == 0, f"{what}: {different} of {saved.width * saved.height} pixels differ from --rotate's"


@pytest.mark.parametrize("turn", TURNS)
def test_saved_scene_renders_as_its_rotate(work, turn):
    given = render(work / "given", "--rotate", turn)
    scene = work / "turn.scene"
    run = run_snapshot("--rotate", turn, "--save-scene", scene, limit=LIMIT)
    assert run.status == 0, f"--save-scene: {said(run)}"
    saved = render(work / "saved", "--scene", scene)
    kept = [line for line in file_lines(scene) if line.startswith("rotate")]
    expect_same_picture(saved, given, f"--rotate {turn} saved as {kept}")
    # Read and saved again, the file is the same: the text is that of the matrix, not of the text.
    again = work / "again.scene"
    run = run_snapshot("--scene", scene, "--save-scene", again, limit=LIMIT)
    assert run.status == 0, f"--save-scene again: {said(run)}"
    assert file_lines(again) == file_lines(scene), "the scene saved from the saved scene differs"


def test_ctrl_p_keeps_the_turn_the_view_was_given(display, work):
    saves = work / "saves"
    saves.mkdir()
    program = Teaparty(work, [*HELD, "--rotate", HALF_TURN, "--save-dir", saves])
    try:
        wait_all_windows(program)
        panel = Panel(program)
        x, y = panel.point("Toggle Wireframe")
        user_input.move(x + 40, y)  # keys go to the window under the pointer
        user_input.keys("ctrl+p")
        note = panel.wait(lambda p: [p.note()] if (p.note() or "").startswith("Views saved with teaparty.scene and teaparty.glb: ") else None,
                          "Ctrl+P over the panel gave no note 'Views saved with teaparty.scene and teaparty.glb: ...'", limit=60)[0]
    finally:
        program.stop()
    views = note.removeprefix("Views saved with teaparty.scene and teaparty.glb: ").rstrip("/")
    scene = f"{views}/teaparty.scene"
    given = render(work / "given", *HELD, "--rotate", HALF_TURN)
    saved = render(work / "saved", "--scene", scene)
    expect_same_picture(saved, given, f"Ctrl+P's {[l for l in file_lines(scene) if l.startswith('rotate')]}")
