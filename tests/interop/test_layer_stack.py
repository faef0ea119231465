"""The layers stream against a parser of our own, and flattening against ImageMagick."""
import numpy as np
import pytest
from PIL import Image

import layers_format
from programs import BIN, run


def noise(*shape):
    return np.random.default_rng(sum(shape)).integers(0, 256, shape, np.uint8)


def through_the_program(tmp_path, stream, *command):
    (tmp_path / "in.lyr").write_bytes(stream)
    run(BIN / "layers_file", tmp_path / "in.lyr", *command, tmp_path / "out")
    return tmp_path / "out"


UNUSUAL = dict(visible=False, visible_box=False, transparency=77, x=-3, y=9, cropped=True, locked=True, magnify=True,
               magnify_rate=3.5, magnify_shape=1, magnify_source=0, operation=11, width=31, height=17, filter=5,
               use_filter=True, name="Слой".encode(), user_data=b"\0\1\2", is_mask=True, selectable=False,
               dim_outside=True)


@pytest.mark.parametrize("version, picture_format", [(6, -1), (6, -2), (5, -1), (3, -1), (2, -1)])
def test_every_version_is_read_and_written_as_the_current_one(tmp_path, version, picture_format):
    layers = [dict(pixels=noise(7, 5, 3)), dict(UNUSUAL, pixels=noise(3, 9, 4)), dict(pixels=noise(4, 6))]
    saved = through_the_program(tmp_path, layers_format.pack(layers, version), "resave", picture_format)
    stored_format, stored = layers_format.parse(saved.read_bytes())

    assert stored_format == picture_format
    for layer, original in zip(stored, layers, strict=True):
        assert np.array_equal(layer.pop("pixels"), original["pixels"])
    known = {name: UNUSUAL[name] for name, _, since, _ in layers_format.FIELDS if version >= since}
    assert stored == [layers_format.DEFAULTS, layers_format.DEFAULTS | known, layers_format.DEFAULTS]


def test_pictures_asked_for_as_tiff_are_stored_as_png(tmp_path):
    layers = [dict(pixels=noise(7, 5, 3)), dict(pixels=noise(3, 9, 4)), dict(pixels=noise(4, 6), is_mask=True)]
    with_png = through_the_program(tmp_path, layers_format.pack(layers), "resave", 1).read_bytes()
    raw_again = through_the_program(tmp_path, with_png, "resave", -2).read_bytes()
    for stream, expected_format in (with_png, 8), (raw_again, -2):
        picture_format, stored = layers_format.parse(stream)
        assert picture_format == expected_format
        for layer, original in zip(stored, layers, strict=True):
            assert np.array_equal(layer["pixels"], original["pixels"])


def test_flattening_agrees_with_imagemagick(tmp_path):
    canvas, opaque, faint, holed, masked = noise(90, 120, 3), noise(30, 41, 3), noise(40, 40, 3), noise(33, 50, 4), noise(28, 44, 3)
    mask = noise(20, 30)
    layers = [dict(pixels=canvas), dict(pixels=faint, x=20, y=5, transparency=100), dict(pixels=holed, x=40, y=25),
              dict(pixels=masked, x=70, y=55), dict(pixels=mask, x=75, y=58, is_mask=True, visible=False),
              dict(pixels=opaque, x=-10, y=70)]
    ours = np.asarray(Image.open(through_the_program(tmp_path, layers_format.pack(layers), "flatten"))).astype(int)

    command = ["convert", "-size", "130x100", "xc:white"]
    shown = [(canvas, 0, 0), (np.dstack([faint, np.full((40, 40), 100, np.uint8)]), 20, 5), (holed, 40, 25),
             (np.dstack([masked[3:23, 5:35], mask]), 75, 58), (opaque, -10, 70)]
    for number, (pixels, x, y) in enumerate(shown):
        Image.fromarray(pixels).save(tmp_path / f"{number}.png")
        command += [tmp_path / f"{number}.png", "-geometry", f"+{x + 10}+{y}", "-composite"]
    run(*command, "-depth", 8, tmp_path / "theirs.ppm")
    theirs = np.asarray(Image.open(tmp_path / "theirs.ppm"))

    assert np.abs(ours - theirs).max() <= 3  # our weights are 256ths, and blending rounds down
    assert np.array_equal(ours[70:, :41], opaque)
    assert np.array_equal(ours[:70, 10:30], canvas[:70, :20])
