"""Pictures exchanged with another program through the X11 clipboard."""
import io
import subprocess

import numpy as np
import pytest
from numpy.testing import assert_array_equal
from PIL import Image

from metafiles import emf_shapes
from processing import noise
from programs import BIN
from virtual_desktop import wait_for

DRIVER = BIN / "clipboard_picture"
XCLIP = ("xclip", "-selection", "clipboard", "-target")
PICTURE = noise(701, 503, 4)  # large enough to travel in several pieces


def wait_for_format(desktop, name):
    def offered():
        return desktop.run(*XCLIP, "TARGETS", "-out", check=False, stderr=subprocess.DEVNULL).splitlines()

    wait_for(lambda: name in offered(), f"{name} on the clipboard")


def offer(desktop, name, file):
    desktop.start(*XCLIP, name, "-quiet", "-in", file, stderr=subprocess.DEVNULL)
    wait_for_format(desktop, name)


def test_another_program_gets_what_we_copy(desktop, tmp_path):
    Image.fromarray(PICTURE).save(tmp_path / "in.png")
    desktop.start(DRIVER, "copy", tmp_path / "in.png")
    wait_for_format(desktop, "LUMIVEX RAW FORMAT")

    for name, expected in [("image/png", PICTURE), ("image/bmp", PICTURE[..., :3])]:
        assert_array_equal(np.array(Image.open(io.BytesIO(desktop.run(*XCLIP, name, "-out", text=False)))), expected)
    assert desktop.run(*XCLIP, "LUMIVEX RAW FORMAT", "-out", text=False).startswith(b"TIEBITMAPRAW")
    desktop.run(DRIVER, "paste", tmp_path / "out.png")
    assert_array_equal(np.array(Image.open(tmp_path / "out.png")), PICTURE)


@pytest.mark.parametrize("extension, pixels", [("png", PICTURE), ("bmp", PICTURE[..., :3])], ids=["png", "bmp"])
def test_we_paste_what_another_program_copies(desktop, tmp_path, extension, pixels):
    Image.fromarray(pixels).save(tmp_path / f"in.{extension}")
    offer(desktop, f"image/{extension}", tmp_path / f"in.{extension}")
    desktop.run(DRIVER, "paste", tmp_path / "out.png")
    assert_array_equal(np.array(Image.open(tmp_path / "out.png")), pixels)


def test_a_metafile_is_pasted_at_its_own_size_with_transparency(desktop, tmp_path):
    (tmp_path / "in.emf").write_bytes(emf_shapes())
    offer(desktop, "image/emf", tmp_path / "in.emf")
    desktop.run(DRIVER, "paste", tmp_path / "out.png")
    pasted = Image.open(tmp_path / "out.png")
    assert (pasted.size, pasted.getpixel((50, 40)), pasted.getpixel((2, 2))[3]) == ((384, 288), (255, 0, 0, 255), 0)


def test_half_a_png_is_refused(desktop, tmp_path):
    file = tmp_path / "in.png"
    Image.fromarray(PICTURE).save(file)
    file.write_bytes(file.read_bytes()[:500_000])
    offer(desktop, "image/png", file)
    with pytest.raises(subprocess.CalledProcessError) as refusal:
        desktop.run(DRIVER, "paste", tmp_path / "out.png")
    assert refusal.value.returncode == 1
