"""Every capture mode, started by its hot key in another program, pixel for pixel."""
import signal
import subprocess
import time

import numpy as np
import pytest
from Xlib import display
from Xlib.ext import shape

from pictures import poster, save
from programs import ROOT
from quillomark import CANVAS_COLOR, EDITOR, OVERLAY, Quillomark
from virtual_desktop import VirtualDesktop, wait_for

PICTURE = poster(200, 321, 203)
GREEN = (0, 255, 0)
CREAM = (255, 251, 240)
WITHOUT_ATSPI = {"NO_AT_BRIDGE": "1"}


class Scene:
    """A GTK program that has the focus, with Num Lock on."""

    def __init__(self, desktop, name, picture=None, env=None):
        arguments = [] if picture is None else [save(picture, desktop.home / "scene.png")]
        self.desktop = desktop
        self.process = desktop.start(ROOT / "tests/support/gtk_scene.py", name, *arguments, env=env,
                                     stdout=subprocess.PIPE, text=True)
        self.x, self.y, self.width, self.height = map(int, self.process.stdout.readline().split())
        self.centre = (self.x + self.width // 2, self.y + self.height // 2)
        self.window = desktop.wait_for_window(f"^{name}$")
        desktop.xdotool("key", "Num_Lock")
        if name == "picture":
            wait_for(lambda: np.array_equal(self.on_screen(), picture), "the picture")

    def wait_until_still(self):
        """Until the widgets have ended their transitions, such as a button's as the pointer comes over it."""
        shots = [self.on_screen()]

        def still():
            time.sleep(0.2)
            shots.append(self.on_screen())
            return len(shots) >= 4 and all(np.array_equal(shots[-1], shot) for shot in shots[-4:-1])

        wait_for(still, "the widgets to settle")

    def on_screen(self):
        return screen(self.desktop)[self.y:self.y + self.height, self.x:self.x + self.width]

    def frame(self):
        """(left, right, top, bottom) of the window manager's decoration."""
        extents = self.desktop.run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS")
        return map(int, extents.split("=")[1].split(","))


def screen(desktop):
    return np.array(desktop.screenshot().convert("RGB"))


def count(pixels, color):
    return (pixels == color).all(axis=2).sum()


@pytest.fixture
def app(desktop):
    return Quillomark(desktop).start()


def test_full_screen(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    desktop.xdotool("key", "ctrl+F12")
    captured = app.captured()
    assert captured.shape == (1080, 1920, 3)
    assert np.array_equal(captured[scene.y:, scene.x:][:scene.height, :scene.width], PICTURE)


def test_client_area(desktop, app):
    Scene(desktop, "picture", PICTURE)
    desktop.xdotool("key", "ctrl+shift+w")
    assert np.array_equal(app.captured(), PICTURE)


def test_without_shared_memory():
    with VirtualDesktop(server_options=["-extension", "MIT-SHM"]) as desktop:
        test_client_area(desktop, Quillomark(desktop).start())


def test_the_shadow_that_a_window_draws_itself_is_left_out(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    desktop.run("xprop", "-id", scene.window, "-f", "_GTK_FRAME_EXTENTS", "32c", "-set", "_GTK_FRAME_EXTENTS", "5,7,9,11")
    desktop.xdotool("key", "ctrl+w")
    assert np.array_equal(app.captured(), PICTURE[9:-11, 5:-7])


def test_undo_takes_back_the_last_capture_alone(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    desktop.xdotool("key", "ctrl+F11")
    app.drag_on_overlay((scene.x, scene.y), (scene.x + 100, scene.y + 50))
    app.answer("^Confirm$")
    app.wait_until_active()
    desktop.xdotool("key", "ctrl+F12")
    app.answer("^Confirm$")
    app.wait_until_active()
    desktop.xdotool("key", "ctrl+z")
    assert np.array_equal(app.composed(), PICTURE[:50, :100])


def test_active_window_has_its_frame_and_its_shape(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    left, right, top, bottom = scene.frame()
    x11 = display.Display(desktop.env["DISPLAY"])
    x11.create_resource_object("window", scene.window).shape_rectangles(shape.SO.Subtract, shape.SK.Bounding, 0, 0, 0,
                                                                        [(20, 30, 50, 40)])
    x11.sync()
    x11.close()
    wait_for(lambda: not scene.on_screen()[30:70, 20:70].any(), "the hole")

    desktop.xdotool("key", "ctrl+w")
    captured = app.captured()
    expected = PICTURE.copy()
    expected[30:70, 20:70] = CANVAS_COLOR
    assert np.array_equal(captured[top:-bottom, left:-right], expected)
    assert top > 10 and count(captured[:top], CANVAS_COLOR) == 0


@pytest.mark.parametrize("dpi, env", [(96, {}), (192, {}), (96, {"QT_SCALE_FACTOR": "2"})])
def test_rectangle_is_in_device_pixels(dpi, env):
    with VirtualDesktop(dpi=dpi) as desktop:
        x11 = display.Display(desktop.env["DISPLAY"])
        x11.screen().root.change_text_property(x11.intern_atom("RESOURCE_MANAGER"), x11.intern_atom("STRING"),
                                               f"Xft.dpi:\t{dpi}\n")
        x11.sync()
        x11.close()
        app = Quillomark(desktop).start(env=env)
        scene = Scene(desktop, "picture", PICTURE)
        desktop.xdotool("key", "ctrl+F11")
        app.drag_on_overlay((scene.x + 10, scene.y + 21), (scene.x + 211, scene.y + 122))
        assert np.array_equal(app.captured(), PICTURE[21:122, 10:211])


def size_read_out(desktop, corner):
    """Width and height of the translucent yellow box beside the first corner of a selection, or None."""
    x, y = corner
    pixels = screen(desktop)[y:y + 150, x:x + 400].astype(int)
    red, green, blue = pixels[..., 0], pixels[..., 1], pixels[..., 2]
    rows, columns = np.nonzero((red >= 120) & (green >= 120) & (abs(red - green) < 16) & (blue <= red - 40))
    return (np.ptp(columns) + 1, np.ptp(rows) + 1) if len(rows) else None


def test_the_size_read_out_is_scaled_like_the_zoom_panel():
    sizes = {}
    for scale in 1, 2:
        with VirtualDesktop() as desktop:
            Quillomark(desktop).start(env={"QT_SCALE_FACTOR": str(scale)})
            desktop.xdotool("key", "ctrl+F11")
            desktop.wait_for_window(OVERLAY)
            desktop.xdotool("mousemove", 600, 300, "mousedown", 1, "mousemove", 900, 450, "mousemove", 1200, 600)
            wait_for(lambda: size_read_out(desktop, (600, 300)), "the size of the selection")
            time.sleep(0.5)  # for the last move to be drawn
            sizes[scale] = size_read_out(desktop, (600, 300))
            desktop.xdotool("mouseup", 1)
    assert all(1.8 <= large / small <= 2.2 for small, large in zip(sizes[1], sizes[2])), sizes


@pytest.mark.parametrize("env", [{}, {"QT_SCALE_FACTOR": "2"}])
def test_two_monitors_of_unlike_height(desktop, env):
    desktop.run("xrandr", "--setmonitor", "left", "800/211x800/211+0+280", "none")
    desktop.run("xrandr", "--setmonitor", "right", "1120/296x1080/285+800+0", "screen")
    app = Quillomark(desktop).start(env=env)
    desktop.xdotool("mousemove", 1800, 1000, "key", "ctrl+F11")
    assert desktop.geometry(desktop.wait_for_window(OVERLAY)) == (0, 0, 1920, 1080)

    # The zoom panel is in a corner of the monitor that the pointer is on, never in the gap above the left one.
    def has_panel(x, y):
        return count(screen(desktop)[y:y + 30, x:x + 30], CREAM) > 0

    wait_for(lambda: has_panel(800, 0), "the panel on the right")
    desktop.xdotool("mousemove", 780, 1060)
    wait_for(lambda: has_panel(0, 280), "the panel on the left")
    app.drag_on_overlay((1000, 700), (600, 400))
    assert app.captured().shape == (300, 400, 3)


def test_escape_cancels_and_the_repeat_key_keeps_the_mode(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    desktop.xdotool("key", "ctrl+F11")
    desktop.wait_for_window(OVERLAY)
    wait_for(lambda: desktop.xdotool("key", "Escape") or not desktop.find_windows(OVERLAY), "the cancel")
    assert app.is_active("^picture$")

    # The mode is still the rectangle, and one dragged into the corner includes the last column and row.
    desktop.xdotool("key", "ctrl+F10")
    app.drag_on_overlay((scene.x, scene.y), (1919, 1079))
    captured = app.captured()
    assert captured.shape == (1080 - scene.y, 1920 - scene.x, 3)
    assert np.array_equal(captured[:scene.height, :scene.width], PICTURE)


def test_holding_a_hot_key_captures_once(desktop, app):
    desktop.xdotool("keydown", "ctrl+F11")
    desktop.wait_for_window(OVERLAY)
    desktop.xdotool("mousemove", 10, 10, "mousedown", 1, "mousemove", 15, 15, "mouseup", 1)
    app.wait_until_gone(OVERLAY)
    desktop.xdotool("sleep", 1.2, "keyup", "ctrl+F11")  # well past the delay of auto-repeat
    assert not desktop.find_windows(OVERLAY)


def test_color_goes_to_the_clipboard_without_the_cursor_in_the_way(desktop):
    app = Quillomark(desktop, {"CaptureSettings": {"CaptureMouseCursor": 1, "ShutterSound": 1}}).start()
    scene = Scene(desktop, "picture", PICTURE)
    desktop.xdotool("mousemove", scene.x + 40, scene.y + 50, "key", "ctrl+F8")
    desktop.wait_for_window(OVERLAY)
    desktop.xdotool("mousemove", scene.x + 41, scene.y + 53)
    wait_for(lambda: count(screen(desktop)[-50:], PICTURE[53, 41]) > 1000, "the panel's sample of the colour")
    desktop.xdotool("click", 1)
    assert wait_for(lambda: app.clipboard("UTF8_STRING")).decode() == bytes(PICTURE[53, 41]).hex().upper()


def test_cursor_is_drawn_where_it_was(desktop):
    app = Quillomark(desktop, {"CaptureSettings": {"CaptureMouseCursor": 1, "ShutterSound": 0}}).start()
    scene = Scene(desktop, "picture", PICTURE)
    desktop.xdotool("mousemove", scene.x + 200, scene.y + 100, "key", "ctrl+shift+w")
    rows, columns = np.nonzero((app.captured() != PICTURE).any(axis=2))
    assert abs(columns.min() - 200) <= 3 and abs(rows.min() - 100) <= 3 and len(rows) < 32 * 32


@pytest.mark.parametrize("env", [{}, {"GDK_SCALE": "2"}])
def test_one_gtk_button(desktop, app, env):
    scene = Scene(desktop, "button", env=env)
    desktop.xdotool("key", "ctrl+F9")
    app.point_at(*scene.centre)
    outline = scene.width * scene.height - (scene.width - 6) * (scene.height - 6)
    wait_for(lambda: count(screen(desktop), GREEN) == count(scene.on_screen(), GREEN) == outline, "the outline")
    scene.wait_until_still()
    inside = scene.on_screen()[3:-3, 3:-3]
    desktop.xdotool("click", 1)

    captured = app.captured()
    assert captured.shape == (scene.height, scene.width, 3)
    assert count(captured, GREEN) == 0
    assert np.array_equal(captured[3:-3, 3:-3], inside)
    scene.process.terminate()
    assert "clicked" not in scene.process.stdout.read()


def test_without_atspi_the_pick_is_the_window_and_a_hot_key_meanwhile_is_ignored(desktop, app):
    scene = Scene(desktop, "picture", PICTURE, WITHOUT_ATSPI)
    desktop.xdotool("key", "ctrl+F9")
    app.point_at(*scene.centre)
    desktop.xdotool("key", "ctrl+F12", "click", 1)
    assert np.array_equal(app.captured(), PICTURE)


def capture_scrolling(desktop, app, scene):
    desktop.xdotool("key", "alt+w")
    app.point_at(*scene.centre)
    desktop.xdotool("click", 1)
    return app.captured()


@pytest.mark.parametrize("env", [{}, WITHOUT_ATSPI], ids=["atspi", "wheel"])
def test_long_page(desktop, app, env):
    page = poster(250, 400, 2500)
    page[700:1400] = 255
    page[1600:2200] = np.tile(page[:25], (24, 1, 1))
    scene = Scene(desktop, "page", page, env)
    captured = capture_scrolling(desktop, app, scene)
    assert np.array_equal(captured[:, :400], page)
    # The wheel knows the scroll bar only by its thumb, so the rim of the trough remains.
    assert captured.shape[1] <= (405 if env else 400)


@pytest.mark.parametrize("env", [{}, WITHOUT_ATSPI], ids=["atspi", "wheel"])
def test_list_has_its_header_once(desktop, app, env):
    column = capture_scrolling(desktop, app, Scene(desktop, "list", env=env))[:, 250]
    is_row = (column[:, 1:] == (0xC8, 0xF0)).all(axis=1)
    header = is_row.argmax()
    assert header > 15
    row_height = (len(column) - header) // 120
    assert np.array_equal(column[header:, 0], np.repeat(np.arange(120), row_height))


def test_a_program_that_hangs_gives_what_is_visible(desktop, app):
    scene = Scene(desktop, "picture", PICTURE)
    scene.process.send_signal(signal.SIGSTOP)
    desktop.xdotool("key", "alt+w")
    app.point_at(*scene.centre)
    desktop.xdotool("click", 1)
    captured = app.captured()
    scene.process.kill()
    assert np.array_equal(captured[3:-3, 3:-3], PICTURE[3:-3, 3:-3])  # it cannot repaint where the outline was


def test_nothing_to_grab_shows_the_editor_and_adds_nothing(desktop, app):
    desktop.xdotool("windowminimize", "--sync", desktop.wait_for_window(EDITOR))
    app.wait_until_gone(EDITOR)
    desktop.xdotool("key", "ctrl+w")
    app.wait_until_active()
    desktop.xdotool("key", "alt+F4")  # a changed document would ask first
    assert app.process.wait(timeout=30) == 0
