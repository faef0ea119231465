"""The built program on a virtual desktop, driven from outside as a user would."""
import io
import json
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image

from editor_user import ini
from programs import BIN, ROOT
from virtual_desktop import wait_for

EDITOR = "^Quillomark - "
OVERLAY = "^Capture$"
CANVAS_COLOR = (255, 0, 255)


class Quillomark:
    """Its canvas starts tiny and is extended to each capture, so the composed picture is the capture itself."""

    def __init__(self, desktop, settings=None, canvas=(8, 8)):
        self.desktop = desktop
        self.folder = Path(desktop.env["XDG_CONFIG_HOME"]) / "Brelvana/Quillomark"
        self.folder.mkdir(parents=True, exist_ok=True)
        quiet = {"CaptureSettings": {"CaptureMouseCursor": 0, "ShutterSound": 0}}
        (self.folder / "settings.dat").write_text(ini(quiet | (settings or {})))
        new_canvas = {"Width": f"string:{canvas[0]}", "Height": f"string:{canvas[1]}",
                      "BackgroundColor": f"integer:{int.from_bytes(CANVAS_COLOR, 'little')}"}
        key = r"Software\Brelvana\Quillomark\GUI Settings\NewScreenshot"
        (self.folder / "registry.ini").write_text(ini({key: new_canvas}))

    def launch(self, *arguments, env=None):
        self.process = self.desktop.start(BIN / "quillomark", *arguments, env=env)
        return self

    def start(self, *arguments, env=None):
        """Returns once the editor has the focus; by then the hot keys work."""
        self.launch(*arguments, env=env).wait_until_active()
        return self

    def is_active(self, title=EDITOR):
        active = self.desktop.run("xdotool", "getactivewindow", check=False, stderr=subprocess.DEVNULL).strip()
        return active and int(active) in self.desktop.find_windows(title)

    def wait_until_active(self, title=EDITOR):
        wait_for(lambda: self.is_active(title), f"the focus on {title!r}")

    def wait_until_gone(self, title):
        wait_for(lambda: not self.desktop.find_windows(title), f"{title!r} to go")

    def answer(self, title, key="Return"):
        self.wait_until_active(title)
        self.desktop.xdotool("key", key)
        self.wait_until_gone(title)

    def wait_for_text(self, text):
        """Answers the place of the control whose text begins so; the program must run with accessibility on."""
        def find():
            command = sys.executable, ROOT / "scripts/list_controls.py", "Quillomark"
            controls = json.loads(self.desktop.run(*command, check=False, stderr=subprocess.DEVNULL) or "[]")
            return next((place for name, *place in controls if name.startswith(text)), None)

        return wait_for(find, repr(text))

    def drag_on_overlay(self, start, end):
        self.desktop.wait_for_window(OVERLAY)
        self.desktop.xdotool("mousemove", *start, "mousedown", 1, "mousemove", *end, "mouseup", 1)

    def point_at(self, x, y):
        """During a pick, which hides the editor."""
        self.wait_until_gone(EDITOR)
        self.desktop.xdotool("mousemove", x, y)

    def clipboard(self, target):
        return self.desktop.run("xclip", "-o", "-selection", "clipboard", "-t", target, check=False, text=False,
                                stderr=subprocess.DEVNULL)

    def captured(self):
        """Agrees to the larger canvas, and returns the composed picture."""
        self.answer("^Confirm$")
        self.wait_until_active()
        return self.composed()

    def composed(self):
        """The document as an RGB array."""
        self.desktop.xdotool("key", "ctrl+shift+c")
        return np.array(Image.open(io.BytesIO(wait_for(lambda: self.clipboard("image/png"), "the copy"))).convert("RGB"))
