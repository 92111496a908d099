"""The views redraw by themselves: with nobody touching anything, the sky in an empty corner of
the "Front" window changes as the scene time advances from dawn."""
from teaparty_driving.pictures import pixel_of
from teaparty_driving.waiting import eventually
from teaparty_driving.windows import wait_all_windows

CROWN = (160, 150)  # the middle of the tree's crown in "Front", green in the lamp's light
SKY = (4, 4)        # sky that neither the sun's path nor any object reaches


def test_the_sky_changes_without_any_input(start_teaparty):
    program = start_teaparty()
    front = wait_all_windows(program)["Front"]

    # A window not drawn yet is black too, so the black sky counts only once the view shows the
    # scene.
    def crown_shown():
        r, g, b = pixel_of(front, *CROWN)
        return g > r + 50 and g > b
    eventually(crown_shown, 20, f'the Front window shows no crown at {CROWN} '
               f'(it shows {pixel_of(front, *CROWN)})', program=program)

    # At the start time (6 h) the sky is black; light comes at dawn, after 7.2 h.
    first = pixel_of(front, *SKY)
    assert first == (0, 0, 0), f"the night sky at start-up is {first}, expected black"

    def sky_changed():
        colour = pixel_of(front, *SKY)
        return colour if colour != first else None
    now = eventually(sky_changed, 120, f"the Front window's sky stayed {first}", program=program, every=1)
    # Once the sun is up or just below the horizon the sky always has some red.
    assert now[0] > 0, f"the sky after dawn is {now}, expected some red"
