"""Packs TIFF structures by hand, for the layouts and blocks that no outside tool writes."""
import struct

BYTE, ASCII, SHORT, LONG, RATIONAL, UNDEFINED, SRATIONAL = 1, 2, 3, 4, 5, 7, 10
WORDS = {BYTE: "B", ASCII: "B", SHORT: "H", LONG: "I", RATIONAL: "I", UNDEFINED: "B", SRATIONAL: "i"}


def header(order, first=8):
    return {"<": b"II", ">": b"MM"}[order] + struct.pack(f"{order}HI", 42, first)


def directory(order, offset, tags):
    """The directory that lies at `offset`, then its values. `tags` maps to (type, words), or to one SHORT."""
    entries, values = b"", b""
    values_offset = offset + 2 + 12 * len(tags) + 4
    for tag, value in sorted(tags.items()):
        kind, words = value if isinstance(value, tuple) else (SHORT, [value])
        data = struct.pack(f"{order}{len(words)}{WORDS[kind]}", *words)
        count = len(words) // 2 if kind in (RATIONAL, SRATIONAL) else len(words)
        field = data.ljust(4, b"\0")
        if len(data) > 4:
            field = struct.pack(f"{order}I", values_offset + len(values))
            values += data + bytes(len(data) % 2)
        entries += struct.pack(f"{order}HHI", tag, kind, count) + field
    return struct.pack(f"{order}H", len(tags)) + entries + bytes(4) + values


def page(path, width, height, data, tags, order="<"):
    """Writes a file whose data lies at offset 8; unless the tags say otherwise, as one strip. Returns the path."""
    tags = {256: width, 257: height, 273: (LONG, [8]), 279: (LONG, [len(data)])} | tags
    data += bytes(len(data) % 2)
    kept = {tag: value for tag, value in tags.items() if value is not None}
    path.write_bytes(header(order, 8 + len(data)) + data + directory(order, 8 + len(data), kept))
    return path
