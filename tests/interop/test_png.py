"""PNG, read and written, against ImageMagick, Pillow and pngcheck."""
import struct
import zlib

import numpy as np
import pytest
from PIL import Image, PngImagePlugin

from pictures import HEIGHT, WIDTH, assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import run

GRAY, RGB, PALETTE, GRAY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GRAY: 1, RGB: 3, PALETTE: 1, GRAY_ALPHA: 2, RGBA: 4}
DEPTHS = {GRAY: (1, 2, 4, 8, 16), RGB: (8, 16), PALETTE: (1, 2, 4, 8), GRAY_ALPHA: (8, 16), RGBA: (8, 16)}
KINDS = [(kind, depth, keyed) for kind, depths in DEPTHS.items() for depth in depths
         for keyed in ((False, True) if kind in (GRAY, RGB, PALETTE) else (False,))]
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(name, data):
    return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))


def make_png(path, kind, depth, interlaced=False, keyed=False):
    """No encoder can be talked into every kind of PNG, so the file is packed here."""
    random = np.random.default_rng(depth)
    samples = random.integers(1 << min(depth, 8), size=(HEIGHT, WIDTH, CHANNELS[kind])) * (257 if depth == 16 else 1)

    def packed(row):
        return np.packbits(row.reshape(-1, 1) >> np.arange(depth)[::-1] & 1).tobytes()

    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    rows = b"".join(b"\0" + packed(row) for x, y, dx, dy in passes for row in samples[y::dy, x::dx])
    chunks = [chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, kind, 0, 0, interlaced))]
    if kind == PALETTE:
        chunks.append(chunk(b"PLTE", random.bytes(3 << depth)))
    if keyed:
        chunks.append(chunk(b"tRNS", b"\x40\x00" if kind == PALETTE else samples[0, 0].astype(">u2").tobytes()))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + b"".join(chunks) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return path


def header(path):
    """Bit depth, colour type and interlace method of a file that pngcheck accepts."""
    run("pngcheck", path)
    data = path.read_bytes()
    return data[24], data[25], data[28]


@pytest.mark.parametrize("interlaced", [False, True])
@pytest.mark.parametrize("kind, depth, keyed", KINDS)
def test_reads_every_kind(tmp_path, kind, depth, keyed, interlaced):
    source = make_png(tmp_path / "in.png", kind, depth, interlaced, keyed)
    assert_same(ours(source), magick(source))


@pytest.mark.parametrize("kind, depth, pixel_format", [(GRAY, 1, 1), (PALETTE, 8, 2), (GRAY, 8, 3), (GRAY, 16, 4)])
def test_native_formats_survive_a_copy(tmp_path, kind, depth, pixel_format):
    source, target = make_png(tmp_path / "in.png", kind, depth, interlaced=True), tmp_path / "out.png"
    assert convert(source, target, NativePixelFormat=True, get=["PixelFormat"]) == {"PixelFormat": pixel_format}
    assert header(target) == (depth, kind, 1)
    assert_same(magick(target), magick(source))


def test_sixteen_bit_gray_keeps_its_low_bytes(tmp_path):
    words = np.random.default_rng(1).integers(65536, size=(HEIGHT, WIDTH), dtype=np.uint16)
    convert(save(words, tmp_path / "in.png"), tmp_path / "out.png", NativePixelFormat=True)
    assert np.array_equal(np.asarray(Image.open(tmp_path / "out.png")), words)


@pytest.mark.parametrize("interlaced", [False, True])
@pytest.mark.parametrize("pixels, settings, depth, kind", [
    (photo(), dict(PNGFilter=1), 8, RGB),
    (photo(), dict(PNGFilter=2, PNGCompression=9), 8, RGB),
    (with_alpha(photo()), dict(PNGFilter=3), 8, RGBA),
    (poster(256), dict(SamplesPerPixel=1, PNGBackground="123456"), 8, PALETTE),
    (poster(9), dict(SamplesPerPixel=1, BitsPerSample=4), 8, PALETTE),
    (poster(9), dict(SamplesPerPixel=1, BitsPerSample=16), 8, PALETTE),
    (with_alpha(poster(255), 2), dict(SamplesPerPixel=1), 8, PALETTE),
    (gray(), dict(SamplesPerPixel=1), 8, GRAY),
    (gray(), dict(SamplesPerPixel=1, BitsPerSample=16), 16, GRAY),
    (gray(2), dict(SamplesPerPixel=1, BitsPerSample=1, PNGBackground="FFFFFF"), 1, GRAY),
])
def test_writes_every_kind(tmp_path, pixels, settings, depth, kind, interlaced):
    target = tmp_path / "out.png"
    convert(save(pixels, tmp_path / "in.png"), target, PNGInterlaced=interlaced, **settings)
    assert header(target) == (depth, kind, interlaced)
    assert_same(magick(target), pixels)


def test_a_text_without_a_keyword_does_not_stop_a_save(tmp_path):
    source, target = save(photo(), tmp_path / "in.png"), tmp_path / "out.png"
    head, rest = source.read_bytes()[:33], source.read_bytes()[33:]
    texts = [chunk(b"tEXt", key + b"\0text") for key in (b"", b" \1", b"Title")]
    source.write_bytes(head + b"".join(texts) + rest)
    convert(source, target)
    assert Image.open(target).text == {"Title": "text"}


def test_texts_resolution_and_background(tmp_path):
    texts = PngImagePlugin.PngInfo()
    texts.add_text("Title", "Café")
    texts.add_text("Comment", "packed", zip=True)
    source, target = save(photo(), tmp_path / "in.png", pnginfo=texts, dpi=(300, 72)), tmp_path / "out.png"
    found = convert(source, target, get=["DpiX", "DpiY", "PNGTextValues"], PNGBackground="102030")
    assert found == {"DpiX": 300, "DpiY": 72, "PNGTextValues": "Café,packed"}
    assert Image.open(target).text == {"Title": "Café", "Comment": "packed"}
    assert chunk(b"pHYs", struct.pack(">IIB", 11811, 2835, 1)) in target.read_bytes()
    assert chunk(b"bKGD", struct.pack(">HHH", 0x10, 0x20, 0x30)) in target.read_bytes()
    assert convert(target, source, get=["PNGBackground"]) == {"PNGBackground": 102030}
    assert_same(pillow(source), photo())


def test_text_beyond_latin_1_is_written_as_international_text(tmp_path):
    texts = PngImagePlugin.PngInfo()
    texts.add_itxt("Title", "check ✓ 漢字")
    texts.add_text("Comment", "Café")
    source, target = save(photo(), tmp_path / "in.png", pnginfo=texts), tmp_path / "out.png"
    convert(source, target)
    run("pngcheck", "-t", target)  # which fails on letters that a tEXt chunk cannot hold
    listed = run("pngcheck", "-v", target).decode()
    assert "chunk iTXt" in listed and "chunk tEXt" in listed
    assert Image.open(target).text == {"Title": "check ✓ 漢字", "Comment": "Café"}
    assert chunk(b"tEXt", b"Comment\0Caf\xe9") in target.read_bytes()


def palette_png(path, indexes, colors, alpha=None):
    """A palette file of the least depth that holds the colours, packed by Pillow."""
    image = Image.fromarray(indexes.astype(np.uint8), "P")
    image.putpalette(bytes(np.array(colors, np.uint8).flat))
    options = {"bits": 1} if len(colors) <= 2 else {}
    image.save(path, **options, **({} if alpha is None else {"transparency": bytes(alpha)}))
    return path


CHECKED = np.indices((HEIGHT, WIDTH)).sum(axis=0) % 3 == 0
COPIES = {
    # the indexes, the palette, the palette's alpha, and the depth and colour type of the copy
    "two colours": (CHECKED, [(200, 30, 40), (20, 60, 220)], None, (1, PALETTE)),
    "one colour": (CHECKED * 0, [(200, 30, 40), (20, 60, 220)], None, (1, PALETTE)),
    "black and white": (CHECKED, [(0, 0, 0), (255, 255, 255)], None, (1, GRAY)),
    "levels of alpha": (np.indices((HEIGHT, WIDTH)).sum(axis=0) % 4, [(200, 30, 40), (20, 60, 220), (5, 5, 5),
                                                                      (90, 200, 10)], [0, 85, 170, 255], (8, PALETTE)),
}


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("copy", COPIES)
def test_a_copy_keeps_the_colours_and_alpha_of_a_palette(tmp_path, copy, native):
    indexes, colors, alpha, expected = COPIES[copy]
    source, target = palette_png(tmp_path / "in.png", indexes, colors, alpha), tmp_path / "out.png"
    convert(source, target, NativePixelFormat=native)
    assert header(target)[:2] == expected
    assert_same(pillow(target), pillow(source))


@pytest.mark.parametrize("bits", [12, 16])
def test_a_deep_palette_for_more_colours_than_a_palette_holds_gives_colour(tmp_path, bits):
    source, target = save(photo(), tmp_path / "in.png"), tmp_path / "out.png"
    convert(source, target, SamplesPerPixel=1, BitsPerSample=bits)
    assert target.read_bytes()[24:26] == bytes([8, RGB])
    assert_same(magick(target), photo())


# The format allows 2^31 - 1 rows and columns; only the pixels of the whole picture are limited. A flat picture is
# coded as densely as deflate can, in about a byte for each thousand.
@pytest.mark.parametrize("width, height, mode, flat", [
    (1, 1_000_001, "RGB", False), (1_000_001, 1, "RGB", False), (1, 1_000_001, "RGB", True),
    (1, 1_000_001, "1", True), (1_000_001, 1, "L", True), (3, 1_200_000, "P", False),
])
@pytest.mark.parametrize("interlaced", [False, True])
def test_more_than_a_million_rows_or_columns_are_read_and_written(tmp_path, width, height, mode, flat, interlaced):
    noise = np.random.default_rng(3).integers(0, 256, (height, width, 3), np.uint8)
    picture = Image.fromarray(noise // 128 * 255 if flat else noise).convert(mode)
    if flat:
        picture.paste(255 if mode in ("1", "L") else (200, 30, 90), (0, 0, width, height))
    source = tmp_path / "in.png"
    picture.save(source)
    pixels = np.asarray(picture.convert("RGB"))
    assert_same(ours(source), pixels)
    target = tmp_path / "out.png"
    convert(source, target, PNGInterlaced=int(interlaced))
    run("pngcheck", target)
    assert_same(pillow(target), pixels)
