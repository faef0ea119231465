"""The core's encoders, colour conversions and EXIF orientations, judged by outside tools."""
import base64
import itertools
import random
import zlib

import numpy as np
import pytest
from PIL import Image, ImageOps

from programs import BIN, run

PROFILES = "/usr/share/color/icc/ghostscript"
PRESS = f"{PROFILES}/default_cmyk.icc"
RGB, BGR, CMYK, CMYK6, LAB, GRAY, RGB48, RGB48_BIG = range(8)


def mixed_data():
    """Noise, and runs on both sides of every length at which an encoder changes its mind."""
    noise = random.Random(1)
    lengths = [1, 2, 3, 4, 8, 127, 128, 129, 130, 257, 70_000]
    return b"".join(noise.randbytes(n) + bytes([value]) * n for n in lengths for value in (0, 255))


SAMPLES = {"empty": b"", "one": b"\7", "zeros": bytes(7), "ones": b"\xff" * 6, "mixed": mixed_data()}
any_data = pytest.mark.parametrize("data", SAMPLES.values(), ids=SAMPLES.keys())


def core(*words, data, **options):
    return run(BIN / "core-filter", *words, input=bytes(data), **options)


def postscript_decode(filter_name, data):
    program = (f"/in (%stdin) (r) file /{filter_name} filter def /out (%stdout) (w) file def "
               "{in 4096 string readstring exch out exch writestring not {exit} if} loop out flushfile")
    return run("gs", "-q", "-dNODISPLAY", "-dBATCH", "-c", program, input=data)


@any_data
def test_ascii85(data):
    text = core("ascii85", data=data)
    assert postscript_decode("ASCII85Decode", text) == data
    assert text.replace(b"\r\n", b"") == base64.a85encode(data) + b"~>"
    assert all(75 <= len(line) <= 79 for line in text.splitlines()[:-1])


@any_data
def test_run_length(data):
    assert postscript_decode("RunLengthDecode", core("run-length", data=data)) == data


@any_data
def test_base64(data):
    assert core("base64", data=data) == base64.encodebytes(data).replace(b"\n", b"\r\n")


@any_data
def test_deflate_both_ways(data):
    for level, header in enumerate([b"\x78\x01", b"\x78\x01", b"\x78\x9c", b"\x78\xda"]):
        packed = core("deflate", level, data=data)
        assert packed[:2] == header and zlib.decompress(packed) == data
    assert core("inflate", data=zlib.compress(data)) == data
    core("inflate", data=zlib.compress(data)[:-1], status=1)


def grid(levels, channels):
    return np.array(list(itertools.product(levels, repeat=channels)))


def transicc(source, target, values):
    lines = "".join(" ".join(map(str, pixel)) + "\n" for pixel in values)
    output = run("transicc", "-n", "-t0", "-i", source, "-o", target, input=lines.encode())
    return np.array(output.split(), float).reshape(len(values), -1)


def convert(source, target, pixels, *profile):
    output = core("convert", source, target, *profile, data=pixels.tobytes())
    return np.frombuffer(output, np.uint8).reshape(len(pixels), -1).astype(int)


def assert_close(ours, theirs, mean, worst):
    """We sample a profile into a table once, the judge walks it for each pixel: they part at the gamut's edge."""
    error = np.abs(ours - theirs)
    assert error.mean() <= mean and error.max() <= worst, (error.mean(), error.max())


def test_cmyk_goes_through_the_press_profile():
    inks = grid([0, 60, 128, 200, 255], 4)
    expected = transicc(PRESS, "*sRGB", inks * 100 / 255).clip(0, 255)
    assert_close(convert(CMYK, BGR, np.uint8(255 - inks))[:, ::-1], expected, mean=0.6, worst=16)
    padded = np.uint8(np.pad(inks, [(0, 0), (0, 2)], constant_values=99))
    assert_close(convert(CMYK6, BGR, padded)[:, ::-1], expected, mean=0.6, worst=16)
    assert_close(convert(CMYK6, BGR, padded, PRESS)[:, ::-1], expected, mean=0.6, worst=16)

    colours = grid([0, 50, 128, 200, 255], 3)
    expected = transicc("*sRGB", PRESS, colours) * 2.55
    assert_close(255 - convert(BGR, CMYK, np.uint8(colours[:, ::-1])), expected, mean=0.6, worst=8)


def test_lab_formulas():
    """The judge's Lab has a D50 white and ours D65, so its XYZ is taken back to D65 first."""
    colours = grid([0, 20, 90, 160, 255], 3)
    bradford = np.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])
    d50, d65 = np.array([0.9642, 1, 0.8249]), np.array([0.95047, 1, 1.08883])
    adapt = np.linalg.inv(bradford) @ np.diag((bradford @ d65) / (bradford @ d50)) @ bradford
    xyz = transicc("*sRGB", "*XYZ", colours) @ adapt.T
    expected = transicc("*XYZ", "*Lab", xyz / d65 * d50) * [2.55, 1, 1]

    lab = convert(BGR, LAB, np.uint8(colours[:, ::-1]))
    lab[:, 1:] = lab[:, 1:].astype(np.int8)
    assert_close(lab, expected, mean=0.6, worst=1.1)

    inside = np.array([[128, 20, -30], [200, -25, 40], [60, 10, 10], [255, 0, 0], [0, 0, 0]])
    xyz = transicc("*Lab", "*XYZ", inside / [2.55, 1, 1]) / d50 * d65
    expected = transicc("*XYZ", "*sRGB", xyz @ np.linalg.inv(adapt).T)
    assert_close(convert(LAB, BGR, inside.astype(np.uint8))[:, ::-1], expected, mean=0.5, worst=1)


def test_embedded_profiles_in_every_layout():
    colours, wide = grid([40, 100, 180, 220], 3), f"{PROFILES}/a98.icc"
    expected = transicc(wide, "*sRGB", colours).clip(0, 255)
    layouts = {RGB: np.uint8(colours), BGR: np.uint8(colours[:, ::-1]),
               RGB48: (colours * 256 + 128).astype("<u2"), RGB48_BIG: (colours * 256 + 128).astype(">u2")}
    for layout, pixels in layouts.items():
        assert_close(convert(layout, BGR, pixels, wide)[:, ::-1], expected, mean=0.7, worst=12)

    greys, grey_profile = grid([0, 64, 128, 255], 1), f"{PROFILES}/sgray.icc"
    assert_close(convert(GRAY, BGR, np.uint8(greys), grey_profile), transicc(grey_profile, "*sRGB", greys), 0.6, 1)

    lab, lab_profile = np.array([[128, 20, -30], [200, -25, 40]]), f"{PROFILES}/lab.icc"
    expected = transicc(lab_profile, "*sRGB", lab / [2.55, 1, 1])
    assert_close(convert(LAB, BGR, lab.astype(np.uint8), lab_profile)[:, ::-1], expected, mean=1, worst=2)


@pytest.mark.parametrize("orientation", range(10))
def test_exif_orientation(orientation):
    picture = Image.frombytes("L", (5, 3), bytes(range(15)))
    picture.getexif()[0x0112] = orientation
    upright = ImageOps.exif_transpose(picture)
    assert core("orient", orientation, 5, data=range(15)) == bytes([upright.width]) + upright.tobytes()
