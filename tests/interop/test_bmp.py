"""BMP, read and written, against ImageMagick and netpbm."""
import struct

import numpy as np
import pytest
from PIL import Image

from pictures import HEIGHT, WIDTH, assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import run


def make_bmp(path, bits, data, *, compression=0, extra=b"", header_size=40, width=WIDTH, height=HEIGHT):
    """`extra` follows the first 40 bytes of the header. The rows' offset stays 0, so the reader has to find them."""
    info = struct.pack("<IiiHHI20x", header_size, width, height, 1, bits, compression)
    path.write_bytes(b"BM" + bytes(12) + info + extra + data)
    return path


def fields(path):
    """Header size, bit count and compression."""
    data = path.read_bytes()
    assert struct.unpack_from("<I", data, 2)[0] == len(data)
    return (12, data[24], 0) if data[14] == 12 else (data[14], data[28], data[30])


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("pixels, options, version, expected, tolerance", [
    (gray(2), "-monochrome", "BMP3", (40, 1, 0), 0),
    (poster(2), "-type Palette", "BMP3", (40, 1, 0), 0),
    (poster(16), "-type Palette -compress None", "BMP3", (40, 4, 0), 0),
    (poster(16), "-type Palette", "BMP2", (12, 4, 0), 0),
    (poster(200), "-type Palette -compress None", "BMP", (124, 8, 0), 0),
    (poster(200), "-type Palette -compress RLE", "BMP3", (40, 8, 1), 0),
    (photo(), "-define bmp:subtype=RGB565", "BMP", (124, 16, 3), 8),
    (photo(), "-define bmp:subtype=RGB555", "BMP", (124, 16, 3), 8),
    (photo(), "-type TrueColor", "BMP2", (12, 24, 0), 0),
    (photo(), "-type TrueColor", "BMP3", (40, 24, 0), 0),
    (with_alpha(photo()), "", "BMP", (124, 32, 3), 0),
])
def test_reads_what_imagemagick_writes(tmp_path, pixels, options, version, expected, tolerance, native):
    """Alpha that the header's mask names needs no setting."""
    source = tmp_path / "in.bmp"
    run("convert", save(pixels, tmp_path / "in.png"), *options.split(), f"{version}:{source}")
    assert fields(source) == expected
    assert_same(ours(source, NativePixelFormat=native), magick(source), tolerance)


@pytest.mark.parametrize("subtype, levels", [("ARGB4444", 16), ("ARGB1555", 2)])
def test_reads_alpha_of_16_bits(tmp_path, subtype, levels):
    """ImageMagick reads the alpha of these masks without scaling it, so that opaque becomes 240 or 128."""
    pixels, source = with_alpha(photo(), levels), tmp_path / "in.bmp"
    run("convert", save(pixels, tmp_path / "in.png"), "-define", f"bmp:subtype={subtype}", f"BMP:{source}")
    assert fields(source) == (124, 16, 3)
    assert (ours(source)[..., 3] == pixels[..., 3]).all()
    assert_same(ours(source)[..., :3], magick(source)[..., :3], tolerance=8)


def test_reads_rle4_with_a_delta(tmp_path):
    palette = bytes(value for index in range(16) for value in (index, 16 * index, 255 - index, 0))
    commands = bytes([3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0,  # a run, and an absolute run with its pad byte
                      0, 2, 6, 1, 2, 0xFE, 0, 1])
    indexes = np.array([[0, 0, 0, 0, 0, 0, 15, 14], [0] * 8, [1, 2, 1, 3, 4, 5, 6, 7]])
    source = make_bmp(tmp_path / "in.bmp", 4, commands, compression=2, extra=palette, width=8, height=3)
    assert_same(ours(source), np.dstack([255 - indexes, 16 * indexes, indexes]))


def test_reads_masks_top_down_rows_and_the_fourth_byte(tmp_path):
    pixels, source = with_alpha(photo()), tmp_path / "in.bmp"
    masks = struct.pack("<4I", 0xFF000000, 0xFF0000, 0xFF00, 0xFF)
    make_bmp(source, 32, pixels[..., ::-1].tobytes(), compression=3, extra=masks, header_size=56, height=-HEIGHT)
    assert_same(ours(source), pixels)

    # Where no mask names it, the fourth byte is alpha only on request.
    make_bmp(source, 32, pixels[::-1, :, [2, 1, 0, 3]].tobytes())
    assert_same(ours(source, BMPAlphaChannel=True), pixels)
    assert_same(ours(source), photo())

    make_bmp(source, 32, np.dstack([photo()[::-1, :, ::-1], np.zeros((HEIGHT, WIDTH), np.uint8)]).tobytes())
    assert_same(ours(source, BMPAlphaChannel=True), photo())

    make_bmp(source, 16, struct.pack("<2H", 0x7C01, 0x03E0), width=2, height=1)
    assert_same(ours(source), np.array([[[248, 0, 8], [0, 248, 0]]]))


def test_reads_a_white_and_black_palette_as_one_bit(tmp_path):
    source = make_bmp(tmp_path / "in.bmp", 1, b"\x80\0\0\0", extra=b"\xff\xff\xff\0\0\0\0\0", width=2, height=1)
    assert convert(source, tmp_path / "out.png", get=["PixelFormat"]) == {"PixelFormat": 1}
    assert_same(magick(tmp_path / "out.png"), np.array([[[0] * 3, [255] * 3]]))


def test_a_palette_of_one_colour_is_followed_by_black(tmp_path):
    source = make_bmp(tmp_path / "in.bmp", 1, b"\x50\0\0\0", extra=b"\xc8\x64\x32\0", width=4, height=1)
    data = bytearray(source.read_bytes())
    data[46] = 1  # colours used
    source.write_bytes(data)
    assert_same(ours(source), pillow(source), tolerance=1)  # which takes black for (1, 1, 1)
    assert ours(source)[0, 0].tolist() == [50, 100, 200, 255]


@pytest.mark.parametrize("bits, compression", [(2, 0), (1, 1), (8, 2), (24, 4)])
def test_refuses_unknown_codings(tmp_path, bits, compression):
    convert(make_bmp(tmp_path / "in.bmp", bits, bytes(9000), compression=compression), tmp_path / "out.png", status=1)


INDEXED = dict(SamplesPerPixel=1)


@pytest.mark.parametrize("pixels, settings, expected", [
    (gray(2), dict(BitsPerSample=1), (40, 1, 0)),
    (poster(2), dict(BitsPerSample=1), (40, 1, 0)),
    (poster(16), dict(BitsPerSample=4), (40, 4, 0)),
    (gray(6), dict(BitsPerSample=4), (40, 4, 0)),
    (poster(16, 601), dict(BitsPerSample=4, BMPCompression=1), (40, 4, 2)),
    (poster(256), INDEXED, (40, 8, 0)),
    (poster(256, 601), INDEXED | dict(BMPCompression=1), (40, 8, 1)),
    (poster(256), INDEXED | dict(BMPCompression=1, BMPVersion=2), (12, 8, 0)),
    (photo(), dict(), (40, 24, 0)),
])
def test_writes_every_depth(tmp_path, pixels, settings, expected):
    target = tmp_path / "out.bmp"
    convert(save(pixels, tmp_path / "in.png"), target, **settings)
    assert fields(target) == expected
    (tmp_path / "out.ppm").write_bytes(run("bmptopnm", target))
    assert_same(magick(tmp_path / "out.ppm"), pixels)
    assert_same(ours(target), pixels)


def test_writes_the_long_os2_header(tmp_path):
    convert(save(photo(), tmp_path / "in.png"), tmp_path / "out.bmp", BMPVersion=3)
    assert fields(tmp_path / "out.bmp") == (64, 24, 0)
    assert_same(pillow(tmp_path / "out.bmp"), photo())


def palette_with_alpha(path, levels):
    pixels = poster(len(levels))
    Image.fromarray(pixels).convert("P", palette=Image.Palette.ADAPTIVE).save(path, transparency=bytes(levels))
    return path


def imagemagick_bmp(path):
    run("convert", save(with_alpha(photo()), path.with_suffix(".png")), f"BMP:{path}")
    return path


TRANSPARENT = {
    "rgba": (lambda path: save(with_alpha(photo()), path, dpi=(96, 96)), {}),
    "rgba on request": (lambda path: save(with_alpha(photo()), path, dpi=(96, 96)), {"BMPAlphaChannel": True}),
    "their bitmap": (imagemagick_bmp, {}),
    "palette levels": (lambda path: palette_with_alpha(path, [0, 85, 170, 255]), {}),
    "palette of binary alpha": (lambda path: palette_with_alpha(path, [0, 255]), {"BitsPerSample": 1}),
}


@pytest.mark.parametrize("case", TRANSPARENT)
def test_transparency_is_written_under_a_header_that_names_it(tmp_path, case):
    """Whatever the parameters of the load ask for, only 32 bits hold alpha."""
    make, settings = TRANSPARENT[case]
    source, target = make(tmp_path / "in.png"), tmp_path / "out.bmp"
    expected = magick(source)
    assert (expected[..., 3] < 255).any()
    assert convert(source, target, get=["HasAlphaChannel"], **settings) == {"HasAlphaChannel": 1}
    assert fields(target) == (108, 32, 3)
    if "rgba" in case:
        assert struct.unpack_from("<2i", target.read_bytes(), 38) == (3780, 3780)
    assert_same(pillow(target), expected)
    assert_same(magick(target), expected)
    assert_same(ours(target), expected)


def test_the_core_header_refuses_a_size_that_would_wrap(tmp_path):
    convert(save(photo(65536, 1), tmp_path / "in.png"), tmp_path / "out.bmp", BMPVersion=2, status=1)
    assert not (tmp_path / "out.bmp").exists()


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("pixels", [poster(2), np.full((HEIGHT, WIDTH, 3), (200, 30, 40), np.uint8)])
def test_a_copy_keeps_one_or_two_colours(tmp_path, pixels, native):
    source, target = tmp_path / "in.bmp", tmp_path / "out.bmp"
    run("convert", save(pixels, tmp_path / "in.png"), "-type", "Palette", f"BMP3:{source}")
    assert fields(source) == (40, 1, 0)
    convert(source, target, NativePixelFormat=native)
    assert fields(target) == (40, 1, 0)
    (tmp_path / "out.ppm").write_bytes(run("bmptopnm", target))
    assert_same(magick(tmp_path / "out.ppm"), pixels)
