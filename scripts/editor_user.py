"""Somebody at the editor, on a virtual desktop: finds controls by name and works them with real keys and mouse."""
import contextlib
import json
import os
import subprocess
import sys
import time
from pathlib import Path

from virtual_desktop import PATIENCE, wait_for

SCRIPTS = Path(__file__).resolve().parent
PROGRAM = Path(os.environ.get("QUILLOMARK_BUILD", SCRIPTS.parent / "build")).resolve() / "bin/quillomark"

EDITOR = "^Quillomark - "
MOVE_TOOL = "Move/Resize (Hold ALT to retain proportions)"
CHOICE_SIDE = 30  # of a button in a tool's drop-down


def ini(sections):
    return "".join(f"[{section}]\n" + "".join(f"{key}={value}\n" for key, value in values.items())
                   for section, values in sections.items())


class EditorUser:
    """Points on the canvas are its pixels; it must be shown whole, at 100 %."""

    def __init__(self, desktop, canvas=(800, 600), colors=None, font_size=16, general=None, scale=1):
        """`colors` are the canvas's, the foreground and the background, each as (red, green, blue); `general` holds
        further values of the settings' General section; `scale` is the desktop's, by which the program multiplies
        its window pixels."""
        self.desktop, self.canvas, self.xdotool, self.scale = desktop, canvas, desktop.xdotool, scale
        color, foreground, background = (f"integer:{int.from_bytes(rgb, 'little')}"
                                         for rgb in colors or ((255, 255, 255), (0, 0, 0), (166, 202, 240)))
        self._store("settings.dat", {"CaptureSettings": {"CaptureMouseCursor": 0, "ShutterSound": 0},
                                     "General": general or {}})
        key = r"Software\Brelvana\Quillomark\GUI Settings"
        self._store("registry.ini", {
            key + r"\NewScreenshot": {"Width": f"string:{canvas[0]}", "Height": f"string:{canvas[1]}",
                                      "BackgroundColor": color},
            key + r"\Color": {"Foreground": foreground, "Background": background},
            key + r"\Font": {"Size": f"string:{font_size}"},
        })

    def start(self, *arguments, **options):
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_SCALE_FACTOR": str(self.scale)}
        self.process = self.desktop.start(PROGRAM, *arguments, env=env, **options)
        self.window = self.wait_for_focus(EDITOR)
        self._places = {}
        self.place_of("Canvas")
        return self

    def close(self):
        self.xdotool("key", "alt+f", "Up", "Return")

    # Windows

    def wait_for_focus(self, title):
        def focused():
            active = self.desktop.run("xdotool", "getactivewindow", check=False, stderr=subprocess.DEVNULL).strip()
            return active and int(active) in self.desktop.find_windows(title) and int(active)

        return wait_for(focused, f"the focus on {title!r}")

    def answer(self, title, *keys):
        """Presses keys in a dialog, and waits for it to go."""
        dialog = self.wait_for_focus(title)
        self.xdotool("key", *keys)
        wait_for(lambda: dialog not in self.desktop.find_windows(title), f"{title!r} to go")

    def choose_file(self, keys, title, path):
        self.wait_for_focus(EDITOR)
        self.xdotool("key", keys)
        dialog = self.wait_for_focus(title)
        self.xdotool("key", "ctrl+a")
        self.type(path)
        # While the dialog lists the completions of a name, Return only closes that list; the list may still show
        # what an earlier part of the path matched, until the folder it names has been read.
        deadline = time.monotonic() + PATIENCE
        while True:
            with contextlib.suppress(TimeoutError):
                wait_for(lambda: not self.popups(), "the completions to close", timeout=5)
            self.xdotool("key", "Return")
            try:
                return wait_for(lambda: dialog not in self.desktop.find_windows(title), f"{title!r} to go", timeout=5)
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise

    def popups(self):
        """The program's windows that are showing and that the window manager leaves alone: lists, menus, tips."""
        shown = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", self.process.pid, check=False,
                                 stderr=subprocess.DEVNULL).split()
        return [window for window in shown
                if "Override Redirect State: yes" in self.desktop.run("xwininfo", "-id", window, check=False)]

    def save_picture(self, path):
        self.choose_file("ctrl+alt+s", "^Save Picture As$", path)
        wait_for(path.exists, "the picture")

    # Controls

    def controls(self):
        """The places of the controls that are showing, by name, in pixels of the screen."""
        listed = self.desktop.run(sys.executable, SCRIPTS / "list_controls.py", "Quillomark", check=False,
                                  stderr=subprocess.DEVNULL)
        return {name: [round(value * self.scale) for value in place] for name, *place in json.loads(listed or "[]")}

    def place_of(self, name):
        def find():
            self._places = self.controls()
            return self._places.get(name)

        return self._places.get(name) or wait_for(find, f"the control {name!r}")

    def point_at(self, name):
        x, y, width, height = self.place_of(name)
        self.xdotool("mousemove", x + width // 2, y + height // 2)

    def click(self, name):
        self.point_at(name)
        self.xdotool("click", 1)

    def choose_variant(self, tool, index):
        """Holds the tool's button until its drop-down opens, and clicks one of the buttons there."""
        x, y, width, _ = self.place_of(tool)
        self.point_at(tool)
        self._open_drop_down("mousedown", 1)
        left = x + width + index * CHOICE_SIDE
        self.xdotool("mouseup", 1, "mousemove", left + CHOICE_SIDE // 2, y + CHOICE_SIDE // 2, "click", 1)

    def set_pen_width(self, width):
        """From the width that the editor starts with."""
        self.point_at("Pen Width")
        self._open_drop_down("click", 1)
        self.xdotool("key", *["Right"] * (width - 1), "Escape")

    def type(self, text):
        self.xdotool("type", "--delay", 2, "--", text)

    # The canvas

    def on_screen(self, point):
        x, y, width, height = self.place_of("Canvas")
        return x + (width - self.canvas[0]) // 2 + point[0], y + (height - self.canvas[1]) // 2 + point[1]

    def click_at(self, point, times=1, button=1):
        self.xdotool("mousemove", *self.on_screen(point), "click", "--repeat", times, "--delay", 20, button)

    def drag(self, start, end):
        self._drag(self.on_screen(start), self.on_screen(end))

    def draw(self, tool, start, end):
        self.click(tool)
        self.drag(start, end)

    def write(self, text):
        """Into the text or balloon that has just been drawn."""
        self.type(text)
        self.click(MOVE_TOOL)

    def capture(self, x, y, width, height):
        """A rectangle of the screen, which must not be larger than the canvas unless the caller answers for that."""
        self.xdotool("key", "ctrl+F11")
        overlay = self.desktop.wait_for_window("^Capture$")
        self._drag((x, y), (x + width, y + height))
        wait_for(lambda: overlay not in self.desktop.find_windows("^Capture$"), "the end of the capture")

    def _drag(self, start, end):
        middle = [(a + b) // 2 for a, b in zip(start, end)]
        self.xdotool("mousemove", *start, "mousedown", 1, "mousemove", *middle, "mousemove", *end, "mouseup", 1)

    def _open_drop_down(self, *action):
        before = set(self.desktop.find_windows(""))
        self.xdotool(*action)
        wait_for(lambda: set(self.desktop.find_windows("")) - before, "the drop-down")

    def _store(self, name, sections):
        folder = Path(self.desktop.env["XDG_CONFIG_HOME"]) / "Brelvana/Quillomark"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_text(ini(sections))
