"""The driving package's bounded wait (teaparty_driving/waiting.py): it ends at once, saying how,
when the program it watches dies, rather than after its bound. No display needed."""
import pytest

from teaparty_driving.waiting import Failure, eventually


def test_wait_ends_when_the_program_dies(start_program):
    """Not after the bound: at the program's end, with how it ended and its last output."""
    program = start_program(["sh", "-c", "echo its last words; exit 3"], name="dying")
    with pytest.raises(Failure) as failure:
        eventually(lambda: False, 120, "the thing never came", program=program)
    said = str(failure.value)
    assert "dying ended while waiting: the thing never came (dying exited with status 3)" in said, said
    assert "its last words" in said, said
