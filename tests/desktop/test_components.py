"""Drives the component gallery with the real mouse and keyboard."""
import subprocess

import numpy as np
import pytest

from programs import BIN
from virtual_desktop import wait_for

TITLE = "^Component gallery$"


class Gallery:
    def __init__(self, desktop):
        self.desktop = desktop
        self._log = desktop.home / "gallery.log"
        with self._log.open("w") as log:
            desktop.start(BIN / "component_gallery", stdout=log)
        self.wait("ready")
        self.window = desktop.wait_for_window(TITLE)

    def lines(self):
        return self._log.read_text().splitlines()

    def events(self):
        lines = self.lines()
        return lines[lines.index("ready") + 1:]

    def wait(self, start):
        return wait_for(lambda: [line for line in self.lines() if line.startswith(start)], repr(start))[-1]

    def point_at(self, name):
        self.desktop.xdotool("mousemove", *self.wait(f"at {name} ").split()[2:])


@pytest.fixture
def gallery(desktop):
    return Gallery(desktop)


def start_tray(desktop):
    tray = desktop.start("trayer", "--edge", "bottom", "--width", 10, "--align", "right", stderr=subprocess.DEVNULL)
    desktop.wait_for_window("^panel$")
    return tray


def tray_icon(desktop):
    """The middle of the gallery's magenta icon, if it is on the screen."""
    rows, columns = np.nonzero((np.asarray(desktop.screenshot().convert("RGB")) == (255, 0, 255)).all(axis=2))
    return len(rows) > 100 and (int(columns.mean()), int(rows.mean()))


def test_a_hold_opens_the_drop_down_once_and_a_click_does_not(desktop, gallery):
    gallery.point_at("tool0")
    desktop.xdotool("click", 1)
    gallery.wait("click tool0")
    desktop.xdotool("mousedown", 1)
    gallery.wait("drop-down open")
    desktop.xdotool("mousemove_relative", 40, 0, "mouseup", 1, "key", "Escape")
    gallery.wait("drop-down closed")
    gallery.point_at("tool2")
    desktop.xdotool("click", 1)
    gallery.wait("click tool2")
    assert gallery.events() == ["click tool0", "drop-down open", "drop-down closed", "click tool2"]


@pytest.mark.parametrize("control, reaction, title", [("edit", "edit focused", "The editor"),
                                                      ("tool2", "click tool2", "The tool panel"),
                                                      ("opacity", "opacity", "Opacity and shadow")])
def test_f1_opens_the_topic_of_the_control(desktop, gallery, control, reaction, title):
    gallery.point_at(control)
    desktop.xdotool("mousedown", 1, "mousemove_relative", 3, 0, "mouseup", 1)
    gallery.wait(reaction)
    desktop.xdotool("key", "F1")
    desktop.wait_for_window(f"^{title} - Help$")


def test_picking_a_font_reports_it_once(desktop, gallery):
    gallery.point_at("font")
    desktop.xdotool("click", 1)
    gallery.wait("fonts open")
    desktop.xdotool("key", "End", "Return")
    gallery.wait("font ")  # until the list has closed, it takes every key
    desktop.xdotool("key", "F1")
    desktop.wait_for_window("^The font toolbar - Help$")
    assert [event.split()[0] for event in gallery.events()] == ["fonts", "font"]


def test_minimising_hides_the_window_until_the_icon_is_clicked(desktop):
    start_tray(desktop)
    gallery = Gallery(desktop)
    icon = wait_for(lambda: tray_icon(desktop), "the tray icon")
    desktop.xdotool("windowminimize", gallery.window)
    wait_for(lambda: hex(gallery.window) not in desktop.run("xprop", "-root", "_NET_CLIENT_LIST"), "the window to hide")
    desktop.xdotool("mousemove", *icon, "click", 1)
    desktop.wait_for_window(TITLE)

    desktop.xdotool("click", 3)
    gallery.wait("tray menu")
    desktop.xdotool("key", "n")
    gallery.wait("new")


def test_the_icon_returns_with_the_tray_and_shows_balloons(desktop):
    tray = start_tray(desktop)
    gallery = Gallery(desktop)
    wait_for(lambda: tray_icon(desktop), "the tray icon")
    tray.terminate()
    tray.wait()
    wait_for(lambda: not tray_icon(desktop), "the icon to go")
    start_tray(desktop)
    x, y = wait_for(lambda: tray_icon(desktop), "the icon to return")

    desktop.xdotool("mousemove", x, y, "click", "--repeat", 2, "--delay", 1, 1)
    gallery.wait("balloon")
    above = (x - 80, y - 50)
    wait_for(lambda: desktop.screenshot().getpixel(above)[:3] != (0, 0, 0), "the balloon")
    desktop.xdotool("mousemove", *above, "click", 1)
    gallery.wait("balloon click")
