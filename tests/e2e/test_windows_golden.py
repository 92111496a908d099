"""The running viewer's three windows in their first seconds, read from the screen, against the
start scene's reference pictures (tests/golden/start-*.png, drawn offscreen at the windows'
size): the windows' own set-up (display mode, depth buffer, lights as the windows give them) must
draw what the offscreen path draws. From 6 h to 7 h the picture does not change: the sky is
black, the sun light has no strength and the lamp is lit. Only a window's first frame, which
places the lights before its camera, differs; so the screenshots are taken again until a later
frame shows. On a failure the screenshots and the comparer's diffs stay in build's
golden-failures folder."""
import shutil

from teaparty_driving import paths
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import compare_golden, window_picture
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import VIEW_TITLES, wait_all_windows


def failures_folder():
    return paths.teaparty_bin().parent / "golden-failures"


def test_windows_show_the_start_scene(start_teaparty, work):
    program = start_teaparty()
    ids = wait_all_windows(program)
    panel = Panel(program)
    report = []

    def round_matches():
        """Every window compared once; true when all three are within the golden tolerance."""
        report.clear()
        for title in VIEW_TITLES:
            name = title.lower()
            shot, diff = work / f"{name}.png", work / f"{name}.diff.png"
            diff.unlink(missing_ok=True)
            window_picture(ids[title]).save(shot)
            why = compare_golden(paths.SOURCE_DIR / "tests" / "golden" / f"start-{name}.png", shot, diff)
            if why:
                report.append(f'  "{title}": {why}')
        return not report

    try:
        eventually(round_matches, 20, "no frame matched", program=program, every=0.5)
    except Failure as failure:
        out = failures_folder()
        out.mkdir(parents=True, exist_ok=True)
        for title in VIEW_TITLES:
            name = title.lower()
            for kind in ("", ".diff"):
                kept = work / f"{name}{kind}.png"
                if kept.exists():
                    shutil.copy(kept, out / f"window-{name}{'.diff' if kind else '.actual'}.png")
        time = panel.find("Time")
        raise Failure("the windows do not show the start scene's pictures (the panel's Time: "
                      f"{time.shown if time else 'not shown'}):\n" + "\n".join(report)
                      + f"\n  screenshots and diffs: {out}/window-*.png\n({failure})") from None
    program.expect_running()
