"""The "Control" panel, read and driven where the panel itself says it drew each control.

Every teaparty started by these helpers writes, after each panel frame that changes it, a line
per control on screen to its layout file (a channel only tests use; GLUI::layout_text in
glui/glui.h):
    kind|parent label|label|x0 y0 x1 y1|shown text|state|down arrow|up arrow|low high
in panel pixels; state is a rollout's open or a ball's spinning (1 or 0); "-" where a field does
not apply; then "pointer|PARENT>LABEL or -||-|shape|..." for where the pointer is, and lines for
a tooltip or a note while one shows. A control is named by its label, or by "PARENT>LABEL"
where the label alone is ambiguous ("Front View Control>Zoom"). So a click lands on the control
whatever the toolkit's sizes and fonts, and what a control shows is read as the user reads it.
"""
from collections import namedtuple

from . import user_input
from .waiting import Failure, eventually
from .windows import geometry, wait_window

Line = namedtuple("Line", "kind parent label rect shown state down up limits")

# The parts of a control a point can be asked for: its Line fields of that name.
PARTS = ("rect", "down", "up")


def parse_layout(text):
    """The layout's lines as Line tuples; rectangles and limits as tuples of numbers, None for "-"."""
    lines = []
    for raw in text.splitlines():
        fields = raw.split("|")
        if len(fields) != 9:
            raise Failure(f"a panel layout line without its nine fields: {raw!r}")
        kind, parent, label, rect, shown, state, down, up, limits = fields

        def numbers(field, convert=int):
            return None if field in ("-", "") else tuple(convert(v) for v in field.split())
        lines.append(Line(kind, parent, label, numbers(rect), shown, state, numbers(down), numbers(up),
                          numbers(limits, float)))
    return lines


def split_name(name):
    parent, _, label = name.rpartition(">")
    return parent, label


class Panel:
    """The "Control" window of a started Teaparty."""

    def __init__(self, program, limit=20):
        self.program = program
        self.window = wait_window("Control", program, limit)
        program.wait_layout(limit)

    # ---- reading -------------------------------------------------------------------------------

    def text(self):
        try:
            return self.program.layout_file.read_text()
        except FileNotFoundError:
            raise Failure(f"no panel layout at {self.program.layout_file}") from None

    def lines(self):
        return parse_layout(self.text())

    def find(self, name, lines=None):
        """The line of the shown control named name (LABEL or PARENT>LABEL), or None."""
        parent, label = split_name(name)
        found = [line for line in (lines if lines is not None else self.lines())
                 if line.label == label and (not parent or line.parent == parent)]
        if len(found) > 1:
            raise Failure(f'more than one "{name}" on the panel: name its rollout')
        return found[0] if found else None

    def control(self, name):
        line = self.find(name)
        if line is None:
            raise Failure(f'no control "{name}" on the panel')
        return line

    def shown(self, name):
        """What the control shows: "7.320", "1.000 0.000", "1"."""
        return self.control(name).shown

    def state(self, name):
        """A rollout open, a ball spinning: "1" or "0"."""
        return self.control(name).state

    def limits(self, name):
        return self.control(name).limits

    def pointer(self):
        """(what the pointer is over: PARENT>LABEL or "-", its shape), as the panel says."""
        for line in self.lines():
            if line.kind == "pointer":
                return line.parent, line.shown
        return "-", None

    def tooltip(self):
        """The tooltip's text while one shows, else None."""
        for line in self.lines():
            if line.kind == "tooltip":
                return line.shown
        return None

    def note(self):
        """The note along the panel's foot while one shows, else None."""
        for line in self.lines():
            if line.kind == "note" and not line.parent:
                return line.shown
        return None

    def field_note(self, name):
        """The note under spinner name's field (why typed text was refused, which limit kept a
        typed number) while one shows, else None."""
        parent, label = split_name(name)
        for line in self.lines():
            if line.kind == "note" and line.parent:
                owner_parent, owner = split_name(line.parent)
                if owner == label and (not parent or owner_parent == parent):
                    return line.shown
        return None

    def rollouts(self):
        """[(PARENT>LABEL, "1" or "0")] of the rollouts on screen, top to bottom."""
        return [(f"{l.parent}>{l.label}", l.state) for l in self.lines() if l.kind == "rollout"]

    def contents_height(self, lines=None):
        """How tall the panel's contents are, as far as the layout tells: its rows start a window
        padding below the top and end one above the bottom, so the last row's bottom plus the
        first row's top. Only while the panel is not scrolled."""
        rects = [l.rect for l in (lines if lines is not None else self.lines())
                 if l.label or l.kind == "separator"]
        if not rects:
            raise Failure("the panel's layout shows no rows")
        return max(r[3] for r in rects) + min(r[1] for r in rects)

    # ---- waiting -------------------------------------------------------------------------------

    def wait_fitted(self, limit=20):
        """Waits until the window is as tall as the contents the layout shows (the panel sizes
        itself to them over its first frames, and again after a rollout opens or closes);
        returns its geometry."""
        def fitted(panel):
            place = geometry(panel.window)
            return place if place.height == panel.contents_height() else None
        return self.wait(fitted, "the panel's window did not take the height of its contents "
                         f"(it is {geometry(self.window).height}, the contents {self.contents_height()})", limit)

    def wait(self, condition, message, limit=20):
        """Waits until condition(panel) is true (the panel rewrites its layout when what it shows
        changes); returns its value."""
        return eventually(lambda: condition(self), limit, message, program=self.program)

    def wait_shown(self, name, want=None, differs_from=None, limit=20):
        """Waits until the control shows want (or anything but differs_from); returns it."""
        def ok(panel):
            line = panel.find(name)
            if line is None:
                return None
            if want is not None:
                return line.shown if line.shown == want else None
            return line.shown if line.shown != differs_from else None
        what = f'"{want}"' if want is not None else f'something other than "{differs_from}"'
        return self.wait(ok, f'"{name}" did not show {what} (shows "{self._shown_or_none(name)}")', limit)

    def wait_frames(self, count, what, limit=20):
        """Waits until the panel has drawn count more frames than it had now (a panel showing a
        moving value draws on its own): for checks that something did not change, given frames
        enough to show it."""
        start = self.program.frames_shown()
        self.wait(lambda p: p.program.frames_shown() >= start + count,
                  f"the panel drew fewer than {count} frames {what}", limit)

    def wait_settled(self, limit=20):
        """Waits until the panel's window keeps one size while the panel draws two frames (it
        sizes itself to its contents a frame or two after they change, and a frame follows each
        new size); returns the window's geometry. Needs frames: a moving value, or input."""
        seen = {"size": None, "frame": 0, "now": 0}

        def settled(panel):
            frame = seen["now"] = panel.program.frames_shown()
            place = geometry(panel.window)
            if (place.width, place.height) != seen["size"]:
                seen.update(size=(place.width, place.height), frame=frame)
                return None
            return place if frame >= seen["frame"] + 2 else None
        try:
            return self.wait(settled, "the panel's window did not keep one size for two frames", limit)
        except Failure as e:
            width, height = seen["size"] or (0, 0)
            raise Failure(f"{e} (last {width} x {height} from frame {seen['frame']}; frame {seen['now']} "
                          "shown)") from None

    def _shown_or_none(self, name):
        line = self.find(name)
        return line.shown if line else None

    # ---- acting --------------------------------------------------------------------------------

    def point(self, name, part="rect", limit=20):
        """(x, y) on the screen: the centre of the control's part: "rect" (its header, field, pad,
        ball, box or button), "down" or "up" (a spinner's arrows).

        The window takes its size from what the panel lays out a frame or more after the layout
        shows it (at the start, after a rollout opens), so a control outside the window is waited
        for, up to limit seconds."""
        if part not in PARTS:
            raise Failure(f'no part "{part}" of a control')
        outside = []

        def placed(panel):
            box = getattr(panel.control(name), part)
            if box is None:
                raise Failure(f'"{name}" has no {part} on the panel')
            x0, y0, x1, y1 = box
            place = geometry(panel.window)
            cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
            if 0 <= cy < place.height and cx < place.width:
                return place.x + cx, place.y + cy
            outside[:] = [f"{place.width}x{place.height}", f"{x0} {y0} {x1} {y1}"]
            return None
        try:
            return self.wait(placed, f'"{name}" stayed outside the panel\'s window', limit)
        except Failure:
            if not outside or not self.program.running():
                raise
            # A panel taller than the screen scrolls: what lies below its window cannot be clicked.
            raise Failure(f'"{name}" lies outside the panel\'s {outside[0]} window (at {outside[1]}): '
                          "close a rollout first") from None

    def press(self, name, part="rect"):
        """A press and release on the control's part as a user makes it; the pointer stays."""
        user_input.press(*self.point(name, part))

    def park(self):
        """The pointer off every window, and the panel showing it is over none of its rows (so
        no control is drawn highlighted)."""
        user_input.park()
        self.wait(lambda p: p.pointer()[0] == "-", "the panel still shows the pointer over a control")

    def click(self, name, part="rect"):
        """A press on the control's part, then the pointer parked."""
        self.press(name, part)
        self.park()

    def type_into(self, name, text, *keys):
        """Opens spinner name's field for typing with a click (its number selected), types text
        and presses each key (Return, Tab, Escape). Keys go to the window under the pointer, so
        the pointer stays on the field."""
        self.press(name)
        if text:
            user_input.type_text(text)
        if keys:
            user_input.keys(*keys, delay_ms=300)

    def toggle_rollout(self, name):
        was = self.state(name)
        self.click(name)
        self.wait(lambda p: p.state(name) != was, f'clicking "{name}" did not open or close it')

    def open_rollout(self, name):
        if self.state(name) != "1":
            self.toggle_rollout(name)

    def close_rollout(self, name):
        if self.state(name) != "0":
            self.toggle_rollout(name)
