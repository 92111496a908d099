"""The soak's input: random actions on the "Control" panel and in the view windows, each
checked against what the panel shows afterwards, and the warm-up's tours.

Every action finds its controls by name where the panel says it drew them, leaves the rollouts
as it found them, and waits for the panel to show its effect: presses on the "Sun Speed" arrows
(the value moves that way, or stays at the limit it is pushed against); numbers and junk typed
into its field, then Return or Tab (a number is taken, clamped; junk leaves the value); drags
along the field (the value follows); "Toggle Wireframe" (the box flips); rollouts opened and
closed (the header shows it), with presses on an arrow of one of their spinners; "View Controls"
and a view's control opened for drags on "Rotate" (it turns; some let go while moving, so that
it spins), clicks on the ball (it stops), drags on "Pan and Crane" (its numbers change), "Zoom"
arrows and "Reset" (the view's numbers and ball back to the start); clicks in the view windows
(the panel shows the same). "Quit" and "Toggle Moving Sun" are never pressed: every press is
checked against where the panel of the moment has them.
"""
import re

from teaparty_driving import Failure, eventually, user_input, x11
from teaparty_driving.panel import Panel
from teaparty_driving.windows import geometry

# Every action and frame is slow on a loaded machine: waits for the panel are generous.
WAIT_S = 20
NEVER_PRESSED = ("Quit", "Toggle Moving Sun")
ROLLOUT_PATHS = ("View Controls", "View Controls>Front View Control", "View Controls>Side View Control",
                 "Park", "Park>Tree", "Park>Lamp", "Park>Sun", "Tea party", "Tea party>Teapot",
                 "Tea party>Teacup", "Tea party>Teaspoon", "Environment")
# Each group's rollouts, for the tour of the panel.
ROLLOUT_GROUPS = (("View Controls", ("Perspective View Control", "Front View Control", "Side View Control")),
                  ("Park", ("Tree", "Lamp", "Sun")),
                  ("Tea party", ("Teapot", "Teacup", "Teaspoon")),
                  ("Environment", ()))
UNROTATED = "1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 1.000"
NUMBER = re.compile(r"-?[0-9]+(\.[0-9]*)?(e[0-9]+)?")


class GuardedPanel(Panel):
    """The panel, every press on it refused where "Quit" or "Toggle Moving Sun" is now."""

    def guard(self, x, y):
        place = geometry(self.window)
        for line in self.lines():
            if line.label in NEVER_PRESSED and line.rect:
                x0, y0, x1, y1 = line.rect
                if (place.x + x0 - 2 <= x <= place.x + x1 + 2
                        and place.y + y0 - 2 <= y <= place.y + y1 + 2):
                    raise Failure(f'refused to press at ({x}, {y}): "{line.label}"')

    def press(self, name, part="rect"):
        self.press_at(*self.point(name, part))

    def press_at(self, x, y):
        self.guard(x, y)
        user_input.press(x, y)

    def toggle_rollout(self, name):
        """The rollout opened or closed; once opened, the window grown to it: until the program
        has taken its new size, a press on a control below the old edge is lost. (The moving
        "Time" brings the frames the wait needs: its "Environment" is open whenever the soak
        opens another rollout.)"""
        super().toggle_rollout(name)
        if self.state(name) == "1":
            self.wait_settled()

    def layout(self):
        """The window's size and the rollouts' states: "400x620 >Park|0 ...", which every
        action must leave as it found it."""
        place = geometry(self.window)
        return f"{place.width}x{place.height} " + " ".join(f"{n}|{s}" for n, s in self.rollouts())


def moved_toward(shown, before, direction, limits):
    """Whether a spinner showing shown moved from before in direction ("up" or "down"), or held
    before where that was the limit it was pushed against (a spinner without limits must move)."""
    if shown is None:
        return False
    now, was = float(shown), float(before)
    if direction == "up":
        return now > was or (limits is not None and now == was and was >= limits[1] - 1e-6)
    return now < was or (limits is not None and now == was and was <= limits[0] + 1e-6)


def typed_value(text, before, limits):
    """What "Sun Speed" shows after text is typed into it: a number clamped to its limits, the
    value it had for anything else."""
    if not NUMBER.fullmatch(text):
        return before
    return f"{min(max(float(text), limits[0]), limits[1]):.3f}"


class Actions:
    """The actions, drawn with rng, on panel (a GuardedPanel) and the views ({title: id});
    clock() gives the seconds since the start of the run, for the log."""

    def __init__(self, panel, views, rng, clock):
        self.panel = panel
        self.program = panel.program
        self.views = views
        self.rng = rng
        self.clock = clock
        self.kinds = {"arrows": self.arrows, "type": self.type, "drag_value": self.drag_value,
                      "wireframe": self.wireframe, "rollout": self.rollout,
                      "view_controls": self.view_controls, "view_click": self.view_click}

    def log(self, text):
        print(f"  {self.clock():.1f} s: {text}", flush=True)

    # ---- waiting for what the panel shows ------------------------------------------------------

    def until(self, condition, describe, limit=WAIT_S):
        """Waits for condition(); fails with describe(), which says what the panel shows then."""
        try:
            return eventually(condition, limit, "the panel did not show it", program=self.program)
        except Failure as e:
            raise Failure(f"{describe()}: {e}") from None

    def shows(self, name):
        line = self.panel.find(name)
        return line.shown if line else None

    def expect_moved(self, name, before, direction, what):
        limits = self.panel.limits(name)
        self.until(lambda: moved_toward(self.shows(name), before, direction, limits),
                   lambda: f'after {what}, "{name}" shows {self.shows(name)}: not beyond {before} '
                           f"{direction} (limits {limits})")

    def expect_shown(self, name, text, what):
        self.until(lambda: self.shows(name) == text,
                   lambda: f"after {what}, \"{name}\" shows '{self.shows(name)}', not '{text}'")

    def expect_changed(self, name, before, what):
        self.until(lambda: self.shows(name) != before, lambda: f"after {what}, \"{name}\" still shows '{before}'")

    def expect_layout(self, start, what):
        """Waits for the panel to be back to its start size and rollouts (a resize follows a
        rollout closing by a frame or two)."""
        self.until(lambda: self.panel.layout() == start,
                   lambda: f"{what} the panel reads '{self.panel.layout()}', not '{start}'")

    def expect_sun_moves(self, what):
        """"Time" shows another value without further input: the sun still moves."""
        before = self.shows("Time")
        self.until(lambda: self.shows("Time") != before, lambda: f"{what}: \"Time\" stays at {before}")

    # ---- input -----------------------------------------------------------------------------

    def drag(self, x, y, dx, dy, steps, fling=False):
        """A drag as a user makes it: press, steps moves of (dx, dy), release; a fling releases
        right after the last move, so that a rotation ball keeps spinning."""
        self.panel.guard(x, y)
        argv = ["xdotool", "mousemove", x, y, "mousedown", 1, "sleep", 0.1]
        for _ in range(steps):
            argv += ["mousemove_relative", "--", dx, dy, "sleep", 0.05]
        if not fling:
            argv += ["sleep", 0.3]
        x11.run(argv + ["mouseup", 1], what=f"a drag from ({x}, {y})")

    def press_arrows(self, name, direction, n):
        """n presses on a spinner's arrow; it must have moved that way. Returns "BEFORE to AFTER"."""
        before = self.panel.shown(name)
        for _ in range(n):
            self.panel.press(name, direction)
        self.expect_moved(name, before, direction, f"{n} presses on its {direction} arrow")
        return f"{before} to {self.panel.shown(name)}"

    def random_text(self):
        """Text for a value field: numbers in and out of its range, and junk it must refuse."""
        rng = self.rng
        kind = rng.randrange(4)
        if kind == 0:
            return f"{rng.randrange(25)}.{rng.randrange(1000)}"
        if kind == 1:
            return f"0.{rng.randrange(600)}"
        if kind == 2:
            return rng.choice([f"-{rng.randrange(100)}", str(rng.randrange(32768)), f"1e{rng.randrange(9)}",
                               "-0", "24.0001", "0.0009"])
        return rng.choice(["abc", "nan", "inf", "-inf", "1.2.3", ".", "+", "12abc", "--5", "~!@#", "3,5", ""])

    # ---- the actions -----------------------------------------------------------------------

    def arrows(self):
        direction = self.rng.choice(["down", "up"])
        n = 1 + self.rng.randrange(6)
        moved = self.press_arrows("Sun Speed", direction, n)
        self.log(f'"Sun Speed" {direction} arrow x{n}: {moved}')
        self.panel.park()

    def type(self):
        """A number typed into "Sun Speed" is taken, clamped to its limits; junk is refused and
        the field keeps its value; nothing typed leaves the value as it was."""
        text = self.random_text()
        finish = self.rng.choice(["Return", "Return", "Return", "Tab"])
        before = self.panel.shown("Sun Speed")
        expected = typed_value(text, before, self.panel.limits("Sun Speed"))
        self.log(f"\"Sun Speed\" typed '{text}' + {finish}, then Escape: {before} to {expected}")
        # Refused text keeps its field open (marked) and a Tab opens the next one: Escape closes
        # either, and does nothing to a closed field.
        self.panel.type_into("Sun Speed", text, finish, "Escape")
        self.panel.park()
        self.expect_shown("Sun Speed", expected, f"'{text}' typed and {finish}")

    def drag_value(self):
        """A drag along the "Sun Speed" field, at least 12 pixels one way: the value follows it."""
        dx = self.rng.choice([-10, -8, -6, -4, 4, 6, 8, 10])
        steps = 3 + self.rng.randrange(4)
        before = self.panel.shown("Sun Speed")
        self.drag(*self.panel.point("Sun Speed"), dx, 0, steps)
        self.panel.park()
        self.expect_moved("Sun Speed", before, "up" if dx > 0 else "down", f"a drag of {dx * steps} pixels")
        self.log(f'"Sun Speed" value dragged {dx * steps} pixels: {before} to {self.panel.shown("Sun Speed")}')

    def wireframe(self):
        self.log('"Toggle Wireframe"')
        before = self.panel.shown("Toggle Wireframe")
        self.panel.click("Toggle Wireframe")
        self.expect_changed("Toggle Wireframe", before, "a click")

    def rollout(self):
        """A rollout opened, sometimes one inside it too, a few presses on an arrow of one of its
        spinners, and all closed again in reverse order."""
        path = self.rng.choice(ROLLOUT_PATHS)
        parts = path.split(">")
        for label in parts:
            self.panel.toggle_rollout(label)
        label = parts[-1]
        spinners = [f"{label}>{line.label}" for line in self.panel.lines()
                    if line.kind == "spinner" and line.parent == label]
        n = self.rng.randrange(4)
        if n > 0 and spinners and label != "Environment":
            name = self.rng.choice(spinners)
            direction = self.rng.choice(["up", "down"])
            moved = self.press_arrows(name, direction, n)
            self.log(f'rollout {path} opened; "{name}" {direction} arrow x{n}: {moved}; closed')
            self.panel.park()
        else:
            self.log(f"rollout {path} opened and closed")
        for label in reversed(parts):
            self.panel.toggle_rollout(label)

    def view_controls(self):
        """"View Controls" and one view's control opened, a few actions on its controls, each
        checked, and both closed again. The Front and Side view controls have only the pad and
        "Zoom"; the Perspective one has "Rotate" (twice as likely), "Reset" and a click on the
        ball too."""
        rng = self.rng
        view = rng.choice(["Perspective", "Perspective", "Front", "Side"])
        self.panel.toggle_rollout("View Controls")
        self.panel.toggle_rollout(f"{view} View Control")
        zoom, pan = f"{view} View Control>Zoom", f"{view} View Control>Pan and Crane"
        ball = "Perspective View Control>Rotate"
        done = []
        for _ in range(1 + rng.randrange(4)):
            choices = ["ball", "ball", "pad", "zoom", "reset"] if view == "Perspective" else ["pad", "zoom"]
            what = rng.choice(choices)
            if what == "ball":
                steps = 2 + rng.randrange(5)
                fling = rng.randrange(2) == 1
                dx, dy = rng.randrange(9) - 4, rng.randrange(9) - 4
                if dx == 0 and dy == 0:
                    dx = 3
                before = self.panel.shown(ball)
                x, y = self.panel.point(ball)
                self.drag(x + rng.randrange(31) - 15, y + rng.randrange(31) - 15, dx, dy, steps, fling)
                self.expect_changed(ball, before, "a drag on it")
                done.append(f"Rotate {'fling' if fling else 'dragged'}")
            elif what == "pad":
                steps = 1 + rng.randrange(6)
                dx, dy = rng.randrange(11) - 5, rng.randrange(11) - 5
                if dx == 0 and dy == 0:
                    dy = -2
                before = self.panel.shown(pan)
                self.drag(*self.panel.point(pan), dx, dy, steps)
                self.expect_changed(pan, before, f"a drag of ({dx * steps}, {dy * steps}) on its pad")
                done.append("pad dragged")
            elif what == "zoom":
                n = 1 + rng.randrange(4)
                direction = rng.choice(["up", "down"])
                done.append(f"Zoom {direction} x{n}: {self.press_arrows(zoom, direction, n)}")
            elif rng.randrange(2) == 0:
                self.panel.press("Reset")
                self.expect_shown(ball, UNROTATED, "Reset")
                self.expect_shown(zoom, "0.000", "Reset")
                self.expect_shown(pan, "0.000 0.000", "Reset")
                if self.panel.state(ball) != "0":
                    raise Failure('"Rotate" still spins after Reset')
                done.append("Reset")
            else:
                self.panel.press(ball)
                self.until(lambda: self.panel.state(ball) == "0", lambda: '"Rotate" still spins after a click on it')
                before = self.panel.shown(ball)
                self.panel.wait_frames(5, "after a click on \"Rotate\"")
                if self.panel.shown(ball) != before:
                    raise Failure(f'"Rotate" still turns after a click on it: {before} became {self.panel.shown(ball)}')
                done.append("Rotate clicked (stops a spin)")
        self.panel.park()
        self.log(f"{view} View Control: {', '.join(done)}")
        self.panel.toggle_rollout(f"{view} View Control")
        self.panel.toggle_rollout("View Controls")

    def panel_values(self):
        """What the panel shows but for "Time" (which the sun moves) and a field's note (which
        goes by itself three seconds after a typed value was clamped)."""
        return [f"{line.label}={line.shown}" for line in self.panel.lines()
                if line.label != "Time" and not (line.kind == "note" and line.parent)]

    def view_click(self):
        """A click in a view window changes nothing on the panel."""
        view = self.rng.choice(["Front", "Side", "Perspective"])
        place = geometry(self.views[view])
        button = self.rng.choice([1, 1, 2, 3])
        self.log(f'button {button} clicked in "{view}"')
        # The panel shows the pointer's shape a frame after it left: read it settled.
        self.panel.wait_frames(3, f'before a click in "{view}"')
        before = self.panel_values()
        user_input.press(place.x + self.rng.randrange(place.width), place.y + self.rng.randrange(place.height), button)
        self.panel.park()
        self.panel.wait_frames(3, f'after a click in "{view}"')
        after = self.panel_values()
        if after != before:
            changed = sorted(set(before) ^ set(after))
            raise Failure(f'a click in "{view}" changed the panel: {" ".join(changed)}')

    # ---- the warm-up's tours ---------------------------------------------------------------

    def day_tour(self):
        """"Time" set to night, dawn, noon, dusk and late evening, each in solid and in outline
        drawing, so that every lighting state the day brings (sun up or down, lamp on or off)
        has been drawn once in both styles before memory is compared. Mesa compiles a program
        for each new combination of GL state the first time it draws it and keeps it; left to
        the moving sun and random input, those first draws fall after the warm-up and read as
        growth. Each hour typed must show, give or take what the moving sun has added since."""
        for _ in ("solid", "outlines"):
            for hour in ("2", "7.5", "12", "19", "22"):
                self.panel.type_into("Time", hour, "Return")
                shown = self.until(lambda: self.time_near(hour),
                                   lambda: f'"Time" shows {self.shows("Time")} after {hour} was typed')
                # The sun moving on means another pass: the views have drawn that hour.
                self.panel.wait_shown("Time", differs_from=shown)
            self.wireframe()
        self.panel.park()

    def time_near(self, hour):
        """What "Time" shows when it is hour or at most an hour past it (the sun moves on; the
        day wraps at 24), else None."""
        shown = self.shows("Time")
        try:
            past = float(shown) - float(hour)
        except (TypeError, ValueError):  # still being typed
            return None
        return shown if (past + 24 if past < 0 else past) <= 1 else None

    def panel_tour(self):
        """Every rollout opened once and closed again. The first time a rollout opens, the
        panel's buffers and the driver's grow to hold what it shows and keep that size (half a
        megabyte and more for some); left to the random actions, first openings after the
        warm-up read as growth."""
        for group, rollouts in ROLLOUT_GROUPS:
            self.panel.toggle_rollout(group)
            for rollout in rollouts:
                self.panel.toggle_rollout(rollout)
                self.panel.toggle_rollout(rollout)
            self.panel.toggle_rollout(group)
