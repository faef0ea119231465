"""The PNG class of the forms, judged by ImageMagick and pngcheck."""
import random
import struct
import subprocess
import zlib

import numpy as np
import pytest

from programs import BIN, run

DRIVER = BIN / "form_picture"
GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
SAMPLES = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}
DEPTHS = {GREY: (1, 2, 4, 8, 16), RGB: (8, 16), PALETTE: (1, 2, 4, 8), GREY_ALPHA: (8, 16), RGBA: (8, 16)}
ADAM7 = ((0, 8, 0, 8), (0, 8, 4, 8), (4, 8, 0, 4), (0, 4, 2, 4), (2, 4, 0, 2), (0, 2, 1, 2), (1, 2, 0, 1))


def chunk(name, data=b""):
    return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))


def png(*chunks, size=(2, 1), depth=8, kind=GREY, compression=0, interlace=0):
    header = struct.pack(">IIBBBBB", *size, depth, kind, compression, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunks) + chunk(b"IEND")


def pixels(raw):
    return chunk(b"IDAT", zlib.compress(raw))


def judged(path):
    """RGBA bytes as ImageMagick reads them; of 16-bit samples, the high bytes."""
    return run("convert", path, "-set", "colorspace", "sRGB", "-depth", 16, "-endian", "MSB", "rgba:-")[::2]


def decoded(path):
    run(DRIVER, "decode", path, path.with_suffix(".rgba"))
    return path.with_suffix(".rgba").read_bytes()


@pytest.mark.parametrize("size, interlace", [((19, 11), 0), ((19, 11), 1), ((3, 2), 1)])
@pytest.mark.parametrize("kind, depth", [(kind, depth) for kind in DEPTHS for depth in DEPTHS[kind]])
def test_reads_every_layout(tmp_path, kind, depth, size, interlace):
    """Any bytes are a valid picture under any filter, so noise reaches all five."""
    noise = random.Random(kind * 100 + depth)
    raw = b""
    for first_row, row_step, first_column, column_step in ADAM7 if interlace else [(0, 1, 0, 1)]:
        columns = len(range(first_column, size[0], column_step))
        for _ in range(first_row, size[1] if columns else 0, row_step):
            raw += bytes([noise.randrange(5) if raw else 0]) + noise.randbytes((columns * SAMPLES[kind] * depth + 7) // 8)

    side = []
    if kind == PALETTE:
        side = [chunk(b"PLTE", noise.randbytes(3 << depth)), chunk(b"tRNS", noise.randbytes(1 << depth - 1))]
    elif kind in (GREY, RGB):  # the first pixel is the key
        first = [raw[1] >> 8 - depth] if depth < 8 else np.frombuffer(raw, f">u{depth // 8}", SAMPLES[kind], 1)
        side = [chunk(b"tRNS", np.array(first, ">u2").tobytes())]
    packed = zlib.compress(raw)
    data = [chunk(b"IDAT", packed[start:start + 7]) for start in range(0, len(packed), 7)]
    path = tmp_path / "in.png"
    path.write_bytes(png(*side, chunk(b"IDAT"), *data, size=size, depth=depth, kind=kind, interlace=interlace))
    assert decoded(path) == judged(path)


def greys(count):
    return [(level, level, level, 255) for level in range(count)]


def colours(count):
    return [(index % 256, index // 256, 99, 255) for index in range(count)]


@pytest.mark.parametrize("values, kind, depth, has_trns", [
    ([(0, 0, 0, 255), (255, 255, 255, 255)], GREY, 1, False),
    ([(0, 0, 0, 255), (255, 255, 255, 0)], GREY, 1, True),
    ([(0, 0, 0, 255), (0, 0, 0, 0)], PALETTE, 1, True),
    ([(40, 40, 40, 255), (90, 90, 90, 255)], PALETTE, 1, False),
    (colours(3), PALETTE, 2, False),
    (colours(10), PALETTE, 4, False),
    (colours(197) + [(index, 1, 1, 0) for index in range(3)], PALETTE, 8, True),
    (greys(100), GREY, 8, False),
    (greys(100) + [(200, 200, 200, 0)], GREY, 8, True),
    (greys(256) + [(7, 7, 7, 0)], GREY_ALPHA, 8, False),
    (colours(300) + [(1, 2, 3, 0)], RGB, 8, True),
    (colours(300) + [(5, 0, 99, 0)], RGBA, 8, False),
    (colours(300) + [(1, 2, 3, 128)], RGBA, 8, False),
])
def test_writes_the_smallest_lossless_layout(tmp_path, values, kind, depth, has_trns):
    chosen = values + random.Random(1).choices(values, k=21 * 20 - len(values))
    raw = bytes(level for value in chosen for level in value)
    (tmp_path / "in.rgba").write_bytes(raw)
    path = tmp_path / "out.png"
    run(DRIVER, "encode", 21, tmp_path / "in.rgba", path)
    run("pngcheck", path)
    written = path.read_bytes()
    assert (written[25], written[24], b"tRNS" in written) == (kind, depth, has_trns)
    assert judged(path) == raw


GOOD = pixels(b"\0\1\2")


@pytest.mark.parametrize("data, message", [
    (b"GIF89a" + png(GOOD), "Invalid format"),
    (png(GOOD)[:8] + GOOD, "Invalid format"),
    (png(GOOD, kind=RGB, depth=4), "Invalid color format"),
    (png(GOOD, compression=1), "Unsupported compression scheme"),
    (png(GOOD[:-1] + bytes([GOOD[-1] ^ 1])), "CRC error"),
    (png(chunk(b"PLTE", b"1234"), GOOD), "Invalid palette"),
    (png(chunk(b"PLTE", b"123456"), GOOD, kind=PALETTE), "Invalid palette index"),
    (png(chunk(b"IDAT", b"\x78\x20\0\0\0\1")), "Compression error"),
    (png(chunk(b"IDAT", b"\x78\x9c\xff")), "Compression error: data error"),
    (png(pixels(b"\0\1")), "Extra compressed data found"),
    (png(chunk(b"IDAT", zlib.compress(b"\0\1\2") + b"x")), "Extra compressed data found"),
    (png(chunk(b"WHAT"), GOOD), "Unexpected but critical chunk detected"),
    (png(GOOD, chunk(b"PLTE", b"123")), "Unexpected but critical chunk detected"),
    (png(GOOD)[:-12], "The file is cut short"),
    (png(GOOD, size=(60000, 60000)), "The file is cut short"),
], ids=lambda value: value if isinstance(value, str) else "")
def test_names_what_is_wrong(tmp_path, data, message):
    (tmp_path / "bad.png").write_bytes(data)
    result = subprocess.run([DRIVER, "decode", tmp_path / "bad.png", tmp_path / "out"], capture_output=True, text=True)
    assert (result.returncode, result.stderr.strip()) == (1, message)


def test_tolerates_odd_but_harmless_files(tmp_path):
    packed = zlib.compress(b"\x09\1\2")  # an unknown filter is no filter
    path = tmp_path / "odd.png"
    path.write_bytes(png(chunk(b"idat", packed[:3]), chunk(b"tEXt", b"a\0b"), chunk(b"IDAT", packed[3:])))
    assert decoded(path) == bytes([1, 1, 1, 255, 2, 2, 2, 255])
    path.write_bytes(png(size=(0, 5)))
    assert decoded(path) == b""
