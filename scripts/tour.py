#!/usr/bin/python3
"""Quillomark without a display: on a private desktop it captures a window, annotates the picture and saves it.

`tour.py [PICTURE]` prints the path of the picture, which is build/tour.png unless another is given.
"""
import sys
from pathlib import Path

from editor_user import EDITOR, MOVE_TOOL, PROGRAM, SCRIPTS, EditorUser
from virtual_desktop import VirtualDesktop

CANVAS = (1027, 535)  # fills the editor
COLORS = (233, 238, 245), (214, 48, 49), (255, 249, 219)


def capture_and_annotate(desktop):
    desktop.start(sys.executable, SCRIPTS / "sample_window.py")
    sample = desktop.wait_for_window("^Backup$")
    user = EditorUser(desktop, CANVAS, COLORS, font_size=13).start()

    desktop.xdotool("windowactivate", "--sync", sample)
    user.capture(*desktop.geometry(sample))
    user.wait_for_focus(EDITOR)

    user.draw("Select Rectangle", (144, 171), (320, 195))
    user.click("Effects")
    user.xdotool("key", "ctrl+d")
    user.click(MOVE_TOOL)
    user.drag((300, 40), (396, 94))
    user.choose_variant("Effects", 2)

    user.xdotool("key", "ctrl+d")
    user.set_pen_width(3)
    user.draw("Ellipse", (470, 391), (622, 459))
    user.draw("Arrow Object", (800, 350), (634, 414))
    user.draw("Balloon Text Box", (620, 148), (900, 252))
    user.write("\rEvery mark stays editable,\ralso after saving.")
    user.draw("Highlight", (256, 290), (330, 313))
    user.xdotool("key", "ctrl+d")
    return user


def main():
    picture = Path(sys.argv[1] if len(sys.argv) > 1 else PROGRAM.parents[1] / "tour.png").resolve()
    picture.unlink(missing_ok=True)
    with VirtualDesktop() as desktop:
        capture_and_annotate(desktop).save_picture(picture)
    print(picture)


if __name__ == "__main__":
    main()
