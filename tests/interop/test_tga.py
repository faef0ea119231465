"""Targa, read and written, against ImageMagick and netpbm."""
import struct

import numpy as np
import pytest

from pictures import assert_same, convert, gray, magick, ours, photo, poster, save, with_alpha
from programs import run

SIGNATURE = b"TRUEVISION-XFILE.\0"


def kind(path):
    """Image type and depth."""
    data = path.read_bytes()
    return data[2], data[16]


def make_tga(path, image_type, depth, size, data, *, descriptor=0x20, color_map=(0, 0, 0)):
    header = struct.pack("<3BHHB4x2H2B", 0, color_map[1] > 0, image_type, *color_map, *size, depth, descriptor)
    path.write_bytes(header + data)
    return path


@pytest.mark.parametrize("compressed", [False, True])
@pytest.mark.parametrize("pixels, option, expected", [
    (poster(200), "-cmap", (1, 8)), (gray(), "-mono", (3, 8)), (poster(200), "-rgb", (2, 24)),
])
def test_reads_what_netpbm_writes(tmp_path, pixels, option, expected, compressed):
    source = tmp_path / "in.tga"
    plain = save(pixels[..., 0], tmp_path / "in.pgm") if option == "-mono" else save(pixels, tmp_path / "in.ppm")
    source.write_bytes(run("pamtotga", option, *([] if compressed else ["-norle"]), plain))
    assert kind(source) == (expected[0] + 8 * compressed, expected[1])
    assert_same(ours(source), pixels)


@pytest.mark.parametrize("pixels, options, expected, tolerance", [
    (with_alpha(poster(50), 2), "-compress RLE", (10, 32), 0),
    (with_alpha(photo()), "-compress None", (2, 32), 0),
    (photo(), "-depth 5 -compress RLE", (10, 16), 7),
])
def test_reads_what_imagemagick_writes(tmp_path, pixels, options, expected, tolerance):
    source = tmp_path / "in.tga"
    run("convert", save(pixels, tmp_path / "in.png"), "-orient", "TopLeft", *options.split(), source)
    assert kind(source) == expected
    assert_same(ours(source), magick(source), tolerance)


@pytest.mark.parametrize("descriptor, expected", [
    (0x20, [[1, 7], [7, 7]]), (0x00, [[7, 7], [1, 7]]), (0x30, [[7, 1], [7, 7]]),
])
def test_directions_and_a_packet_that_crosses_rows(tmp_path, descriptor, expected):
    source = make_tga(tmp_path / "in.tga", 11, 8, (2, 2), bytes([0, 1, 0x82, 7]), descriptor=descriptor)
    assert ours(source)[..., 0].tolist() == expected


def test_alpha_of_the_colour_map_and_alpha_that_is_all_zero(tmp_path):
    mapped = make_tga(tmp_path / "in.tga", 1, 8, (3, 1), bytes([1, 2, 3, 40, 5, 6, 7, 80, 9, 9, 9, 9, 255, 254, 0]),
                      color_map=(254, 3, 32))
    assert ours(mapped).tolist() == [[[7, 6, 5, 80], [3, 2, 1, 40], [28, 28, 60, 255]]]
    # Saved with the settings of the load, it keeps its alpha.
    mapped = make_tga(tmp_path / "in.tga", 1, 8, (3, 1), bytes([1, 2, 3, 0, 5, 6, 7, 80, 9, 9, 9, 255, 2, 1, 0]),
                      color_map=(0, 3, 32))
    convert(mapped, tmp_path / "again.tga")
    assert_same(magick(tmp_path / "again.tga"), magick(mapped))
    assert ours(make_tga(tmp_path / "in.tga", 2, 32, (1, 1), bytes([1, 2, 3, 0]))).tolist() == [[[3, 2, 1, 255]]]


@pytest.mark.parametrize("pixels, settings, expected", [
    # Other programs know no 1-bit pixels: two colours become a colour map of two entries.
    (gray(2), dict(BitsPerSample=1, SamplesPerPixel=1), (1, 8)),
    (poster(2), dict(BitsPerSample=1, SamplesPerPixel=1), (1, 8)),
    (poster(16), dict(BitsPerSample=4, SamplesPerPixel=1), (1, 8)),
    (poster(200, width=301), dict(BitsPerSample=8, SamplesPerPixel=1), (9, 8)),
    (gray(), dict(BitsPerSample=8, SamplesPerPixel=1, TGAGrayLevel=True), (11, 8)),
    (gray(), dict(BitsPerSample=8, SamplesPerPixel=1, TGAGrayLevel=True, TGACompressed=False), (3, 8)),
    (poster(200, width=301), dict(SamplesPerPixel=3), (10, 24)),
    (photo(), dict(SamplesPerPixel=3, TGACompressed=False), (2, 24)),
    (with_alpha(photo()), {}, (2, 32)),
    # A colour map has no room for alpha.
    (with_alpha(poster(30), 2), dict(BitsPerSample=8, SamplesPerPixel=1), (2, 32)),
    (with_alpha(gray(2), 4), dict(BitsPerSample=1, SamplesPerPixel=1), (2, 32)),
])
def test_others_read_what_we_write(tmp_path, pixels, settings, expected):
    target = tmp_path / "out.tga"
    convert(save(pixels, tmp_path / "in.png"), target, **settings)
    assert kind(target) == expected
    assert_same(magick(target), pixels)
    assert_same(ours(target), pixels)
    assert target.read_bytes()[-27] == (3 if expected[1] == 32 else 0)  # the attributes type


def test_runs_end_at_128(tmp_path):
    convert(save(np.full((1, 200, 3), (1, 2, 3), np.uint8), tmp_path / "in.png"), tmp_path / "out.tga")
    assert (tmp_path / "out.tga").read_bytes()[19:27] == bytes([0x80 + 127, 3, 2, 1, 0x80 + 71, 3, 2, 1])


def test_extension_area(tmp_path):
    fields = dict(TGAImageID="Id", TGAAuthor="Zoë", TGAJobName="j" * 60, TGADate="2001-02-03T04:05:06", TGAXPos=3,
                  TGAYPos=4, TGABackground="A1B2C3", TGAAspectRatio="7.5", TGAGamma="2.2")
    target = tmp_path / "out.tga"
    convert(save(photo(), tmp_path / "in.png"), target, **fields)
    data = target.read_bytes()
    area = data[struct.unpack("<I", data[-26:-22])[0]:-26]
    assert data.endswith(SIGNATURE) and len(area) == 495
    assert struct.unpack("<H4s361x6H41s50x4s4H13x", area) == (
        495, b"Zo\xEB\0", 2, 3, 2001, 4, 5, 6, b"j" * 40 + b"\0", b"\0\xA1\xB2\xC3", 7500, 1000, 22000, 10000)
    assert convert(target, tmp_path / "out.png", get=fields) == fields | {"TGAJobName": "j" * 40}

    target.write_bytes(data[:-26] + bytes(8) + SIGNATURE)
    assert convert(target, tmp_path / "out.png", get=["TGAJobName", "TGABackground", "TGAAspectRatio"]) == {
        "TGAJobName": "", "TGABackground": 0, "TGAAspectRatio": 1}
