"""Projects and object streams, read and written by a script that shares no code with the program."""
import io
import struct
import zlib

import numpy as np
import pytest
from PIL import Image

import layers_format
import objects_format as iev
from pictures import photo, with_alpha
from programs import BIN, run


def font(height, face, charset=1):
    return height, 0, 0, 0, 400, 0, 0, 0, charset, 0, 0, 0, 0, face.ljust(32, b"\0")


# Every field with a value that is not its default.
VALUES = {
    "rect": (1, 2, 30, 40), "aspect_ratio": 1, "shadow": (1, 1.5, -3, 4), "shadow_look": (70, b"\1\2\3"),
    "name": b"na\xefve", "reserved": -7, "pen": (0x102030, 2, 5), "brush": (0x405060, 6), "flags": 9,
    "transparency": 77, "highlight": 1, "text_quality": 5, "user_data": b"\0own", "label": (0x708090, 3, 0),
    "label_border": 3, "shapes": (1, 2, 11, 22), "arc": (0.25, 2.5), "slot": 1, "picture_border": 1, "caption": b"",
    "align": 2, "auto_size": 1, "text": "Щи".encode("cp1251"), "font": font(-21, b"No Such Face", 204),
    "path": ([(0.0, 0.5), (1.0, 0.25)], 450), "indexes": [1, 0],
    "formats": [(0, b"One", -9, 5, 255, 65280, 1, 3), (0, b"Two", 17, 10, 0, 0, 0, 1)],
    "memo": (0, 1, 3, 0x112233, 4, 1, 19), "background": (1, 1), "margins": (1.0, 2.0, 3.5, 4.0), "text_brush": 1,
    "editable": 0, "ruler": (4, 3), "points": [(5, 6), (7, -8)], "base": (5, -8, 7, 6), "closed": 1,
    "angle": (9, 8, 7, 6, 5, 4), "extension": 0,
}
# What a reader takes where a version lacks the field.
DEFAULTS = {
    "aspect_ratio": 0, "shadow": (0, 3.0, 2, 2), "shadow_look": (100, b"\0\0\0"), "transparency": 255, "highlight": 0,
    "text_quality": 0, "user_data": b"", "label_border": 1, "picture_border": 0, "caption": b"", "align": 0,
    "auto_size": 0, "path": None, "background": None, "margins": (0, 0, 0, 0), "text_brush": 0, "editable": 1,
    "ruler": (0, 2), "points": [], "base": (0, 0, 0, 0), "closed": 0, "angle": (0, 0, 50, 0, 50, 50), "extension": 0,
}
PICTURE = with_alpha(photo(5, 3))


def stored_picture(version):
    """The bytes of a slot, and the pixels that they hold."""
    own_alpha, separate_alpha = version >= "=", "7" <= version < "="
    file = io.BytesIO()
    Image.fromarray(PICTURE if own_alpha else PICTURE[:, :, :3]).save(file, "BMP" if version <= "2" else "PNG")
    if separate_alpha:
        rows = zlib.compress(np.pad(PICTURE[::-1, :, 3], ((0, 0), (0, 3))).tobytes())
        file.write(struct.pack("<i", len(rows)) + rows)
    return file.getvalue(), PICTURE if own_alpha or separate_alpha else PICTURE[:, :, :3]


def resave(tmp_path, data, status=0):
    (tmp_path / "in.iev").write_bytes(data)
    run(BIN / "vector_view", "resave", tmp_path / "in.iev", tmp_path / "out.iev", status=status)
    return None if status else iev.parse((tmp_path / "out.iev").read_bytes())


def expected_after_reading(record, version):
    kind = record["kind"]
    stored = {name: record[name] for name, _ in iev.fields_of(kind, version)}
    fallback_font = font(10 if kind == iev.ANGLE else 12, b"Arial") if kind == iev.ANGLE or version >= "5" else None
    values = DEFAULTS | {"font": fallback_font} | stored | {"handle": record["handle"]}
    return {name: values[name] for name, _ in iev.fields_of(kind, "Q")}


@pytest.mark.parametrize("version", [chr(code) for code in range(ord("1"), ord("Q") + 1)])
def test_every_version_loads_with_its_defaults(tmp_path, version):
    records = [VALUES | {"kind": kind, "handle": kind - 1} for kind in range(1, 13)]
    stored, pixels = stored_picture(version)
    scale, pool, read = resave(tmp_path, iev.pack(records, [None, stored], version, scale=3))
    assert scale == 3
    assert read == [expected_after_reading(record, version) for record in records]
    assert [uses for uses, _ in pool] == [0, 2 if version >= "I" else 1]
    assert np.array_equal(np.asarray(Image.open(io.BytesIO(pool[1][1]))), pixels)


def test_groups_give_way_to_their_records_however_deep_they_nest(tmp_path):
    group = VALUES | {"kind": iev.GROUP, "handle": 0}
    box = VALUES | {"kind": iev.BOX, "handle": 0}
    records = [group | {"nested": 2}] + [group | {"nested": 1}] * 20_000 + [box, box | {"kind": iev.LINE}, box]
    _, _, read = resave(tmp_path, iev.pack(records, [], count=2))
    assert [record["kind"] for record in read] == [iev.BOX, iev.LINE, iev.BOX]


def test_references_that_lead_nowhere_are_dropped(tmp_path):
    records = [VALUES | {"kind": kind, "handle": 0, "slot": 9, "indexes": [-1, 7]} for kind in (iev.BITMAP, iev.MEMO)]
    _, _, (picture, memo) = resave(tmp_path, iev.pack(records, [None, None]))
    assert (picture["slot"], memo["background"], memo["indexes"]) == (-1, (-1, 1), [0, 0])


@pytest.mark.parametrize("data", [iev.pack([], [], "R"), iev.pack([], [], count=2**31 - 1), iev.pack([], [b"no picture"]),
                                  b"IEVQ" + struct.pack("<idi", 0, 1, 2**31 - 1), iev.pack([], [])[:-1] + b"\xff"],
                         ids=["newer version", "objects", "picture", "slots", "checksum"])
def test_a_damaged_stream_is_refused(tmp_path, data):
    resave(tmp_path, data, status=1)


def test_a_saved_project_holds_its_layers_and_every_object(tmp_path):
    run(BIN / "vector_view", "sheet", tmp_path / "sheet.qmk", tmp_path / "sheet.png")
    data = (tmp_path / "sheet.qmk").read_bytes()
    picture_format, (canvas,) = layers_format.parse(data, start=4)
    assert (picture_format, canvas["pixels"].shape) == (layers_format.DEFLATED, (880, 1360, 3))

    _, pool, records = iev.parse_project(data)
    assert [uses for uses, _ in pool] == [4, 4]
    assert {record["kind"] for record in records} == set(range(1, 12))
    assert (records[1]["rect"], records[1]["user_data"]) == ((185, 15, 320, 90), b"\1\2\3\4")
    assert records[5]["text"] == "Текст".encode("cp1251")
    assert (records[-1]["shadow"], records[-1]["transparency"]) == ((1, 3.0, 3, 4), 128)
    memo = records[9]
    runs = {index: bytes(byte for byte, own in zip(memo["text"], memo["indexes"]) if own == index).decode()
            for index in memo["indexes"]}
    assert runs == {0: "Café au lait, ", 1: "Привет ", 2: "你好\n", 3: "right"}
    assert memo["formats"][1] == (0, b"Times New Roman", -18, 1, 0x000080, 0x00FFFF, 0, 0)


def test_a_project_is_flattened_without_a_view_as_the_view_does_it(tmp_path):
    run(BIN / "vector_view", "sheet", tmp_path / "sheet.qmk", tmp_path / "sheet.png")
    run(BIN / "lumivex-convert", tmp_path / "sheet.qmk", tmp_path / "flat.png")
    by_view, by_converter = (np.asarray(Image.open(tmp_path / name).convert("RGB")) for name in ("sheet.png", "flat.png"))
    assert np.array_equal(by_view, by_converter)
