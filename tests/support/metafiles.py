"""Packs small WMF and EMF files of our own.

Run as a program, it has LibreOffice render the scenes anew into tests/interop/metafiles/.
"""
import struct
import subprocess
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image

from programs import ROOT

REFERENCES = ROOT / "tests/interop/metafiles"
WIDTH, HEIGHT = 384, 288
RED, GREEN, BLUE, YELLOW, BLACK, WHITE = 0x0000FF, 0x00A000, 0xFF0000, 0x00E0FF, 0, 0xFFFFFF
SRCCOPY, SRCAND, SRCPAINT, PATCOPY = 0xCC0020, 0x8800C6, 0xEE0086, 0xF00021
TILES = np.array([[(255, 0, 0), (0, 160, 0), (0, 0, 255)], [(255, 224, 0), (0, 0, 0), (0, 255, 255)]], np.uint8)


def dib(pixels):
    """The header and the rows of a 24- or 32-bit DIB."""
    height, width, channels = pixels.shape
    rows = b"".join(row[:, [2, 1, 0, 3][:channels]].tobytes() + bytes(-width * channels % 4) for row in pixels[::-1])
    return struct.pack("<IiiHH6I", 40, width, height, 1, 8 * channels, 0, len(rows), 0, 0, 0, 0), rows


def tiles():
    return dib(TILES.repeat(20, 0).repeat(20, 1))


def padded(data, unit):
    return data + bytes(-len(data) % unit)


def wmf_record(kind, *fields):
    data = padded(b"".join(f if isinstance(f, bytes) else struct.pack("<H", f & 0xFFFF) for f in fields), 2)
    return struct.pack("<IH", len(data) // 2 + 3, kind) + data


def long(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def wmf(records, box=None, units_per_inch=96):
    body = b"".join([*records, wmf_record(0)])
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 16, max(map(len, records)) // 2, 0)
    if box is None:
        return header + body
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, *box, units_per_inch, 0)
    return placeable + struct.pack("<H", np.bitwise_xor.reduce(np.frombuffer(placeable, "<u2"))) + header + body


def emf_record(kind, *fields):
    packers = {bytes: lambda f: padded(f, 4), float: lambda f: struct.pack("<f", f), int: long}
    data = b"".join(packers[type(f)](f) for f in fields)
    return struct.pack("<II", kind, len(data) + 8) + data


def emf(records, width=WIDTH, height=HEIGHT):
    """For a device of 96 dots per inch."""
    body = b"".join([*records, emf_record(14, 0, 16, 20)])
    count, position = 1, 0
    while position < len(body):
        count, position = count + 1, position + struct.unpack_from("<I", body, position + 4)[0]
    frame = [0, 0, round(width * 2540 / 96), round(height * 2540 / 96)]
    return emf_record(1, 0, 0, width - 1, height - 1, *frame, b" EMF", 0x10000, 88 + len(body), count, 16,
                      0, 0, 0, 1920, 960, 508, 254) + body


def emf_brush(color, style=0, hatch=0):
    return emf_record(39, 1, style, color, hatch) + emf_record(37, 1)


def emf_pen(color, width=0, style=0):
    return emf_record(38, 2, style, width, 0, color) + emf_record(37, 2)


def emf_font(height, weight=400, angle=0, face="Liberation Sans"):
    name = face.encode("utf-16le").ljust(64, b"\0")
    return emf_record(82, 3, height, 0, angle, angle, weight, bytes(8), name) + emf_record(37, 3)


def emf_text(x, y, text, advance):
    string = padded(text.encode("utf-16le"), 4)
    return emf_record(84, 0, 0, -1, -1, 1, 1.0, 1.0, x, y, len(text), 76, 0, 0, 0, -1, -1, 76 + len(string), string,
                      *[advance] * len(text))


def emf_poly_text(wide, runs, advance):
    """PolyTextOutW or PolyTextOutA of (x, y, text) runs, each with a box and even advances."""
    encoded = [padded(text.encode("utf-16le" if wide else "latin-1"), 4) for _, _, text in runs]
    offset, entries, data = 40 + 40 * len(runs), [], b""
    for (x, y, text), string in zip(runs, encoded):
        entries += [x, y, len(text), offset + len(data), 0, 0, 0, -1, -1, offset + len(data) + len(string)]
        data += string + struct.pack(f"<{len(text)}i", *[advance] * len(text))
    return emf_record(97 if wide else 96, 0, 0, -1, -1, 1, 1.0, 1.0, len(runs), *entries, data)


def emf_poly(kind, *coordinates):
    return emf_record(kind, 0, 0, -1, -1, len(coordinates) // 2, struct.pack(f"<{len(coordinates)}h", *coordinates))


def emf_stretch_dib(dest, bitmap, source, operation=SRCCOPY):
    header, rows = bitmap
    return emf_record(81, 0, 0, -1, -1, *dest[:2], *source, 80, 40, 120, len(rows), 0, operation, *dest[2:], header, rows)


def emf_blit(kind, dest, bitmap, how):
    """StretchBlt, AlphaBlend or TransparentBlt of the whole bitmap."""
    header, rows = bitmap
    return emf_record(kind, 0, 0, -1, -1, *dest, how, 0, 0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0, 0, 108, 40, 148, len(rows),
                      header[4:12], header, rows)


def emf_shapes():
    r = emf_record
    return emf([
        emf_pen(BLACK, 4), emf_brush(RED), r(43, 10, 10, 90, 70),
        emf_brush(GREEN), r(42, 100, 10, 190, 70), emf_brush(BLUE), r(44, 200, 10, 280, 70, 10, 10),
        emf_brush(YELLOW), r(47, 290, 10, 374, 80, 374, 45, 290, 80), r(46, 10, 90, 90, 160, 90, 90, 10, 160),
        r(45, 100, 90, 190, 160, 100, 125, 145, 90),
        emf_poly(86, 240, 90, 265, 160, 200, 115, 280, 115, 215, 160),
        emf_poly(86, 330, 90, 370, 160, 290, 160),
        emf_pen(BLUE, 6), emf_poly(85, 10, 270, 30, 150, 70, 300, 100, 180),
        emf_brush(GREEN), r(59), r(27, 120, 270), r(54, 120, 190), emf_poly(88, 220, 170, 220, 230, 180, 270), r(61),
        r(60), r(63, 0, 0, -1, -1),
        r(27, 240, 190), r(54, 300, 270), emf_poly(89, 330, 190, 370, 270),
    ])


def emf_state():
    r = emf_record
    return emf([
        r(37, 0x80000008), emf_brush(RED),
        r(33), r(30, 10, 10, 100, 80), r(42, -20, -20, 110, 100), r(34, -1),
        r(33), r(59), emf_poly(86, 120, 90, 165, 10, 210, 90), r(60), r(67, 5),
        emf_stretch_dib([120, 10, 90, 80], tiles(), [0, 0, 60, 40]), r(34, -1),
        r(33), r(35, 0.866, 0.5, -0.5, 0.866, 280.0, 10.0), r(36, 2.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2),
        emf_brush(BLUE), r(43, 0, 0, 45, 40), r(34, -1),
        r(33), r(17, 8), r(9, 1000, -1000), r(11, 100, 100), r(12, 10, 200),
        emf_brush(GREEN), emf_poly(86, 0, 0, 900, 0, 0, 900), r(34, -1),
        emf_blit(77, [200, 110, -90, 60], tiles(), SRCCOPY), emf_stretch_dib([10, 220, 120, 50], tiles(), [0, 0, 60, 40]),
        r(18, 1), r(24, BLUE), emf_font(-36, 700), emf_text(140, 180, "Héllo", 24),
        r(22, 24 | 2), r(24, BLACK), emf_text(280, 270, "ROUND", 26),
        r(22, 24), emf_font(-36, 700, 900), emf_text(350, 270, "UPWARD", 28),
    ])


def wmf_scene():
    r = wmf_record

    def brush(color):
        return r(0x2FC, 0, long(color), 0)

    return wmf([
        r(0x103, 8), r(0x20B, -100, -100), r(0x20C, 2880, 3840),
        r(0x2FA, 0, 40, 0, long(BLACK)), brush(RED), brush(GREEN), r(0x12D, 0), r(0x12D, 1), r(0x41B, 600, 800, 0, 0),
        r(0x12D, 2), r(0x1F0, 1), r(0x418, 600, 1800, 0, 900),
        brush(YELLOW), r(0x12D, 1), r(0x81A, 700, 1900, 350, 2700, 700, 2700, 0, 1900),
        r(0x538, 2, 5, 4, 2800, 0, 3600, 0, 3600, 700, 2800, 700, 2800, 0, 2950, 550, 3200, 100, 3450, 550, 2950, 550),
        r(0x01E), r(0x416, 1500, 700, 900, 100), r(0x12D, 2), r(0x61C, 600, 600, 1700, 1200, 800, 0), r(0x127, -1),
        r(0x214, 900, 900), r(0x213, 1500, 1400), r(0x61D, long(PATCOPY), 600, 300, 900, 1500),
        r(0xF43, long(SRCCOPY), 0, 40, 60, 0, 0, 600, 900, 900, 1900, *tiles()),
        r(0xB41, long(SRCCOPY), 40, 60, 0, 0, 600, 700, 900, 2900, *tiles()),
        r(0x2FB, -400, 0, 0, 0, 700, bytes(8), b"Liberation Sans".ljust(32, b"\0")), r(0x12D, 3),
        r(0x102, 1), r(0x209, long(BLUE)), r(0x521, 5, b"H\xe9llo\0", 1800, 0),
        r(0x12E, 24 | 6), r(0xA32, 2500, 2500, 4, 0, b"WIDE", 450, 450, 450, 267),
    ], box=(-100, -100, 3740, 2780), units_per_inch=960)


SCENES = {"shapes.emf": emf_shapes, "state.emf": emf_state, "scene.wmf": wmf_scene}


def render_references():
    for name, scene in SCENES.items():
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder, name)
            source.write_bytes(scene())
            subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--convert-to",
                            "png", "--outdir", folder, source], check=True)
            page = Image.open(source.with_suffix(".png")).convert("RGB")  # with the picture in its middle
            left, top = (page.width - WIDTH) // 2, (page.height - HEIGHT) // 2
            page.crop((left, top, left + WIDTH, top + HEIGHT)).save(REFERENCES / f"{name}.png", optimize=True)


if __name__ == "__main__":
    render_references()
