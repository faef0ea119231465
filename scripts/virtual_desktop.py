#!/usr/bin/python3
"""A private X11 desktop: Xvfb, openbox, a session bus and a home folder of its own.

As a command, `virtual_desktop.py COMMAND...` runs one program on it. The tests use the class.
"""
import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PATIENCE = 30  # seconds; only a failure ever waits this long

# What would lead a program back to the user's own session.
INHERITED_SESSION = ("AT_SPI_", "DBUS_", "DESKTOP_", "GDK_", "GTK_", "QT_", "SESSION_MANAGER", "WAYLAND_", "XAUTHORITY",
                     "XDG_")


def wait_for(condition, what="a condition", timeout=PATIENCE):
    """Polls until the condition answers something true, and returns that."""
    deadline = time.monotonic() + timeout
    while not (answer := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up waiting for {what}")
        time.sleep(0.02)
    return answer


class VirtualDesktop:
    """A context manager; everything started through it ends with it."""

    def __init__(self, width=1920, height=1080, dpi=96, depth=24, server_options=()):
        self.width, self.height, self.dpi = width, height, dpi
        self.depth, self.server_options = depth, server_options
        self._cleanup = contextlib.ExitStack()
        self._xlib = None

    def __enter__(self):
        with contextlib.ExitStack() as on_failure:
            on_failure.push(self)
            self._make_home()
            self._start_services()
            on_failure.pop_all()
        return self

    def __exit__(self, *_):
        self._cleanup.close()

    def start(self, *command, env=None, **options):
        """Starts a program in the background; `env` adds to the desktop's environment."""
        process = subprocess.Popen([str(word) for word in command], env=self.env | (env or {}),
                                   start_new_session=True, **options)
        self._cleanup.callback(self._stop, process)
        return process

    def run(self, *command, check=True, text=True, **options):
        """Runs a program to its end and returns its output."""
        return subprocess.run([str(word) for word in command], env=self.env, check=check, text=text,
                              stdout=subprocess.PIPE, timeout=PATIENCE, **options).stdout

    def xdotool(self, *words):
        output = self.run("xdotool", *words).strip()
        if {"click", "mouseup"} & {str(word) for word in words}:
            self.wait_for_buttons_up()
        return output

    def wait_for_buttons_up(self):
        """Until the server has handled every button that was let go. The window manager holds the buttons on a
        window back until it has seen them; keys pressed meanwhile would overtake them."""
        from Xlib import X

        held = X.Button1Mask | X.Button2Mask | X.Button3Mask
        wait_for(lambda: not self._display().screen().root.query_pointer().mask & held, "the buttons to be let go")

    def _display(self):
        if self._xlib is None:
            from Xlib import display

            self._xlib = display.Display(self.env["DISPLAY"])
            self._cleanup.callback(self._xlib.close)
        return self._xlib

    def find_windows(self, title):
        """The ids of the visible windows whose title matches a regular expression."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", title, check=False, stderr=subprocess.DEVNULL)
        return [int(window) for window in found.split()]

    def wait_for_window(self, title):
        return wait_for(lambda: self.find_windows(title), f"the window {title!r}")[0]

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the screen."""
        lines = self.run("xwininfo", "-id", window).splitlines()
        facts = dict(line.strip().split(":", 1) for line in lines if ":" in line)
        return tuple(int(facts[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def screenshot(self, window=None):
        """The screen, or the part of it that a window covers, as a Pillow image."""
        from PIL import ImageGrab

        screen = ImageGrab.grab(xdisplay=self.env["DISPLAY"])
        if window is None:
            return screen
        x, y, width, height = self.geometry(window)
        return screen.crop((x, y, x + width, y + height))

    def _make_home(self):
        folder = tempfile.TemporaryDirectory(prefix="desktop-", ignore_cleanup_errors=True)
        self.home = Path(self._cleanup.enter_context(folder))
        self.env = {name: value for name, value in os.environ.items() if not name.startswith(INHERITED_SESSION)}
        self.env |= {"HOME": str(self.home), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb",
                     "XDG_SESSION_TYPE": "x11", "QUILLOMARK_VIRTUAL_DESKTOP": "1"}
        for name, subfolder in {"XDG_CONFIG_HOME": ".config", "XDG_RUNTIME_DIR": "run", "TMPDIR": "tmp"}.items():
            (self.home / subfolder).mkdir(mode=0o700)
            self.env[name] = str(self.home / subfolder)

    def _start_services(self):
        screen = f"{self.width}x{self.height}x{self.depth}"
        display = self._first_line("Xvfb", "-displayfd", 1, "-screen", 0, screen, "-dpi", self.dpi, "-noreset",
                                   "-nolisten", "tcp", *self.server_options)
        self.env["DISPLAY"] = f":{display}"
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._first_line("dbus-daemon", "--session", "--nofork",
                                                                "--print-address")
        # Openbox runs its start-up command once it is ready to manage windows.
        ready = self.home / "run" / "window-manager"
        self.start("openbox", "--startup", f"touch {ready}", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(ready.exists, "the window manager")

    def _first_line(self, *command):
        process = self.start(*command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = process.stdout.readline().strip()
        if not line:
            raise RuntimeError(f"{command[0]} did not start")
        return line

    @staticmethod
    def _stop(process):
        with process, contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
            with contextlib.suppress(subprocess.TimeoutExpired):
                process.wait(timeout=5)
            os.killpg(process.pid, signal.SIGKILL)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    with VirtualDesktop() as desktop:
        return desktop.start(*sys.argv[1:]).wait()


if __name__ == "__main__":
    sys.exit(main())
