"""The soaked program's resident memory: VmRSS samples on a 10 s grid, and what they say after
the warm-up.

A sample is read between two actions, never in the middle of one: an open rollout alone makes
the panel window taller and the driver's buffers for it a megabyte or more larger, which a timer
sampling at any moment would read as growth or shrinkage. So the sample that falls due waits
for the end of the action under way (at most a few seconds).
"""
import statistics
import time

from teaparty_driving import Failure

GRID_S = 10


class ResidentMemory:
    """Samples (seconds since start, KB) of one process's VmRSS."""

    def __init__(self, pid):
        self.pid = pid
        self.start = time.monotonic()
        self.samples = []
        self.next_due = 0

    def now(self):
        """Seconds since the start of the run."""
        return time.monotonic() - self.start

    def take(self):
        try:
            with open(f"/proc/{self.pid}/status") as status:
                kb = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            raise Failure(f"teaparty was gone at the sample at {self.now():.1f} s") from None
        self.samples.append((int(self.now()), kb))

    def take_if_due(self):
        """Takes the sample that is due, if one is, and schedules the next on the grid."""
        t = self.now()
        if t >= self.next_due:
            self.take()
            self.next_due = (int(t // GRID_S) + 1) * GRID_S

    def schedule_from_now(self):
        self.next_due = (int(self.now() // GRID_S) + 1) * GRID_S

    def after(self, warmup):
        """The samples from warmup seconds on, in MB."""
        return [(t, kb / 1024) for t, kb in self.samples if t >= warmup]

    def report(self, warmup):
        """One line per sample, the warm-up's marked."""
        return "\n".join(f"  {t:5d} s  {kb / 1024:8.1f} MB{'  (warm-up)' if t < warmup else ''}"
                         for t, kb in self.samples)


def growth(samples):
    """(growth, first, last) in MB: the median of the last three samples less the median of the
    first three, so that one sample caught while the allocator hands memory back or takes it
    does not decide it."""
    mb = [m for _, m in samples]
    if len(mb) < 6:
        raise Failure(f"only {len(mb)} samples after the warm-up, too few for a growth")
    first, last = statistics.median(mb[:3]), statistics.median(mb[-3:])
    return last - first, first, last


def slope_mb_per_hour(samples):
    """The slope of the least-squares line through (hours, MB)."""
    hours = [t / 3600 for t, _ in samples]
    if len(set(hours)) < 2:
        return 0.0
    return statistics.linear_regression(hours, [m for _, m in samples]).slope
