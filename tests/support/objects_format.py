"""Packs and parses the "IEV" object stream without any of the program's code."""
import io
import struct
import zlib

import layers_format

LINE, BOX, ELLIPSE, ARC, BITMAP, TEXT, RULER, POLYLINE, ANGLE, MEMO, LINE_LABEL, EXTENSION = range(1, 13)
GROUP = 0
ALL = range(13)
TEXTS = (TEXT, LINE_LABEL, EXTENSION)
FONT = "<5i8B32s"
CHAR_FORMAT = "<i256piB3xiiBB2x"

# Name, form, kinds, and first version. A form is a struct code, or one of the words that the two classes below know.
FIELDS = [
    ("handle", "i", ALL, "<"), ("rect", "4i", ALL, "1"), ("kind", "B", ALL, "1"), ("aspect_ratio", "B", ALL, "M"),
    ("shadow", "Bdii", ALL, "="), ("shadow_look", "i3s", ALL, "O"), ("name", "block", ALL, "1"),
    ("reserved", "i", ALL, "1"), ("pen", "iBi", ALL, "1"), ("brush", "iB", ALL, "1"), ("flags", "B", ALL, "1"),
    ("transparency", "i", ALL, "="), ("highlight", "B", ALL, "@"), ("text_quality", "B", ALL, "Q"),
    ("user_data", "block", ALL, "I"), ("nested", "i", [GROUP], "1"),
    ("label", "iBB", [LINE_LABEL], "1"), ("label_border", "B", [LINE_LABEL], "P"),
    ("shapes", "BBii", [LINE, LINE_LABEL], "1"), ("arc", "dd", [ARC], "1"),
    ("slot", "i", [BITMAP], "1"), ("picture_border", "B", [BITMAP], "B"), ("caption", "block", [BITMAP], "F"),
    ("align", "B", TEXTS, "4"), ("auto_size", "B", TEXTS, "9"), ("text", "block", TEXTS, "1"),
    ("font", "font", TEXTS, "1"), ("path", "path", TEXTS, "?"),
    ("text", "block", [MEMO], "1"), ("font", "font", [MEMO], "1"), ("indexes", "indexes", [MEMO], "1"),
    ("formats", "formats", [MEMO], "1"), ("memo", "BBiiBBi", [MEMO], "1"), ("background", "background", [MEMO], "I"),
    ("margins", "4d", [MEMO], "H"), ("text_brush", "B", [MEMO], "L"),
    ("editable", "B", ALL, "J"), ("ruler", "BB", [RULER], "5"), ("font", "font", [RULER], "A"),
    ("points", "points", [POLYLINE], "8"), ("base", "4i", [POLYLINE], "8"), ("closed", "B", [POLYLINE], ";"),
    ("angle", "6i", [ANGLE], ":"), ("font", "font", [ANGLE], "K"), ("extension", "B", [EXTENSION], "N"),
]


def _single(values):
    return values[0] if len(values) == 1 else values


class _Reader(io.BytesIO):
    def take(self, layout):
        return _single(struct.unpack(layout, self.read(struct.calcsize(layout))))

    def items(self, layout, count=None):
        return [self.take(layout) for _ in range(self.take("<i") if count is None else count)]

    def field(self, form, record):
        match form:
            case "block":
                return self.read(self.take("<i"))
            case "font":
                return self.take(FONT) if self.take("B") else None
            case "path":
                return (points, self.take("<i")) if (points := self.items("<dd")) else None
            case "indexes":
                return self.items("<i", len(record["text"])) if self.take("B") else None
            case "formats":
                return self.items(CHAR_FORMAT)
            case "background":
                return self.take("<iB") if self.take("B") else None
            case "points":
                return self.items("<ii")
        return self.take("<" + form)

    def record(self):
        record = {}
        for name, form, kinds, _ in FIELDS:
            if record.get("kind", 0) in kinds:
                record[name] = self.field(form, record)
        return record

    def png(self):
        picture = self.read(8)
        while not picture.endswith(b"IEND\xaeB`\x82"):
            head = self.read(8)
            picture += head + self.read(struct.unpack(">I4x", head)[0] + 4)
        return picture


def _pack(layout, value):
    return struct.pack(layout, *value) if isinstance(value, tuple) else struct.pack(layout, value)


def _pack_list(layout, values):
    return _pack("<i", len(values)) + b"".join(_pack(layout, value) for value in values)


def _pack_field(form, value, version):
    match form:
        case "block":
            return _pack("<i", len(value)) + value
        case "font":
            return b"\1" + _pack(FONT, value) if value else b"\0"
        case "path":
            return _pack_list("<dd", value[0]) + _pack("<i", value[1]) if value else _pack("<i", 0)
        case "indexes":
            return (b"\1" if version >= "C" else b"") + _pack_list("<i", value)[4:] if value else b"\0"
        case "formats":
            return _pack_list(CHAR_FORMAT, value)
        case "background":
            return b"\1" + _pack("<iB", value) if value else b"\0"
        case "points":
            if isinstance(value, bytes):  # already packed, for as many points as a test may want
                return _pack("<i", len(value) // 8) + value
            return _pack_list("<ii", value)
    return _pack("<" + form, value)


def fields_of(kind, version):
    return [(name, form) for name, form, kinds, since in FIELDS if kind in kinds and version >= since]


def pack(records, pictures, version="Q", scale=1, count=None):
    """`pictures` holds the stored bytes of each slot, or None; `count` that of the records outside any group."""
    body = _pack("<i" if version == "1" else "<d", scale) + _pack("<i", len(pictures))
    body += b"".join(_pack("<i", 1) + picture if picture else _pack("<i", 0) for picture in pictures)
    packed = [_pack_field(form, record[name], version)
              for record in records for name, form in fields_of(record["kind"], version)]
    body += zlib.compress(_pack("<i", len(records) if count is None else count) + b"".join(packed))
    return b"IEV" + version.encode() + _pack("<i", 8 + len(body)) + body


def pack_project(layers, records, pictures=()):
    """The layers stream of `layers` (as `layers_format.pack` takes them) and the object stream of `records`."""
    layers_stream = layers_format.pack(layers, start=4)
    return _pack("<i", 4 + len(layers_stream)) + layers_stream + pack(records, list(pictures))


def parse(data):
    """Answers the scale, the (uses, PNG file) of each slot, and the records of a stream of the current version."""
    stream = _Reader(data)
    signature, length, scale, slots = stream.take("<4sidi")
    assert (signature, length) == (b"IEVQ", len(data))
    pool = [(uses, stream.png() if uses else None) for uses in (stream.take("<i") for _ in range(slots))]
    stream = _Reader(zlib.decompress(stream.read()))
    records = [stream.record() for _ in range(stream.take("<i"))]
    assert stream.read() == b""
    return scale, pool, records


def parse_project(data):
    return parse(data[struct.unpack_from("<i", data)[0]:])
