"""Starting once, the tray, hot keys that are taken, and what is kept for the next start."""
import subprocess

import pytest
from Xlib import XK, X, display

from full_disk import fill, small_file_system
from programs import BIN, ROOT
from quillomark import EDITOR, OVERLAY, Quillomark
from virtual_desktop import wait_for

START_IN_TRAY = {"General": {"StartMinimized": 1}}


class Tray:
    def __init__(self, desktop):
        self.desktop = desktop
        self.process = desktop.start("trayer", "--edge", "bottom", "--widthtype", "pixel", "--width", 200,
                                     stderr=subprocess.DEVNULL)
        self.window = desktop.wait_for_window("^panel$")
        x11 = display.Display(desktop.env["DISPLAY"])
        wait_for(lambda: x11.get_selection_owner(x11.intern_atom("_NET_SYSTEM_TRAY_S0")), "the tray")
        x11.close()

    def icon(self):
        """The id of our icon's window once it is in the tray."""
        def find():
            tree = self.desktop.run("xwininfo", "-tree", "-id", self.window).splitlines()
            icons = [int(line.split()[0], 16) for line in tree if "quillomark" in line.lower()]
            return icons and "IsViewable" in self.desktop.run("xwininfo", "-id", icons[0]) and icons[0]
        return wait_for(find, "the tray icon")


def test_second_start_raises_the_first_and_a_start_after_a_kill_works(desktop):
    app = Quillomark(desktop).start()
    desktop.start(ROOT / "tests/support/gtk_scene.py", "button", stdout=subprocess.DEVNULL)
    app.wait_until_active("^button$")
    desktop.run(BIN / "quillomark")
    app.wait_until_active()
    assert len(desktop.find_windows(EDITOR)) == 1

    app.process.kill()
    app.process.wait()
    app.wait_until_gone(EDITOR)
    app.start()
    desktop.run(BIN / "quillomark")
    assert app.process.poll() is None


def test_starts_in_the_tray_and_the_icon_outlives_a_restart_of_it(desktop):
    tray = Tray(desktop)
    app = Quillomark(desktop, START_IN_TRAY).launch()
    tray.icon()
    tray.process.kill()
    app.wait_until_gone("^panel$")
    icon = Tray(desktop).icon()
    assert not desktop.find_windows(EDITOR)

    desktop.xdotool("mousemove", "--window", icon, 5, 5, "click", 1)
    app.wait_until_active()


def test_a_capture_brings_the_editor_out_of_the_tray(desktop):
    tray = Tray(desktop)
    app = Quillomark(desktop, START_IN_TRAY).launch()
    tray.icon()
    desktop.xdotool("key", "ctrl+F12")
    assert app.captured().shape == (1080, 1920, 3)


def test_never_starts_hidden_without_a_tray_and_joins_one_that_comes_later(desktop):
    Quillomark(desktop, START_IN_TRAY).start()
    Tray(desktop).icon()


def test_a_key_that_is_taken_is_reported_and_the_others_work(desktop):
    x11 = display.Display(desktop.env["DISPLAY"])
    x11.screen().root.grab_key(x11.keysym_to_keycode(XK.XK_F12), X.ControlMask, False, X.GrabModeAsync, X.GrabModeAsync)
    x11.sync()
    app = Quillomark(desktop, {"Keyboard": {"CaptureColor": "", "CaptureRectangle": "alt+shift+1"}}).launch()
    app.answer("^Quillomark$")
    app.wait_until_active()
    desktop.xdotool("key", "Caps_Lock", "alt+shift+1")
    desktop.wait_for_window(OVERLAY)
    x11.close()


def test_a_hot_key_follows_its_key_to_another_keycode(desktop):
    app = Quillomark(desktop).start()
    table = [line.split("=") for line in desktop.run("xmodmap", "-pke").splitlines()]
    old = next(int(code.split()[1]) for code, symbols in table if "F11" in symbols.split())
    spare = next(int(code.split()[1]) for code, symbols in table if not symbols.strip())
    desktop.run("xmodmap", "-e", f"keycode {old} =", "-e", f"keycode {spare} = F11")
    wait_for(lambda: desktop.xdotool("key", "ctrl+F11") or desktop.find_windows(OVERLAY), "the moved hot key")


def test_the_dialog_takes_a_new_hot_key_while_the_old_ones_are_off(desktop):
    app = Quillomark(desktop).start()
    desktop.xdotool("key", "alt+o", "Return")
    app.wait_until_active("^Settings$")
    # To the keyboard page and its first edit. Ctrl+F11 reaches the edit, and Shift does not turn "2" into "@".
    desktop.xdotool("key", "Down", "Down", "Tab", "ctrl+F11", "Tab", "ctrl+shift+2", "Tab", "Tab", "Tab", "Tab", "F7")
    app.answer("^Settings$")
    stored = wait_for(lambda: "Keyboard" in (text := (app.folder / "settings.dat").read_text()) and text).splitlines()
    assert {"RepeatLastCapture=Ctrl+F11", "CaptureWindow=Shift+Ctrl+2", "CaptureRectangle=F7"} <= set(stored)

    app.wait_until_active()
    wait_for(lambda: desktop.xdotool("key", "F7") or desktop.find_windows(OVERLAY), "the new hot key")


def test_settings_that_cannot_be_saved_are_told_and_stay_in_the_dialog(desktop):
    app = Quillomark(desktop)
    settings = app.folder / "settings.dat"
    files = {path.name: path.read_bytes() for path in app.folder.iterdir()}
    with small_file_system(app.folder):
        for name, content in files.items():
            (app.folder / name).write_bytes(content)
        fill(app.folder)
        app.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        desktop.xdotool("key", "alt+o", "Return")
        app.wait_until_active("^Settings$")
        desktop.xdotool("key", "Down", "Down", "Tab", "ctrl+F11", "Return")
        app.wait_for_text(f'Cannot write file "{settings}". No space left on device')
        app.answer("^Quillomark$")
        app.wait_until_active("^Settings$")
        assert settings.read_bytes() == files["settings.dat"]

        (app.folder / "filler").unlink()
        app.answer("^Settings$")
        wait_for(lambda: "RepeatLastCapture=Ctrl+F11" in settings.read_text(), "the kept hot key")
        assert sorted(path.name for path in app.folder.iterdir()) == sorted(files)
        app.process.kill()
        app.process.wait()


def test_an_autostart_entry_that_cannot_be_written_is_told_and_the_choice_stays_in_the_dialog(desktop):
    app = Quillomark(desktop)
    blocker = app.folder.parent.parent / "autostart"  # a file where the folder belongs stops root as well
    blocker.write_bytes(b"in the way")
    app.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    desktop.xdotool("key", "alt+o", "Return")
    app.wait_until_active("^Settings$")
    x, y, width, height = app.wait_for_text("Start automatically")
    desktop.xdotool("mousemove", x + 8, y + height // 2, "click", 1, "key", "Return")
    app.wait_for_text(f'Cannot create file "{blocker}/QLMK.desktop". The folder "{blocker}" cannot be made: Not a directory')
    app.answer("^Quillomark$")
    app.wait_until_active("^Settings$")

    blocker.unlink()
    app.answer("^Settings$")
    wait_for(lambda: (blocker / "QLMK.desktop").is_file(), "the kept choice")
    app.process.kill()
    app.process.wait()


def test_the_window_comes_back_where_it_was_and_the_settings_stay_untouched(desktop):
    app = Quillomark(desktop)
    settings = app.folder / "settings.dat"
    settings.write_bytes(b"\xff\x00[broken\n==\n")
    editor = app.start().desktop.wait_for_window(EDITOR)
    desktop.xdotool("windowsize", "--sync", editor, 1200, 700, "windowmove", "--sync", editor, 150, 90)
    place = desktop.geometry(editor)
    desktop.xdotool("key", "alt+F4")
    assert app.process.wait(timeout=30) == 0
    assert settings.read_bytes() == b"\xff\x00[broken\n==\n"
    assert desktop.geometry(app.start().desktop.wait_for_window(EDITOR)) == place


def test_the_window_comes_back_where_it_was_at_another_scale(desktop):
    """The place is kept in pixels of the screen. At scale 2 the window manager may put the window's inside where its
    frame was asked for, so the place is taken within a frame's width."""
    app = Quillomark(desktop)
    place = None
    for scale in 1, 2, 1:
        editor = app.start(env={"QT_SCALE_FACTOR": str(scale)}).desktop.wait_for_window(EDITOR)
        if place is None:
            desktop.xdotool("windowsize", "--sync", editor, 1400, 1000, "windowmove", "--sync", editor, 412, 30)
            place = desktop.geometry(editor)
        x, y, width, height = desktop.geometry(editor)
        assert (width, height) == place[2:], scale
        assert abs(x - place[0]) <= 24 and abs(y - place[1]) <= 24, (scale, x, y)
        desktop.xdotool("key", "alt+F4")
        assert app.process.wait(timeout=30) == 0


@pytest.mark.parametrize("env", [{"DISPLAY": ""}, {"DISPLAY": "", "XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "w"}])
def test_says_that_it_needs_x11(desktop, env):
    process = desktop.start(BIN / "quillomark", env=env, stderr=subprocess.PIPE, text=True)
    assert "needs an X11 session" in process.stderr.read()
    assert process.wait() == 1
