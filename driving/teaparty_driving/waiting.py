"""Bounded waits on conditions. Nothing here judges how long something took: a wait only gives
up, after a generous bound, on a condition that never came."""
import time


class Failure(AssertionError):
    """A step of a test could not be done or did not show what it should."""


def eventually(condition, limit, message, program=None, every=0.1):
    """Calls condition() until it returns something true, and returns that.

    Raises Failure with message after limit seconds, or at once when program (a Program) ends
    meanwhile, with how it ended and its last output. message is a text, or a function that
    makes one when the wait fails (to say what the checks last saw).
    """
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if program is not None and not program.running():
            raise Failure(f"{program.name} ended while waiting: {_text(message)} ({program.end()})"
                          + program.output_tail())
        if time.monotonic() >= deadline:
            raise Failure(f"{_text(message)} (waited {limit:g} s)"
                          + (program.output_tail() if program is not None else ""))
        time.sleep(every)


def _text(message):
    return message() if callable(message) else message
