"""The image view under a real mouse, at 250 % and scrolled so that canvas pixel (100, 80) is its corner."""
import json
import select
import subprocess

import numpy as np
import pytest

from programs import BIN
from virtual_desktop import PATIENCE, wait_for


class View:
    def __init__(self, desktop, scale):
        self.desktop = desktop
        self.process = desktop.start(BIN / "image_view_window", env={"QT_SCALE_FACTOR": str(scale)},
                                     stdout=subprocess.PIPE, bufsize=0)
        self.window = desktop.wait_for_window("^Image view$")
        desktop.xdotool("windowactivate", "--sync", self.window)

    def state(self):
        assert select.select([self.process.stdout], [], [], PATIENCE)[0], "the view does not answer"
        return json.loads(self.process.stdout.readline())

    def key(self, name):
        self.desktop.xdotool("key", name)
        return self.state()

    def point_at(self, x, y):
        """At a pixel of the canvas."""
        self.desktop.xdotool("mousemove", "--window", self.window, int((x - 100) * 2.5 + 1), int((y - 80) * 2.5 + 1))

    def drag(self, start, *path):
        self.point_at(*start)
        self.desktop.xdotool("mousedown", 1)
        for point in path:
            self.point_at(*point)
        self.desktop.xdotool("mouseup", 1)
        return self.state()

    def picture(self):
        return np.asarray(self.desktop.screenshot(self.window))[:440, :600, :3]

    def wait_until_bare(self):
        """Until nothing but the canvas and the layer in its first place is shown."""
        y, x = np.mgrid[:440, :600]
        x, y = x * 2 // 5 + 100, y * 2 // 5 + 80
        layer = (x >= 160) & (x < 240) & (y >= 120) & (y < 180)
        bare = np.dstack([x - 160 * layer, y - 120 * layer, 255 * layer]).astype(np.uint8)
        wait_for(lambda: np.array_equal(self.picture(), bare), "the bare picture")
        return bare


@pytest.fixture(params=[1, 2], ids=["plain", "scaled desktop"])
def view(desktop, request):
    return View(desktop, request.param)


def test_selections_land_on_their_pixels_and_leave_no_trace(view):
    bare = view.wait_until_bare()
    view.key("s")
    assert view.drag((120, 100), (300, 240), (150, 140))["selection"] == [120, 100, 149, 139]
    assert view.drag((130, 110), (140, 160), (190, 130))["selection"] == [180, 120, 209, 159]
    assert view.drag((210, 160), (250, 200))["selection"] == [180, 120, 250, 200]
    # The ants march on the first row of view pixels that shows the selection's first row, also once the
    # selection is its mask.
    def ants():
        row = view.picture()[100, 220:270]
        return set(np.unique(row)) == {0, 255} and row.tobytes()

    first = wait_for(ants, "marching ants")
    wait_for(lambda: ants() not in (False, first), "the ants to march on")
    assert view.drag((110, 90))["selection"] == []
    view.wait_until_bare()

    view.key("p")
    view.drag((130, 90))
    view.point_at(300, 90)
    wait_for(lambda: (view.picture()[25:27, 400] == ~bare[25:27, 400]).all(axis=1).any(), "the rubber line")
    view.point_at(110, 200)
    assert view.key("s")["selection"] == []
    view.wait_until_bare()


def test_each_gesture_on_a_layer_is_one_undo_step(view):
    view.wait_until_bare()
    view.key("m")
    moved = view.drag((180, 130), (190, 150), (201, 143))
    assert (moved["layer"], moved["undo"]) == ([181, 133, 80, 60], 1)
    resized = view.drag((261, 193), (270, 200), (301, 223))
    assert (resized["layer"], resized["undo"]) == ([181, 133, 120, 90], 2)
    view.key("r")
    rotated = view.drag((120, 250), (200, 250), (240, 250))
    assert (rotated["angle"], rotated["undo"]) == (30, 3)

    assert [view.key("u") for _ in range(3)][:2] == [resized, moved]
    view.key("s")
    view.wait_until_bare()
