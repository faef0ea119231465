"""Packs and parses the "LUMIVEXLAYERS" stream without any of the program's code."""
import io
import struct
import zlib

import numpy as np
from PIL import Image

DEFLATED, RAW = -1, -2
GREY, RGB = 3, 5

# Name, struct code ("s" for a block after its length), first version, and default.
FIELDS = [
    ("visible", "?", 1, True), ("visible_box", "?", 1, True), ("transparency", "i", 1, 255), ("x", "i", 1, 0),
    ("y", "i", 1, 0), ("cropped", "?", 1, False), ("locked", "?", 1, False), ("magnify", "?", 1, False),
    ("magnify_rate", "d", 1, 2.0), ("magnify_shape", "B", 1, 0), ("magnify_source", "B", 3, 1),
    ("operation", "B", 1, 0), ("width", "i", 1, 0), ("height", "i", 1, 0), ("filter", "B", 3, 0),
    ("use_filter", "?", 3, False), ("name", "s", 3, b""), ("user_data", "s", 3, b""), ("is_mask", "?", 3, False),
    ("selectable", "?", 4, True), ("dim_outside", "?", 6, False),
]
DEFAULTS = {name: default for name, _, _, default in FIELDS}
RAW_HEADER = "<12siiiiBBidd4iBii"


def _take(stream, layout):
    return struct.unpack(layout, stream.read(struct.calcsize(layout)))


def _pack_rows(pixels):
    rows = pixels.reshape(len(pixels), -1)
    return np.pad(rows, ((0, 0), (0, -rows.shape[1] % 4))).tobytes()


def _pack_picture(pixels):
    grey = pixels.ndim == 2
    header = struct.pack(RAW_HEADER, b"TIEBITMAPRAW", 0, 0, pixels.shape[1], pixels.shape[0], GREY if grey else RGB, 0,
                         256, *[0] * 8, 32)
    alpha = b"\0" if grey or pixels.shape[2] == 3 else b"\1" + _pack_rows(pixels[:, :, 3]) + b"\0"
    return header + _pack_rows(pixels if grey else pixels[:, :, 2::-1]) + alpha


def _parse_rows(stream, length, height):
    padded = length + -length % 4
    return np.frombuffer(stream.read(padded * height), np.uint8).reshape(height, padded)[:, :length]


def _parse_picture(stream):
    signature, version, palette_length, width, height, pixel_format, *_ = _take(stream, RAW_HEADER)
    assert (signature, version) == (b"TIEBITMAPRAW", 0) and pixel_format in (GREY, RGB) and palette_length == 0
    if pixel_format == GREY:
        pixels = _parse_rows(stream, width, height)
    else:
        pixels = _parse_rows(stream, 3 * width, height).reshape(height, width, 3)[:, :, ::-1]
    return np.dstack([pixels, _parse_rows(stream, width, height)]) if stream.read(1) == b"\1" else pixels


def pack(layers, version=6, start=0):
    """Each layer is a dict of "pixels" (grey, RGB or RGBA) and whichever fields differ from their defaults."""
    records = []
    for layer in layers:
        values = [(code, layer.get(name, default)) for name, code, since, default in FIELDS if version >= since]
        records.append(b"".join(struct.pack("<i", len(value)) + value if code == "s" else struct.pack("<" + code, value)
                                for code, value in values))
    head = struct.pack("<13siii", b"LUMIVEXLAYERS", version, DEFLATED, len(layers))
    first_picture = start + len(head) + sum(len(record) + 8 for record in records)
    pictures = b""
    for layer, record in zip(layers, records):
        head += record + struct.pack("<q", first_picture + len(pictures))
        block = zlib.compress(_pack_picture(layer["pixels"]))
        pictures += struct.pack("<i", len(block)) + block
    return head + pictures


def parse(data, start=0):
    """Answers the picture format and the layers of a stream of the current version."""
    stream = io.BytesIO(data[start:])
    signature, version, picture_format, count = _take(stream, "<13siii")
    assert (signature, version) == (b"LUMIVEXLAYERS", 6)
    layers = []
    for _ in range(count):
        layer = {name: stream.read(*_take(stream, "<i")) if code == "s" else _take(stream, "<" + code)[0]
                 for name, code, _, _ in FIELDS}
        picture = io.BytesIO(data[_take(stream, "<q")[0]:])
        if picture_format in (DEFLATED, RAW):
            block = picture.read(*_take(picture, "<i"))
            layer["pixels"] = _parse_picture(io.BytesIO(zlib.decompress(block) if picture_format == DEFLATED else block))
        else:
            layer["pixels"] = np.asarray(Image.open(picture))
        layers.append(layer)
    return picture_format, layers
