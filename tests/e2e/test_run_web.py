"""./run.sh on a machine without a screen, used from a web browser, and what keeps that safe.

With the first port taken it serves on the next free one and says which. Every listening socket
of the run is on loopback, and x11vnc has none at all; the password is on no command line that
ps shows, and sits in a file only the user can read. x11vnc runs at the pace chosen for the page,
and the page takes the link's picture quality. A real browser (headless Chromium, driven
by Selenium) opens the printed link, clears "Toggle Moving Sun" and clicks "Toggle Wireframe" on
the panel as the page shows it: the panel shows the box set, the display's own views turn to
outlines, and the page shows what the display shows; its screenshot is kept when a check
fails. "Rotate" flung through the page keeps the Perspective view turning there until a click
stops it. A wrong password
is refused, and so is a link right only in the first 8 characters, all that classic VNC
authentication compares. Ctrl-C while the browser is connected: the page says it is
disconnected, and nothing of the run is left: no process, no socket, no password folder.
--listen with an address beyond loopback prints a warning and serves there; on ::1 it serves there
and its ssh hint leads there; --port takes decimal numbers with zeros in front.
"""
import os
import re
import signal
import socket
import subprocess
from collections import namedtuple

import pytest
from PIL import Image, ImageChops

from teaparty_driving import paths
from teaparty_driving.browser import SHOWN_JS, Browser
from teaparty_driving.panel import Panel
from teaparty_driving.pictures import near, pixel, share, window_picture
from teaparty_driving.run_sh import (RunSh, listening, local_address, mode_and_owner, new_tag, process_args,
                                     viewer_wrapper)
from teaparty_driving.waiting import Failure, eventually
from teaparty_driving.windows import VIEW_TITLES, TITLES, geometry, wait_window

# A pixel counts as sky when no channel differs from its view's corner by more than this.
SKY_TOLERANCE = 6
# Outlines leave at least this much more of a view showing the sky than solid shapes do.
OUTLINE_GAIN = 0.05
# The page against the display: both pictures reduced COARSE times, each window's cells must
# match within MATCH_TOLERANCE in this share. The VNC encoding is lossy round thin lines, so
# single pixels are not compared; a page still showing the solid views matches about 0.8 of a
# view's cells.
COARSE = 8
MATCH_TOLERANCE = 24
MATCH_SHARE = 0.97
# A fling of "Rotate": the drag's reach either side of the ball's centre; then how many times the
# Perspective view on the page must be seen turned on from where it was last seen turned. A look
# finds the view still below STILL_SHARE of its pixels changed, turning from TURNING_SHARE.
FLING_REACH = 20
SPIN_LOOKS = 4
STILL_SHARE = 0.002
TURNING_SHARE = 0.01

# How web.sh paces x11vnc and what the link asks of noVNC, so that the page shows at least 30
# pictures a second within 1 MB/s (docs/browser.md; measured by scripts/bench_vnc.py).
X11VNC_PACING = [("-defer", "0"), ("-wait", "18")]
PAGE_SETTINGS = {"quality": "1", "compression": "2"}

Served = namedtuple("Served", "run link display port secret held")


@pytest.fixture(scope="module")
def tools_env():
    """The test's own tools go without the sanitizers' preload; DISPLAY and XAUTHORITY name a
    run's display while its tests run."""
    with pytest.MonkeyPatch.context() as mp:
        for name in ("LD_PRELOAD", "DISPLAY", "XAUTHORITY"):
            mp.delenv(name, raising=False)
        yield mp


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    return viewer_wrapper(tmp_path_factory.mktemp("viewer"))[0]


def start_run(folder, viewer, tools_env, options=()):
    """run.sh with options, and its link once printed; the display's cookie for our tools."""
    run = RunSh(folder, options, env={"TEAPARTY_BIN": str(viewer), "TEAPARTY_SCREENSHOT": str(folder / "screen.png")})
    try:
        link = run.link(280)
        auth = eventually(run.xauthority, 20, "the viewer was given no display cookie (XAUTHORITY)", program=run)
        tools_env.setenv("DISPLAY", run.display())
        tools_env.setenv("XAUTHORITY", auth)
    except BaseException:
        run.stop()
        raise
    return run, link


@pytest.fixture(scope="module")
def held_port():
    """A port the test holds: 6080, run.sh's first; when another program on the machine has it,
    which may let it go at any moment, the first port after it that the test can hold."""
    holder = socket.socket()
    # A connection that just ended (TIME_WAIT) must not keep a port from the test.
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    for port in range(6080, 6180):
        try:
            holder.bind(("127.0.0.1", port))
            break
        except OSError:
            continue
    else:
        raise Failure("the test could not hold a port from 6080 to 6179")
    holder.listen(1)
    with holder:
        yield port


@pytest.fixture(scope="module")
def served(tmp_path_factory, viewer, tools_env, held_port):
    """run.sh started with held_port taken (from it on, when it is not 6080)."""
    options = () if held_port == 6080 else ("--port", str(held_port))
    run, link = start_run(tmp_path_factory.mktemp("served"), viewer, tools_env, options)
    with run:
        port = re.match(r"http://[^/]*:(\d+)/", link)
        secret = re.search(r"[#&]password=([^&]*)", link)
        assert port and secret, "no port or password in run.sh's link"
        yield Served(run, link, run.display(), int(port.group(1)), secret.group(1), held_port)


@pytest.fixture(scope="module")
def page(served):
    """A browser, tagged apart from the run, so that it can outlive the run it watches; ended
    with it whatever happens."""
    tag = new_tag("run-web-browser")
    served.run.extra_tags.append(tag)
    with Browser(env=dict(os.environ, TEAPARTY_TEST_TAG=tag)) as browser:
        yield browser


def expect_password_not_in_ps(secret, when):
    """The password nowhere in the command lines of the machine's processes."""
    listing = subprocess.run(["ps", "-eww", "-o", "pid=,args="], capture_output=True, text=True, timeout=20).stdout
    assert len(secret) >= 16, f"the link's password has {len(secret)} characters, expected at least 16"
    assert secret not in listing, f"the password is on a command line ps shows ({when})"
    assert secret[:8] not in listing, f"the password's first 8 characters are on a command line ({when})"


def test_taken_port_is_passed_over(served):
    assert served.port > served.held, f"run.sh serves on port {served.port}, and {served.held} was taken"
    said = f"run.sh: port {served.held} is taken; the browser page is on port {served.port}"
    assert said in served.run.output().splitlines(), f'run.sh did not say "{said}"'


def test_listens_on_loopback_only(served):
    run = served.run
    assert run.named("websockify") and run.named("x11vnc"), "websockify and x11vnc are not both running"
    lines = listening(run.pids())
    addresses = [local_address(line) for line in lines]
    assert f"127.0.0.1:{served.port}" in addresses, f"websockify does not listen on 127.0.0.1:{served.port}: {lines}"
    beyond = [a for a in addresses if not re.fullmatch(r"(127\.[0-9.]+|\[::1\]):\d+", a)]
    assert not beyond, f"listening beyond loopback: {beyond}"
    assert not listening(run.named("x11vnc")), f"x11vnc listens on a network port: {listening(run.named('x11vnc'))}"


def test_password_only_in_a_private_file(served):
    expect_password_not_in_ps(served.secret, "while serving")
    passwords = served.run.password_file()
    assert passwords is not None and passwords.is_file(), f"x11vnc's password file {passwords} does not exist"
    uid = os.getuid()
    assert mode_and_owner(passwords) == f"600 {uid}", "the password file: mode and owner"
    assert mode_and_owner(passwords.parent) == f"700 {uid}", "the password folder: mode and owner"
    assert passwords.read_text().splitlines()[0] == served.secret, "the password file does not hold the link's password"


def test_pacing_and_quality_as_chosen(served, page):
    """x11vnc runs with the pacing chosen for the page, and the page takes the link's quality
    and compression (its settings panel shows them), not noVNC's own defaults."""
    (x11vnc,) = served.run.named("x11vnc")
    args = process_args(x11vnc)
    pairs = list(zip(args, args[1:]))
    missing = [p for p in X11VNC_PACING if p not in pairs]
    assert not missing, f"x11vnc runs without {missing}: {' '.join(args[1:])}"
    page.open(served.link)
    page.wait_connected()
    shown = {name: page.setting(name) for name in PAGE_SETTINGS}
    assert shown == PAGE_SETTINGS, f"the page's settings are {shown}, the link should give {PAGE_SETTINGS}"


def sky_shares(views):
    """Each view's share of pixels in its sky's colour (its corner's), on the display itself."""
    shares = {}
    for title, window in views.items():
        image = window_picture(window)
        corner = pixel(image, 2, 2)
        shares[title] = share(image, lambda c: near(c, corner, SKY_TOLERANCE))
    return shares


def page_matches(page, windows):
    """{title: share of the window's coarse cells the page shows as the display does}: the
    canvas as the page shows it and the display's own picture, reduced to one scale."""
    screen = window_picture("root")
    size = (screen.width // COARSE, screen.height // COARSE)
    shown = page.canvas_picture().resize(size, Image.BOX)
    screen = screen.resize(size, Image.BOX)
    matches = {}
    for title, window in windows.items():
        x, y, w, h = geometry(window)
        box = (x // COARSE, y // COARSE, (x + w) // COARSE, (y + h) // COARSE)
        a, b = shown.crop(box), screen.crop(box)
        matches[title] = sum(near(p, q, MATCH_TOLERANCE) for p, q in zip(a.getdata(), b.getdata())) / (a.width * a.height)
    return matches


def test_page_drives_the_viewer(served, page):
    """Through the page, as a person: the sun stopped first so that the views hold still, then
    "Toggle Wireframe" clicked. The effect is judged where it happens: on the panel and on the
    display's own pixels; then the page must show what the display shows."""
    run = served.run
    page.open(served.link)
    canvas = page.wait_connected()["canvas"]
    # websockify now relays the page's connection: the command lines are looked at again.
    expect_password_not_in_ps(served.secret, "with the browser connected")
    panel = Panel(run, limit=60)
    windows = {title: wait_window(title, run) for title in TITLES}
    views = {title: windows[title] for title in VIEW_TITLES}
    shot = paths.artifacts() / "run-web-browser.png"
    shot.parent.mkdir(parents=True, exist_ok=True)
    shot.unlink(missing_ok=True)
    try:
        page.click(*panel.point("Toggle Moving Sun"))
        panel.wait_shown("Toggle Moving Sun", "0")
        readings = []

        def still():
            readings.append(sky_shares(views))
            return len(readings) >= 3 and readings[-1] == readings[-2] == readings[-3]
        eventually(still, 30, lambda: 'the views did not hold still after "Toggle Moving Sun" was cleared: '
                   f"sky shares {readings[-3:]}", program=run)
        solid = readings[-1]

        page.click(*panel.point("Toggle Wireframe"))
        panel.wait_shown("Toggle Wireframe", "1")
        now = {}

        def outlines():
            now.update(sky_shares(views))
            return all(now[v] >= solid[v] + OUTLINE_GAIN for v in VIEW_TITLES)
        eventually(outlines, 30, lambda: f'the views did not turn to outlines after "Toggle Wireframe": '
                   f"sky shares {now}, solid {solid}", program=run)

        matches = {}

        def page_shows_display():
            matches.update(page_matches(page, windows))
            return all(m >= MATCH_SHARE for m in matches.values())
        eventually(page_shows_display, 60, lambda: "the page does not show what the display shows: share of "
                   f"matching cells {matches}, {MATCH_SHARE} wanted", program=run)

        # The pointer off the panel, taking the checkbox's tooltip with it, before the picture.
        page.move(canvas[0] - 20, canvas[1] - 20)
        panel.wait(lambda p: p.pointer()[0] == "-", "the panel still shows the pointer over a control")
    except BaseException:
        # What the page showed when a check failed; a run that passes leaves nothing behind.
        page.save_screenshot(shot)
        raise


def view_changed(before, after):
    """The share of the view's pixels that differ between two pictures of it from the page."""
    return share(ImageChops.difference(before, after), lambda c: max(c) > MATCH_TOLERANCE)


def test_fling_through_the_page_keeps_spinning(served, page):
    """"Rotate" dragged through the page as a Selenium script drags (steps a quarter second
    apart, the release at the last one) and let go: the Perspective view goes on turning on the
    page. The sun is held still first, so that the ball alone turns the view; a click on the ball
    then stops it, and the page shows the view holding still again: the looks tell a still view
    from a turning one."""
    run = served.run
    page.open(served.link)
    page.wait_connected()
    panel = Panel(run, limit=60)
    if panel.shown("Toggle Moving Sun") != "0":
        page.click(*panel.point("Toggle Moving Sun"))
        panel.wait_shown("Toggle Moving Sun", "0")
    for rollout in ("View Controls", "Perspective View Control"):
        if panel.state(rollout) != "1":
            page.click(*panel.point(rollout))
            panel.wait(lambda p: p.state(rollout) == "1", f'"{rollout}" did not open')
    box = geometry(wait_window("Perspective", run))
    looks = []

    def look():
        looks.append(page.screen_picture(box))
        return view_changed(looks[-2], looks[-1]) if len(looks) >= 2 else None

    def holds_still():
        changed = look()
        return changed is not None and changed < STILL_SHARE
    eventually(holds_still, 60, "the Perspective view does not hold still on the page with the sun stopped",
               program=run)

    x, y = panel.point("Rotate")
    page.drag(x - FLING_REACH, y, x + FLING_REACH, y)
    panel.wait(lambda p: p.state("Rotate") == "1", '"Rotate" does not spin after a fling through the page')
    # Each time measured from the last picture that showed it turned: however slowly the page
    # follows, a view still spinning gets there, and a stopped one never does.
    changes = []
    for _ in range(SPIN_LOOKS):
        since = looks[-1]

        def turned_on():
            looks.append(page.screen_picture(box))
            changed = view_changed(since, looks[-1])
            return changed if changed >= TURNING_SHARE else None
        changes.append(eventually(
            turned_on, 60,
            lambda: f"the Perspective view does not keep turning on the page after the fling: turned {changes}, "
                    f"then {view_changed(since, looks[-1])} of its pixels changed",
            program=run))

    page.click(x, y)
    panel.wait(lambda p: p.state("Rotate") == "0", 'a click on "Rotate" did not stop the spin')
    looks.clear()
    eventually(holds_still, 60, "the Perspective view does not hold still on the page after the spin was stopped",
               program=run)


def wrong_link(served, kind):
    base = served.link.split("#")[0]
    secret = served.secret
    if kind == "wrong password":
        # The right token: websockify lets it through, x11vnc says no.
        password, token = "WRONG" + secret[5:], secret
    else:
        # Right in the first 8 characters only: x11vnc alone would let it in; websockify says no.
        password = token = secret[:8] + "".join("B" if c == "A" else "A" for c in secret[8:])
    return f"{base}#password={password}&path=websockify?token={token}"


@pytest.mark.parametrize("kind, status", [
    ("wrong password", "password check failed"),
    ("right in the first 8 characters", "Failed to connect to server"),
])
def test_wrong_link_is_refused(served, page, kind, status):
    page.open(wrong_link(served, kind))
    page.wait_refused(status)


def test_ctrl_c_with_the_browser_connected_leaves_nothing(served, page):
    run = served.run
    folder = run.password_file().parent
    page.open(served.link)
    page.wait_connected()
    assert os.getpgid(run.pid) == run.pid, "run.sh has no process group of its own"
    os.killpg(run.pid, signal.SIGINT)
    status = run.wait_exit(20)
    assert status == 130, f"run.sh ended with status {status} after Ctrl-C, expected 130"
    run.expect_gone("Ctrl-C")
    page.wait_disconnected(60)
    expect_ended_note(page, "Ctrl-C")
    assert not folder.exists(), f"the password folder {folder} is left after Ctrl-C"
    run.expect_no_listener(served.port, "Ctrl-C")


def expect_ended_note(page, what):
    """The page says that teaparty has ended and how to start it again, in place of noVNC's
    Connect button, which would lead nowhere."""
    said = page.wait_ended(60)
    assert "teaparty has ended" in said and "./run.sh" in said, f"after {what} the page says: {said!r}"
    shown = page.driver.execute_script(SHOWN_JS)
    assert "Connect" not in shown, f"after {what} the page still offers to connect: {shown[:300]!r}"


def test_page_says_when_the_viewer_has_ended(tmp_path_factory, viewer, tools_env):
    """"Quit" on the panel ends the viewer and with it the run: the page connected to it says
    so, and how to start it again."""
    run, link = start_run(tmp_path_factory.mktemp("ended"), viewer, tools_env)
    tag = new_tag("run-web-ended")
    run.extra_tags.append(tag)
    with run, Browser(env=dict(os.environ, TEAPARTY_TEST_TAG=tag)) as page:
        page.open(link)
        page.wait_connected()
        Panel(run, limit=30).click("Quit")
        status = run.wait_exit(30)
        assert status == 0, f"run.sh ended with status {status} after Quit" + run.output_tail()
        page.wait_disconnected(60)
        expect_ended_note(page, "Quit")


# run.sh's options | the address websockify listens on ({port} filled in) | the first port it
# may take | whether it warns of serving beyond loopback | the host of its ssh hint (None: none)
WHERE = [
    (("--listen", "0.0.0.0"), "0.0.0.0:{port}", 6080, True, None),
    (("--listen", "::1"), "[::1]:{port}", 6080, False, "[::1]"),
    # Decimal, whatever the zeros in front: not octal 3648, and 06090 is no "value too great".
    (("--port", "07100"), "127.0.0.1:{port}", 7100, False, "127.0.0.1"),
    (("--port", "06090"), "127.0.0.1:{port}", 6090, False, "127.0.0.1"),
]


@pytest.mark.parametrize("options, address, first, warns, hint", WHERE, ids=["0.0.0.0", "::1", "07100", "06090"])
def test_served_where_asked(tmp_path_factory, viewer, tools_env, options, address, first, warns, hint):
    run, link = start_run(tmp_path_factory.mktemp("where"), viewer, tools_env, options)
    with run:
        output = run.output()
        warned = f"run.sh: WARNING: serving on {options[1]}, not only on this machine" in output
        assert warned == warns, f"run.sh {' '.join(options)}: warned {warned}, expected {warns}"
        port = int(re.match(r"http://[^/]*:(\d+)/", link).group(1))
        assert first <= port < first + 20, f"run.sh {' '.join(options)} serves on port {port}"
        addresses = [local_address(line) for line in listening(run.named("websockify"))]
        assert address.format(port=port) in addresses, \
            f"websockify does not listen on {address.format(port=port)}: {addresses}"
        if hint:
            # The hint is printed just after the link, which may be all the log held then.
            run.wait_printed(r"^run\.sh: from another machine, first: ", "run.sh printed no ssh hint", 20)
            output = run.output()
        hints = re.findall(r"^run\.sh: from another machine, first: ssh -N -L (\S+) ", output, re.M)
        want = [f"{port}:{hint}:{port}"] if hint else []
        assert hints == want, f"run.sh {' '.join(options)} hints ssh -L {hints}, expected {want}"
        assert run.named("x11vnc"), "no x11vnc running"
        assert not listening(run.named("x11vnc")), f"x11vnc listens on a network port with {' '.join(options)}"
        os.killpg(run.pid, signal.SIGTERM)
        run.wait_exit(20)
        run.expect_gone("SIGTERM")
