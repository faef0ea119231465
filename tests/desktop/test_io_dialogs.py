"""Works the print and save-options dialogs with the real mouse and keyboard, and has other tools read the results."""
import numpy as np
import pytest
from PIL import Image

from programs import BIN
from virtual_desktop import wait_for

RED = (200, 30, 30)


class Dialog:
    def __init__(self, desktop, title, *arguments, language="C"):
        self.desktop = desktop
        self._log = desktop.home / "dialog.log"
        with self._log.open("w") as log:
            self._process = desktop.start(BIN / "io_dialog", *arguments, stdout=log,
                                          env={"LANGUAGE": language, "LC_ALL": "C.UTF-8"})
        wait_for(lambda: "ready" in self._lines(), "the dialog")
        self.window = self.wait_for_focus(title)

    def _lines(self):
        return self._log.read_text().splitlines()

    def wait_for_focus(self, title):
        window = self.desktop.wait_for_window(title)
        self.desktop.xdotool("windowactivate", "--sync", window)
        return window

    def click(self, name):
        x, y = next(map(int, line.split()[2:]) for line in self._lines() if line.startswith(f"at {name} "))
        left, top, _, _ = self.desktop.geometry(self.window)
        self.desktop.xdotool("mousemove", left + x, top + y, "click", 1)

    def type(self, name, text):
        self.click(name)
        self.desktop.xdotool("key", "ctrl+a", "type", text)

    def outcome(self):
        assert self._process.wait(60) == 0
        return self._lines()[-1]


@pytest.fixture
def picture(tmp_path):
    Image.new("RGB", (600, 300), RED).save(tmp_path / "red.png", dpi=(300, 300))
    return tmp_path / "red.png"


def test_the_printed_page_has_the_picture_at_its_size_and_place(desktop, picture, tmp_path):
    dialog = Dialog(desktop, "^Print$", "print", picture)
    dialog.type("Edit2", "0.5")
    dialog.type("Edit1", "2")
    dialog.click("SpeedButton1")
    dialog.click("ComboBox1")
    desktop.xdotool("key", "Home", "Return")  # the normal size: 2 x 1 inches
    dialog.click("Button1")
    dialog.wait_for_focus("^Print to PDF File$")
    desktop.xdotool("key", "ctrl+a", "type", f"{tmp_path}/page")
    desktop.xdotool("key", "Return")
    assert dialog.outcome() == "ok"

    pdf = tmp_path / "page.pdf"
    assert str(picture) in desktop.run("pdfinfo", pdf)
    (image,) = [line.split() for line in desktop.run("pdfimages", "-list", pdf).splitlines()[2:]]
    assert (image[3:5], image[8], image[12:14]) == (["600", "300"], "image", ["300", "300"])  # and not "jpeg"
    desktop.run("pdftoppm", "-r", 100, "-singlefile", pdf, tmp_path / "page")
    rows, columns = np.nonzero(np.asarray(Image.open(tmp_path / "page.ppm"))[:, :, 1] < 128)
    assert (columns.min(), rows.min(), columns.max() + 1, rows.max() + 1) == pytest.approx((50, 200, 250, 300), abs=1)


def test_the_dialog_speaks_the_language_of_the_locale(desktop, picture):
    dialog = Dialog(desktop, "^Drucken$", "preview", picture, language="de_DE")
    desktop.xdotool("key", "Escape")
    assert dialog.outcome() == "cancel"


def test_the_typed_jpeg_quality_is_the_one_saved(desktop, picture, tmp_path):
    dialog = Dialog(desktop, "^Parameters Preview$", "options", picture, tmp_path / "out.jpg")
    dialog.type("Edit16", "20")
    desktop.xdotool("key", "Return")
    assert dialog.outcome() == "ok"
    assert desktop.run("identify", "-format", "%Q", tmp_path / "out.jpg") == "20"


def test_a_colour_picked_in_the_palette_becomes_transparent(desktop, picture, tmp_path):
    dialog = Dialog(desktop, "^Parameters Preview$", "full-options", picture, tmp_path / "out.gif")
    dialog.click("CheckBox4")
    dialog.click("Panel3")
    palette = dialog.wait_for_focus("^Palette$")
    left, top, _, _ = desktop.geometry(palette)
    desktop.xdotool("mousemove", left + 8, top + 8, "click", 1)
    wait_for(lambda: not desktop.find_windows("^Palette$"), "the palette to close")
    dialog.click("Button1")
    assert dialog.outcome() == "ok"
    assert Image.open(tmp_path / "out.gif").convert("RGBA").getpixel((9, 9))[3] == 0
