"""Input as a user gives it, through XTEST: the pointer, the buttons, the keys."""
from . import x11
from .windows import screen_size


def move(x, y):
    x11.run(["xdotool", "mousemove", x, y], what=f"moving the pointer to ({x}, {y})")


def press(x, y, button=1):
    """A click at (x, y) of the screen as a user makes it: press, a short pause, release. The
    pointer stays there."""
    x11.run(["xdotool", "mousemove", x, y, "mousedown", button, "sleep", "0.15", "mouseup", button],
            what=f"a click at ({x}, {y})")


def tap(button=1, hold=0.05):
    """A quick press and release where the pointer is; the pointer does not move."""
    x11.run(["xdotool", "mousedown", button, "sleep", hold, "mouseup", button], what="a quick click")


def fast_click(x, y, button=1, repeat=1, limit=20):
    """Clicks at (x, y) with no pause between press and release, as a test tool or a touchpad
    tap sends them; repeat of them 1 ms apart, all within limit seconds."""
    x11.run(["xdotool", "mousemove", x, y, "click", "--repeat", repeat, "--delay", 1, button],
            limit=limit, what=f"{repeat} fast click(s) at ({x}, {y})")


def glide(points, pause=0.03):
    """Moves the pointer through the points, with a short pause at each, as a hand does."""
    argv = ["xdotool"]
    for x, y in points:
        argv += ["mousemove", x, y, "sleep", pause]
    x11.run(argv, what="moving the pointer")


def drag(x0, y0, x1, y1, steps=10, button=1):
    """Presses at (x0, y0), moves to (x1, y1) in steps, releases there."""
    argv = ["xdotool", "mousemove", x0, y0, "mousedown", button]
    for i in range(1, steps + 1):
        argv += ["sleep", "0.05", "mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps]
    argv += ["sleep", "0.1", "mouseup", button]
    x11.run(argv, what=f"a drag from ({x0}, {y0}) to ({x1}, {y1})")


def wheel(x, y, up=True, clicks=1):
    """Turns the wheel over (x, y): buttons 4 (up) and 5 (down) under X."""
    x11.run(["xdotool", "mousemove", x, y, "click", "--repeat", clicks, "--delay", "100", 4 if up else 5],
            what="the wheel")


def park():
    """The pointer to the screen's bottom right corner, off every window."""
    width, height = screen_size()
    move(width - 10, height - 10)


def focus(window):
    x11.run(["xdotool", "windowfocus", "--sync", window], what=f"focusing window {window}")


def keys(*names, window=None, delay_ms=50):
    """Presses each key (xdotool names: Return, Tab, shift+Tab, Escape, ctrl+s), after giving
    window the keyboard focus when one is named. Keys go to the focused window."""
    if window is not None:
        focus(window)
    x11.run(["xdotool", "key", "--delay", delay_ms, *names], what=f"typing {' '.join(names)}")


def type_text(text, delay_ms=60):
    x11.run(["xdotool", "type", "--delay", delay_ms, "--", text], what=f"typing '{text}'")
