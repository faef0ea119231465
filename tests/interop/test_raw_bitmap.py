"""The raw bitmap form, packed and parsed here, and the exact conversions between pixel formats, redone in NumPy."""
import struct

import numpy as np
import pytest
from programs import BIN, run

BW, PALETTE, GRAY, GRAY16, BGR, FLOAT, CMYK, RGB48, LAB, BGRX = range(1, 11)
SAMPLES = {BW: ("u1", 1), PALETTE: ("u1", 1), GRAY: ("u1", 1), GRAY16: ("<u2", 1), BGR: ("u1", 3), FLOAT: ("<f4", 1),
           CMYK: ("u1", 4), RGB48: ("<u2", 3), LAB: ("u1", 3), BGRX: ("u1", 4)}
WIDTH, HEIGHT = 13, 19
FIELDS = struct.Struct("<iiB?idd4i?ii")
DISPLAY = (2.5, 2.5, 1, -2, 3, 4, True, -7)  # an empty range, four offsets, their switch, the contrast
RANDOM = np.random.default_rng(1)
COLORS = RANDOM.integers(0, 256, (256, 3), "u1")
ALPHA = RANDOM.integers(0, 256, (HEIGHT, WIDTH, 1), "u1")


def noise(kind):
    dtype, channels = SAMPLES[kind]
    unit = np.random.default_rng(kind).random((HEIGHT, WIDTH, channels))
    return (unit if kind == FLOAT else unit * (2 if kind == BW else np.iinfo(dtype).max + 1)).astype(dtype)


def pack_rows(kind, pixels):
    rows = np.packbits(pixels, axis=1) if kind == BW else pixels
    return b"".join(row.tobytes() + bytes(-row.nbytes % 4) for row in rows)


def pack(kind, pixels):
    palette = COLORS.tobytes() if kind == PALETTE else b""
    return (b"TIEBITMAPRAW" + struct.pack("<ii", 0, len(palette) // 3) + palette
            + FIELDS.pack(WIDTH, HEIGHT, kind, False, 256, *DISPLAY, 32)
            + pack_rows(kind, pixels) + b"\1" + pack_rows(GRAY, ALPHA) + b"\0")


def parse_rows(kind, data):
    """Answers the pixels and the bytes that follow them."""
    dtype, channels = SAMPLES[kind]
    used = (WIDTH + 7) // 8 if kind == BW else WIDTH * channels * np.dtype(dtype).itemsize
    size = (used + 3) // 4 * 4 * HEIGHT
    rows = np.frombuffer(data[:size], "u1").reshape(HEIGHT, -1)[:, :used].copy()
    pixels = np.unpackbits(rows, axis=1)[:, :WIDTH] if kind == BW else rows.view(dtype)
    return pixels.reshape(HEIGHT, WIDTH, channels), data[size:]


def parse(data, kind):
    assert data[:16] == b"TIEBITMAPRAW" + bytes(4)
    start = 20 + 3 * struct.unpack_from("<i", data, 16)[0]
    assert FIELDS.unpack_from(data, start) == (WIDTH, HEIGHT, kind, False, 256, *DISPLAY, 32)
    pixels, rest = parse_rows(kind, data[start + FIELDS.size:])
    alpha, end = parse_rows(GRAY, rest[1:])
    assert (rest[0], end) == (1, b"\0") and (alpha == ALPHA).all()
    return pixels


def convert(folder, source, target):
    (folder / "in").write_bytes(pack(source, noise(source)))
    run(BIN / "raw-bitmap", folder / "in", target, folder / "out")
    return (folder / "out").read_bytes()


def bayer(size):
    if size == 1:
        return np.zeros((1, 1), int)
    quarter = 4 * bayer(size // 2)
    return np.block([[quarter, quarter + 2], [quarter + 3, quarter + 1]])


def expected(source, target):
    pixels = noise(source).astype(float if source == FLOAT else np.int64)
    if source in (BW, GRAY, GRAY16, FLOAT):
        top = {BW: 1, GRAY: 255, GRAY16: 65535, FLOAT: 1}[source]
        unit, word = pixels / top, (pixels * (65535 // top)).astype(int)
        gray = (pixels * 255).astype(int) if source == FLOAT else word >> 8
        bgr, rgb48 = gray.repeat(3, 2), word.repeat(3, 2)
    else:
        bgr = COLORS[pixels[..., 0]].astype(int) if source == PALETTE else pixels[..., :3]
        bgr = pixels[..., ::-1] >> 8 if source == RGB48 else bgr
        gray, rgb48 = bgr @ [[8], [71], [21]] // 100, bgr[..., ::-1] * 257
        word, unit = bgr @ [[19275], [183241], [54484]] // 1000, bgr @ [[0.0722], [0.7152], [0.2126]] / 255
        if source == RGB48:
            word, unit = pixels @ [[212], [713], [75]] // 1000, pixels @ [[0.2126], [0.7152], [0.0722]] / 256 / 255
    thresholds = np.tile(bayer(8).T, (3, 2))[:HEIGHT, :WIDTH, None]
    return {BW: thresholds < gray >> 2, GRAY: gray, GRAY16: word, BGR: bgr, FLOAT: unit, RGB48: rgb48,
            BGRX: np.dstack([bgr, np.full_like(gray, 255)])}[target]


@pytest.mark.parametrize("kind", SAMPLES)
def test_a_form_comes_back_byte_for_byte(tmp_path, kind):
    assert convert(tmp_path, kind, kind) == pack(kind, noise(kind))


@pytest.mark.parametrize("source", [BW, PALETTE, GRAY, GRAY16, BGR, FLOAT, RGB48, BGRX])
def test_conversions_follow_their_formulas(tmp_path, source):
    for target in {BW, GRAY, GRAY16, BGR, FLOAT, RGB48, BGRX} - {source}:
        actual = parse(convert(tmp_path, source, target), target)
        np.testing.assert_allclose(actual, expected(source, target), rtol=0, atol=1e-7, err_msg=f"to {target}")
