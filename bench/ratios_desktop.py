"""Start-up, idling and the overlay on 1920 x 1080, against a bare Qt Widgets program. Visible means painted."""
import re
import subprocess
import time
from statistics import median
from pathlib import Path

from Xlib import XK, X, display
from Xlib.ext import xtest

from measuring import REPETITIONS, Ratio
from programs import BIN
from quillomark import Quillomark
from virtual_desktop import PATIENCE, VirtualDesktop, wait_for

CENTRE = (960, 540)
POINTER = (300, 200)
RED = (255, 0, 0)
IDLE_SECONDS = 5
STARTS = 9
CAPTURES, WARM_UP_CAPTURES, MEMORY_SAMPLES = 200, 20, 9


class Watcher:
    """Looks at the screen and presses keys without starting a process, so that it can time them."""

    def __init__(self, desktop):
        self.x11 = display.Display(desktop.env["DISPLAY"])

    def colors(self, x, y, height=1):
        data = self.x11.screen().root.get_image(x, y, 1, height, X.ZPixmap, 0xFFFFFF).data
        data = data.encode() if isinstance(data, str) else data
        return {(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)}

    def window_is_painted(self):
        return self.colors(*CENTRE) != {(0, 0, 0)}

    def cover_is_painted(self):
        """The bare program's picture, or the overlay's dotted guide line."""
        return RED in self.colors(POINTER[0], 1060, 16)

    def press(self, *keys):
        codes = [self.x11.keysym_to_keycode(key) for key in keys]
        for event, order in ((X.KeyPress, codes), (X.KeyRelease, reversed(codes))):
            for code in order:
                xtest.fake_input(self.x11, event, code)
        self.x11.flush()

    @staticmethod
    def time(action, is_done):
        start = time.perf_counter()
        action()
        while not is_done():
            if time.perf_counter() - start > PATIENCE:
                raise TimeoutError(is_done.__name__)
            time.sleep(0.001)
        return (time.perf_counter() - start) * 1e3


def status_total(files, field):
    return sum(int(re.search(rf"^{field}:\s*(\d+)", file.read_text(), re.MULTILINE)[1]) for file in files)


def megabytes(process):
    return status_total([Path(f"/proc/{process.pid}/status")], "VmRSS") / 1024


def wake_ups(process):
    return status_total(Path(f"/proc/{process.pid}/task").glob("*/status"), "voluntary_ctxt_switches")


def start(desktop, watcher, program):
    """(time to the painted window, the process)"""
    started = []
    elapsed = watcher.time(lambda: started.append(desktop.start(BIN / program)), watcher.window_is_painted)
    return elapsed, started[-1]


def stop(watcher, process):
    process.kill()
    process.wait()
    wait_for(lambda: not watcher.window_is_painted())


def start_times(desktop, watcher, programs):
    """The best time to the painted window of each program. The programs start in turns, so that a slow spell of the
    machine falls on all of them alike."""
    times = {program: [] for program in programs}
    for _ in range(STARTS):
        for program in programs:
            elapsed, process = start(desktop, watcher, program)
            times[program].append(elapsed)
            stop(watcher, process)
    return {program: min(found) for program, found in times.items()}


def idle(desktop, watcher, program):
    """(megabytes, wake-ups) of a program left alone once it has started"""
    _, process = start(desktop, watcher, program)
    time.sleep(2)
    before = wake_ups(process)
    time.sleep(IDLE_SECONDS)
    found = megabytes(process), wake_ups(process) - before
    stop(watcher, process)
    return found


def time_to_cover(watcher, show, hide):
    times = []
    for _ in range(REPETITIONS):
        times.append(watcher.time(show, watcher.cover_is_painted))
        time.sleep(0.2)
        watcher.time(hide, lambda: not watcher.cover_is_painted())
        time.sleep(0.2)
    return min(times)


def memory_over_captures(app):
    """Megabytes once warmed up, and at the end. Each is the median of the figures after several captures in a row:
    one figure alone may fall just before or after the program gives memory back."""
    found = []
    for _ in range(CAPTURES):
        app.desktop.xdotool("key", "ctrl+F11")
        app.drag_on_overlay((10, 10), (1900, 1000))
        app.answer("^Confirm$")
        app.wait_until_active()
        app.desktop.xdotool("key", "ctrl+n")
        app.answer("^Warning$")
        app.answer("^New")
        app.wait_until_active()
        found.append(megabytes(app.process))
    return median(found[WARM_UP_CAPTURES - MEMORY_SAMPLES:WARM_UP_CAPTURES]), median(found[-MEMORY_SAMPLES:])


def ratios():
    with VirtualDesktop() as desktop:
        watcher = Watcher(desktop)
        desktop.xdotool("mousemove", *POINTER)
        starts = start_times(desktop, watcher, ["bare_window", "quillomark"])
        yield Ratio("Start to visible editor", starts["quillomark"], starts["bare_window"], 2.5)
        bare, ours = idle(desktop, watcher, "bare_window"), idle(desktop, watcher, "quillomark")
        yield Ratio("Idle memory", ours[0], bare[0], 2, "MB")
        yield Ratio(f"Wake-ups in {IDLE_SECONDS} idle seconds, to one a second", ours[1], IDLE_SECONDS, 1, "times")

        cover = desktop.start(BIN / "bare_window", "--picture", stdin=subprocess.PIPE, bufsize=0)
        wait_for(watcher.window_is_painted)
        reference = time_to_cover(watcher, lambda: cover.stdin.write(b"\n"), lambda: cover.stdin.write(b"\n"))
        cover.kill()

        app = Quillomark(desktop).start()
        overlay = time_to_cover(watcher, lambda: watcher.press(XK.XK_Control_L, XK.XK_F11),
                                lambda: watcher.press(XK.XK_Escape))
        yield Ratio("Hot key to visible overlay", overlay, reference, 6)

        warm, last = memory_over_captures(app)
        yield Ratio(f"Memory after {CAPTURES} captures, to that after {WARM_UP_CAPTURES}", last, warm, 1.1, "MB")
