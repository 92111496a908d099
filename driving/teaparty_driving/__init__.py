"""teaparty_driving: the project's package that drives the real teaparty programs as a user
would, for the end-to-end tests, the soak, memcheck and the scripts that make the manual's
pictures.

A private X display (display.py), a started program and how it ended (program.py), windows
found by title (windows.py), input through XTEST (user_input.py), pictures read with Pillow
(pictures.py), the "Control" panel's controls found where the panel says it drew them
(panel.py), bounded waits on events (waiting.py), and pytest fixtures built on them
(fixtures.py, a plugin that tests/conftest.py loads). It is not installed: tests/pytest.ini and
scripts/python.sh put driving/ on Python's path. Every helper that cannot do its job
raises Failure, an AssertionError, so a test ends at the first failed step with a message that
says what was expected and what was seen.
"""
from .waiting import Failure, eventually
