"""Helpers that drive the real teaparty programs end to end, as a user would.

A private X display (display.py), a started program and how it ended (program.py), windows
found by title (windows.py), input through XTEST (user_input.py), pictures read with Pillow
(pictures.py), the "Control" panel's controls found where the panel says it drew them
(panel.py), and bounded waits on events (waiting.py). Every helper that cannot do its job
raises Failure, an AssertionError, so a test ends at the first failed step with a message that
says what was expected and what was seen.
"""
from .waiting import Failure, eventually
