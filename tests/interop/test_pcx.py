"""PCX and DCX, read and written, against ImageMagick and netpbm."""
import struct

import numpy as np
import pytest

from pictures import assert_same, convert, gray, magick, ours, photo, pillow, poster, save
from programs import run


def layout(path):
    """Bits per plane and planes."""
    data = path.read_bytes()
    return data[3], data[65]


def netpbm_pcx(tmp_path, pixels, *options):
    path = tmp_path / "in.pcx"
    path.write_bytes(run("ppmtopcx", *options, save(pixels, tmp_path / "in.ppm")))
    return path


def make_pcx(path, width, height, bits, planes, data, line=None):
    header = struct.pack("<4B6H48xxBH60x", 10, 5, 1, bits, 0, 0, width - 1, height - 1, 72, 0, planes, line or width)
    path.write_bytes(header + data)
    return path


@pytest.mark.parametrize("pixels, options, expected", [
    (poster(16), [], (1, 4)),
    (poster(16), ["-packed"], (4, 1)),
    (poster(200), [], (8, 1)),
    (photo(), ["-24bit"], (8, 3)),
])
def test_reads_what_netpbm_writes(tmp_path, pixels, options, expected):
    source = netpbm_pcx(tmp_path, pixels, *options)
    assert layout(source) == expected
    assert_same(ours(source), pixels)


def test_one_bit_with_an_empty_colour_map_is_black_and_white(tmp_path):
    source = make_pcx(tmp_path / "in.pcx", 3, 2, 1, 1, bytes([0x80, 0, 0x60, 0]), line=2)
    assert ours(source)[..., 0].tolist() == [[255, 0, 0], [0, 255, 255]]
    found = convert(source, tmp_path / "out.png", get=["PixelFormat", "ColorMapCount", "DpiX"])
    assert found == {"PixelFormat": 1, "ColorMapCount": 2, "DpiX": 300}


@pytest.mark.parametrize("pixels", [poster(2), 255 - gray(2)])
def test_one_bit_takes_the_two_colours_of_its_map(tmp_path, pixels):
    source = netpbm_pcx(tmp_path, pixels)
    assert layout(source) == (1, 1)
    (tmp_path / "judged.ppm").write_bytes(run("pcxtoppm", source))
    assert_same(ours(source), pillow(tmp_path / "judged.ppm"))
    assert_same(ours(source), pixels)


def test_the_palette_of_256_colours_lies_behind_the_rows(tmp_path):
    source = tmp_path / "in.pcx"
    run("convert", save(poster(200), tmp_path / "in.png"), "-type", "Palette", source)
    data = source.read_bytes()
    assert layout(source) == (8, 1) and data[-769] == 12
    source.write_bytes(data[:-769] + bytes(5) + data[-769:])  # bytes between the rows and the palette
    assert_same(ours(source), poster(200))
    assert_same(pillow(source), poster(200))
    source.write_bytes(data[:-1])
    convert(source, tmp_path / "out.png", status=1)
    run("convert", source, tmp_path / "out.png", status=1)


def test_runs_cross_planes_and_rows(tmp_path):
    source = make_pcx(tmp_path / "in.pcx", 2, 2, 8, 3, bytes([1, 0xC0, 9, 0xC8, 200, 2, 0xC2, 3]))
    assert ours(source)[..., :3].tolist() == [[[1, 200, 200], [200, 200, 200]], [[200, 200, 3], [200, 2, 3]]]


@pytest.mark.parametrize("bits, planes, line, size", [(1, 3, 4, 99), (8, 4, 4, 99), (2, 1, 4, 99), (8, 3, 2, 99), (8, 3, 4, 23)])
def test_refuses_other_layouts_short_lines_and_missing_rows(tmp_path, bits, planes, line, size):
    convert(make_pcx(tmp_path / "in.pcx", 4, 2, bits, planes, bytes(size), line), tmp_path / "out.png", status=1)


@pytest.mark.parametrize("compression", [0, 1])
@pytest.mark.parametrize("pixels, bits, samples, expected", [
    (gray(2), 1, 1, (1, 1)),
    (poster(2), 1, 1, (8, 1)),
    (poster(16), 4, 1, (4, 1)),
    (poster(256, width=301), 8, 1, (8, 1)),
    (photo(), 8, 4, (8, 3)),
    (photo(), 5, 3, (8, 3)),
])
def test_others_read_what_we_write(tmp_path, pixels, bits, samples, expected, compression):
    target = tmp_path / "out.pcx"
    convert(save(pixels, tmp_path / "in.png"), target, BitsPerSample=bits, SamplesPerPixel=samples,
            PCXCompression=compression)
    assert layout(target) == expected and target.read_bytes()[2] == compression
    if compression:  # the only coding that netpbm knows
        (tmp_path / "out.ppm").write_bytes(run("pcxtoppm", target))
        assert_same(pillow(tmp_path / "out.ppm"), pixels)
    if expected != (1, 1):  # ImageMagick shows one bit with black and white swapped, also in netpbm's files
        assert_same(magick(target), pixels)
    if compression and expected != (4, 1):  # the only coding and layout that Pillow knows
        assert_same(pillow(target), pixels)
    assert_same(ours(target), pixels)


@pytest.mark.parametrize("version", [5, 3])
@pytest.mark.parametrize("pixels, expected", [
    (poster(2), (8, 1)), (np.full((23, 37, 3), (200, 30, 40), np.uint8), (8, 1)), (gray(2), (1, 1))])
def test_a_carried_bilevel_picture_keeps_its_colours(tmp_path, pixels, expected, version):
    """Pillow and ImageMagick show every picture of one bit in black and white, whatever its colour map says."""
    source, target = netpbm_pcx(tmp_path, pixels), tmp_path / "out.pcx"
    assert layout(source) == (1, 1)
    data = bytearray(source.read_bytes())
    data[1] = version
    source.write_bytes(data)
    convert(source, target)
    assert layout(target) == expected
    assert target.read_bytes()[1] == (5 if expected == (8, 1) else version)  # the first with a palette behind the rows
    if expected != (1, 1):  # where ImageMagick swaps black and white
        assert_same(magick(target), pixels)
    assert_same(pillow(target), pixels)


def test_runs_end_at_63_and_high_bytes_are_escaped(tmp_path):
    pixels = np.array([[[7, 0, 0]] * 100 + [[200, 0, 0]]], np.uint8)
    convert(save(pixels, tmp_path / "in.png"), tmp_path / "out.pcx", SamplesPerPixel=3)
    assert (tmp_path / "out.pcx").read_bytes()[128:135] == bytes([192 + 63, 7, 192 + 37, 7, 193, 200, 0])


def test_dcx_pages_in_both_directions(tmp_path):
    pages = [poster(200), photo(20, 31), poster(90, 9, 40)]
    source, target = tmp_path / "in.dcx", tmp_path / "out.dcx"
    run("convert", *(save(page, tmp_path / f"{i}.png") for i, page in enumerate(pages)), source)
    for index, page in enumerate(pages):
        assert_same(ours(source, index=index), page)

    convert(source, target, index=1)
    assert struct.unpack_from("<3I", target.read_bytes()) == (0x3ADE68B1, 12, 0)
    assert_same(magick(target), pages[1])
