"""Packs sensor samples and camera containers, as the cameras would."""
import io
import struct

import numpy as np
from PIL import Image

import tiff_packing
from tiff_packing import ASCII, LONG, SHORT, UNDEFINED

SENSOR_OFFSET = 16384  # of the TIFF files made here


def at(*pieces):
    """A file with each (position, bytes) in its place, and zeros between them."""
    data = bytearray(max(position + len(piece) for position, piece in pieces))
    for position, piece in pieces:
        data[position:position + len(piece)] = piece
    return bytes(data)


# ---- Samples

def bits(values, lengths):
    """The low bits of each value, 16 at most, from the most significant on."""
    lengths = np.broadcast_to(lengths, np.shape(values)).ravel()
    words = np.ravel(values).astype(">u2")
    chunks = []
    for part in (slice(i, i + 2**20) for i in range(0, len(words), 2**20)):
        unpacked = np.unpackbits(words[part].view(np.uint8)).reshape(-1, 16)
        chunks.append(unpacked[np.arange(16) >= 16 - lengths[part, None]])
    return np.packbits(np.concatenate(chunks)).tobytes()


def words(samples, order=">"):
    return np.asarray(samples).astype(order + "u2").tobytes()


def swapped(data, size=2):
    return np.frombuffer(data + bytes(-len(data) % size), f"u{size}").byteswap().tobytes()


def padded_rows(data, row_size, padding):
    return np.pad(np.frombuffer(data, np.uint8).reshape(-1, row_size), ((0, 0), (0, padding))).tobytes()


def fields(samples):
    return np.vstack([samples[0::2], samples[1::2]])


def coded(differences):
    """The lengths and the bits of signed differences (T.81 F.1.2.1)."""
    lengths = np.frexp(np.abs(differences))[1]
    return lengths, np.where(differences < 0, differences + (1 << lengths) - 1, differences)


def differences(samples, start, rows_apart):
    """From the sample two to the left; the first two of a row from those `rows_apart` above."""
    predicted = np.full_like(samples, start)
    predicted[:, 2:] = samples[:, :-2]
    predicted[rows_apart:, :2] = samples[:-rows_apart, :2]
    return samples - predicted


def lossless_jpeg(samples):
    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    lengths, values = coded(differences(samples, 2048, 1))
    table = bytes([0, 0, 0, 13] + [0] * 12 + list(range(13)))  # a length is its own code of four bits
    frame = struct.pack(">BHHB", 12, len(samples), samples.shape[1] // 2, 2) + b"\1\x11\0\2\x11\0"
    return (b"\xFF\xD8" + segment(0xC4, b"\0" + table + b"\1" + table) + segment(0xC3, frame)
            + segment(0xDA, b"\2\1\0\2\x10\1\0\0")
            + bits(lengths << lengths | values, lengths + 4).replace(b"\xFF", b"\xFF\0") + b"\xFF\xD9")


def nikon_compressed(samples, start):
    by_length = "11110 1110 101 011 010 00 100 110 111110 1111110 111111110 11111110 1111111110".split()
    lengths, values = coded(differences(samples, start, 2))
    codes, code_lengths = np.array([(int(code, 2), len(code)) for code in by_length]).T
    return bits(np.dstack([codes[lengths], values]), np.dstack([code_lengths[lengths], lengths]))


def nibble_block(deltas):
    """Kodak's lengths, and then the differences from the lowest bit of big-endian words up."""
    lengths, values = coded(np.array(deltas))
    number, count = 0, 0
    for length, value in zip(lengths.tolist(), values.tolist()):
        number, count = number | value << count, count + length
    head = 2 if len(deltas) % 8 == 4 else 0
    size = head + -(-max(count - 8 * head, 0) // 32) * 4
    return (lengths[0::2] | lengths[1::2] << 4).astype(np.uint8).tobytes() + swapped(number.to_bytes(size, "little"))


def sony_cipher(data, key):
    pad = []
    for _ in range(4):
        key = (key * 48828125 + 1) % 2**32
        pad.append(key)
    pad[3] = (pad[3] << 1 | (pad[0] ^ pad[2]) >> 31) % 2**32
    while len(pad) < 127:
        pad.append(((pad[-4] ^ pad[-2]) << 1 | (pad[-3] ^ pad[-1]) >> 31) % 2**32)
    count = len(data) // 4
    stream = np.concatenate([pad, np.zeros(count + 63, int)])
    for i in range(127, 127 + count, 63):
        stream[i:i + 63] = stream[i - 127:i - 64] ^ stream[i - 63:i]
    return (np.frombuffer(data, ">u4") ^ stream[127:127 + count]).astype(">u4").tobytes()


def jpeg(pixels):
    file = io.BytesIO()
    Image.fromarray(pixels.astype(np.uint8)).save(file, "JPEG", quality=100, subsampling=0)
    return file.getvalue()


# ---- Containers

def directory(order, position, tags):
    """A value is a text, bytes, a number, a list of shorts, or the tags of a directory, which then follows this one."""
    def typed(value):
        if isinstance(value, (int, dict)):
            return LONG, [value if isinstance(value, int) else 0]
        if isinstance(value, str):
            return ASCII, value.encode() + b"\0"
        return SHORT if isinstance(value, list) else UNDEFINED, value

    entries = {tag: typed(value) for tag, value in tags.items()}
    end, children = position + len(tiff_packing.directory(order, position, entries)), b""
    for tag, value in tags.items():
        if isinstance(value, dict):
            entries[tag] = LONG, [end + len(children)]
            children += directory(order, end + len(children), value)
    return tiff_packing.directory(order, position, entries) + children


def tiff_head(tags, order="<"):
    return tiff_packing.header(order) + directory(order, 8, tags)


def tiff(maker, model, shape, data, *, main={}, raw={}, order="<"):
    """With the sensor, of that height and width, in a sub-directory."""
    sensor = {256: shape[1], 257: shape[0], 273: SENSOR_OFFSET} | raw
    head = tiff_head({271: maker, 272: model, 273: SENSOR_OFFSET, 330: sensor} | main, order)
    return at((0, head), (SENSOR_OFFSET, data))


def cr2(model, data):
    """Canon's later files: the directories describe only a preview, and the lossless frame header the sensor."""
    return at((0, tiff_head({256: 160, 257: 120, 271: "Canon", 272: model, 273: SENSOR_OFFSET})), (SENSOR_OFFSET, data))


def nikon_note(tags):
    return {34665: {37500: b"Nikon\0\2\x10\0\0" + tiff_head(tags, ">")}}


def heap(records, data=b""):
    table = struct.pack("<H", len(records))
    for kind, content in records.items():
        table += struct.pack("<HII", kind, len(content), len(data))
        data += content
    return data + table + struct.pack("<I", len(data))


def ciff(model, data, records={}):
    names = heap({0x080A: f"Canon\0Canon {model}\0".encode()})
    return b"II" + struct.pack("<I", 26) + b"HEAPCCDR" + bytes(12) + heap({0x2807: names} | records, data)


def minolta(model, shape, data, gains=(256, 256, 256, 256)):
    names = tiff_head({271: "Minolta Test", 272: model}, ">")
    head = at((0, b"\0PRD" + struct.pack(">I", 24)), (16, struct.pack(">HH", *shape)),
              (32, b"\0TTW" + struct.pack(">I", len(names)) + names + bytes(12) + words(gains)))
    return b"\0MRM" + struct.pack(">I", len(head)) + head + data


def fujifilm(model, data):
    """A RAF: its directories name the camera and give no size."""
    names = tiff_head({271: "FUJIFILM", 272: model})
    return at((0, b"FUJIFILM"), (84, struct.pack(">I", 200)), (100, struct.pack(">I", 1000)),
              (212, names), (1000, data))


def foveon(model, layers):
    """The code of a difference is its index among those that occur, in six bits."""
    height, width, _ = layers.shape
    deltas, indexes = np.unique(np.diff(layers, axis=1, prepend=0), return_inverse=True)
    assert len(deltas) <= 64
    rows = [bits(row, 6) for row in indexes.reshape(height, -1)]
    data = b"".join(row.ljust((width * 18 // 32 + 1) * 4, b"\0") for row in rows)
    body = at((0, b"FOVb"), (248, struct.pack("<II", width, height)), (260, words(deltas, "<")),
              (2308, (6 << 27 | np.arange(64)).astype("<u4").tobytes()), (6404, data))
    properties = bytes(24) + f"CAMMANUF\0SIGMA\0CAMMODEL\0{model}\0".encode("utf-16-le")
    return body + properties + bytes(4) + b"CAMF" + struct.pack("<II", len(body), len(body) + len(properties))
