"""The open and save dialogs, driven with real keys and clicks."""
import json
import os
import struct
import subprocess
import threading

import numpy as np
import pytest
from PIL import Image

from pictures import photo, save
from programs import BIN, run
from virtual_desktop import wait_for

RED, LIME, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
ERROR_MARK = (211, 47, 47)


class Dialog:
    """A running file_dialog, and the last state that it printed."""

    def __init__(self, desktop, title, *arguments):
        self.desktop = desktop
        self.state = {"places": {}, "texts": {}}
        self.process = desktop.start(BIN / "file_dialog", *arguments, stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._follow, daemon=True).start()
        self.window = desktop.wait_for_window(title)
        self.wait_for_focus(self.window)

    def _follow(self):
        for line in self.process.stdout:
            self.state = self.state | json.loads(line)

    def wait_for_focus(self, window):
        wait_for(lambda: self.desktop.run("xdotool", "getactivewindow", check=False).strip() == str(window), "the focus")

    def wait_for_other_window(self):
        def other():
            active = self.desktop.run("xdotool", "getactivewindow", check=False).strip()
            return active and int(active) != self.window and int(active)
        return wait_for(other, "a second window")

    def place(self, name):
        return wait_for(lambda: self.state["places"].get(name), name)

    def click(self, name):
        x, y, _, height = self.place(name)
        self.desktop.xdotool("mousemove", x + 10, y + height // 2, "click", 1)

    def type(self, name):
        self.desktop.xdotool("type", name)
        self.wait_for_text("fileNameEdit", name)

    def wait_for_text(self, label, text):
        wait_for(lambda: self.state["texts"].get(label) == text, f"{text!r} in {label}")

    def wait_for_color(self, name, color, pixels=100):
        def shows():
            x, y, width, height = self.place(name)
            shown = np.asarray(self.desktop.screenshot().crop((x, y, x + width, y + height)).convert("RGB"))
            return (shown == color).all(axis=2).sum() >= pixels
        wait_for(shows, f"{color} in {name}")

    def chosen(self):
        wait_for(lambda: "chosen" in self.state, "the dialog's end")
        assert self.process.wait(timeout=30) == 0
        return self.state["chosen"]


@pytest.fixture
def folder(tmp_path):
    frames = [Image.new("RGB", (64, 48), color) for color in (RED, LIME, BLUE)]
    frames[0].save(tmp_path / "moving.gif", save_all=True, append_images=frames[1:], duration=300)
    Image.new("RGB", (320, 200), LIME).save(tmp_path / "a.png", dpi=(96, 96))
    (tmp_path / "corrupt.png").write_bytes((tmp_path / "a.png").read_bytes()[:70])
    return tmp_path


def test_an_animation_shows_its_strip_and_plays(desktop, folder):
    dialog = Dialog(desktop, "Open Image", "open", folder)
    dialog.click("moving.gif")
    dialog.wait_for_text("PicLabel1", "64 x 48 pixel   3 frames")
    assert "(GIF)" in dialog.state["texts"]["InfoLabel1"]
    dialog.wait_for_color("LumivexMView", RED, 10000)
    dialog.wait_for_color("LumivexMView", LIME)

    dialog.click("PlayButton")
    dialog.wait_for_color("LumivexMView", BLUE, 20000)
    desktop.xdotool("key", "Escape")
    assert dialog.chosen() == ""


def test_a_corrupt_file_shows_the_error_picture_and_the_next_one_its_own(desktop, folder):
    dialog = Dialog(desktop, "Open Image", "open", folder)
    dialog.click("corrupt.png")
    dialog.wait_for_color("LumivexView", ERROR_MARK)

    dialog.click("a.png")
    dialog.wait_for_color("LumivexView", LIME, 25000)
    dialog.wait_for_text("PicLabel3", "96 x 96 dpi")
    dialog.click("PreviewButton")
    window = dialog.wait_for_other_window()
    assert desktop.geometry(window)[2:] == (320, 200)
    wait_for(lambda: (np.asarray(desktop.screenshot(window)) == LIME).all(), "the picture without scroll bars")
    desktop.xdotool("key", "Escape")
    dialog.wait_for_focus(dialog.window)

    # On a busy machine two clicks may arrive too far apart to make a double click.
    x, y, _, height = dialog.place("a.png")
    desktop.xdotool("mousemove", x + 10, y + height // 2)
    wait_for(lambda: "chosen" in dialog.state or desktop.xdotool("click", "--repeat", 2, "--delay", 1, 1), "the choice")
    assert dialog.chosen() == str(folder / "a.png")


def dicom_claiming(frame_count):
    """One frame of 16 x 16 grey pixels, with implicit value representations."""
    def element(group, number, value):
        return struct.pack("<HHI", group, number, len(value)) + value

    syntax = b"1.2.840.10008.1.2\0"
    numbers = {0x10: 16, 0x11: 16, 0x100: 8, 0x101: 8}
    return b"".join([bytes(128), b"DICM", struct.pack("<HH2sH", 2, 0x10, b"UI", len(syntax)), syntax,
                     element(0x28, 4, b"MONOCHROME2 "), element(0x28, 8, b"%-10d" % frame_count),
                     *(element(0x28, number, struct.pack("<H", value)) for number, value in numbers.items()),
                     element(0x7FE0, 0x10, bytes(range(256)))])


def test_neither_a_false_frame_count_nor_a_pipe_holds_the_dialog_up(desktop, folder):
    (folder / "boastful.dcm").write_bytes(dicom_claiming(2_000_000_000))
    os.mkfifo(folder / "pipe.png")
    dialog = Dialog(desktop, "Open Image", "open", folder)
    dialog.click("boastful.dcm")
    dialog.wait_for_text("PicLabel2", "256 Colors (8 bit)")

    dialog.click("fileNameEdit")
    desktop.xdotool("key", "ctrl+a")
    dialog.type("pipe.png")
    dialog.wait_for_text("PicLabel2", "")
    desktop.xdotool("key", "ctrl+a")
    dialog.type("a.png")
    dialog.wait_for_text("PicLabel1", "320 x 200 pixel")


def test_a_name_without_its_extension_asks_before_it_overwrites(desktop, folder):
    source = save(photo(), folder / "source.bmp")
    dialog = Dialog(desktop, "Save Picture As", "save", folder, source, "x.png")
    dialog.type("a")
    dialog.wait_for_text("PicLabel1", "320 x 200 pixel")
    for answer in ("alt+n", "alt+y"):
        dialog.wait_for_focus(dialog.window)
        assert Image.open(folder / "a.png").size == (320, 200)
        desktop.xdotool("key", "Return")
        dialog.wait_for_other_window()
        desktop.xdotool("key", answer)
    assert dialog.chosen() == str(folder / "a.png")
    assert np.array_equal(Image.open(folder / "a.png"), photo())


def test_the_quality_set_under_advanced_is_the_one_saved(desktop, folder):
    dialog = Dialog(desktop, "Save Picture As", "save", folder, save(photo(), folder / "source.bmp"), "x.jpg")
    dialog.type("new")
    dialog.click("AdvancedButton")
    dialog.wait_for_other_window()
    dialog.wait_for_text("Edit16", "80")
    dialog.click("Edit16")
    desktop.xdotool("key", "ctrl+a", "2", "0")
    dialog.wait_for_text("Edit16", "20")
    dialog.click("Button1")
    dialog.wait_for_focus(dialog.window)
    dialog.click("fileNameEdit")
    desktop.xdotool("key", "Return")
    assert run("identify", "-format", "%m %Q", dialog.chosen()) == b"JPEG 20"
