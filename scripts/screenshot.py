#!/usr/bin/python3
"""Takes docs/screenshot.png anew: the editor at the end of the tour, on a private desktop."""
import time

from editor_user import SCRIPTS
from tour import capture_and_annotate
from virtual_desktop import VirtualDesktop, wait_for

SCREENSHOT = SCRIPTS.parent / "docs/screenshot.png"


def settled_screenshot(desktop, window):
    def unchanged():
        first = desktop.screenshot(window)
        time.sleep(0.5)
        return first if first == desktop.screenshot(window) else None

    return wait_for(unchanged, "the editor to finish painting")


def main():
    with VirtualDesktop() as desktop:
        user = capture_and_annotate(desktop)
        user.click_at((780, 170))  # with the balloon selected, every tool bar comes alive
        user.xdotool("mousemove", 0, 0)
        settled_screenshot(desktop, user.window).save(SCREENSHOT, optimize=True)
    print(SCREENSHOT)


if __name__ == "__main__":
    main()
