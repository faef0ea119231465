"""Runs the processing component on NumPy arrays, through the driver process_picture."""
import struct

import numpy as np

from programs import BIN, run

# (sample type, channels) of each pixel format. Colour bytes stay in memory order: blue, green, red.
FORMATS = {1: (bool, 1), 3: (np.uint8, 1), 4: (np.uint16, 1), 5: (np.uint8, 3), 7: (np.uint8, 4), 8: (np.uint16, 3)}


def noise(width, height, channels=3, dtype=np.uint8, seed=1):
    """A height x width x channels array."""
    limit = 2 if dtype is bool else np.iinfo(dtype).max + 1
    return np.random.default_rng(seed).integers(0, limit, (height, width, channels)).astype(dtype)


def _pack(pixels, alpha):
    height, width, channels = pixels.shape
    [pixel_format] = [number for number, kind in FORMATS.items() if kind == (pixels.dtype, channels)]
    rows = np.packbits(pixels, axis=1) if pixels.dtype == bool else pixels
    header = struct.pack("<4i", width, height, pixel_format, alpha is not None)
    return header + rows.tobytes() + (b"" if alpha is None else alpha.tobytes())


def _unpack(data):
    width, height, pixel_format, has_alpha = struct.unpack_from("<4i", data)
    dtype, channels = FORMATS[pixel_format]
    end = len(data) - has_alpha * width * height
    rows = np.frombuffer(data[16:end], np.uint8 if dtype is bool else dtype).reshape(height, -1, channels)
    pixels = np.unpackbits(rows, axis=1, count=width).astype(bool) if dtype is bool else rows
    return pixels, np.frombuffer(data[end:], np.uint8).reshape(height, width, 1) if has_alpha else None


def process(pixels, *operation, alpha=None, threads=1):
    """The resulting pixels; with `alpha`, the pair of pixels and alpha."""
    result = _unpack(run(BIN / "process_picture", threads, *operation, input=_pack(pixels, alpha)))
    return result[0] if alpha is None else result


def read_dib(block):
    return _unpack(run(BIN / "process_picture", 1, "dib", input=block))[0]
