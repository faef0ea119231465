"""The metafile player, against LibreOffice's renderings and against pixels worked out by hand."""
import numpy as np
import pytest
from scipy.ndimage import maximum_filter, minimum_filter

from metafiles import (BLACK, BLUE, GREEN, RED, REFERENCES, SCENES, SRCAND, SRCPAINT, WHITE, YELLOW, dib, emf, emf_blit,
                       emf_brush, emf_font, emf_poly, emf_poly_text, emf_record, emf_shapes, emf_stretch_dib, emf_text, tiles, wmf, wmf_record,
                       wmf_scene)
from pictures import convert, ours, pillow

CLEAR = None


def render(tmp_path, data, name="picture.emf"):
    (tmp_path / name).write_bytes(data)
    return ours(tmp_path / name)


def strays(picture, reference):
    """How many pixels have a colour that the reference has nowhere within two pixels."""
    low, high = minimum_filter(reference, (5, 5, 1)), maximum_filter(reference, (5, 5, 1))
    return int(((picture < low - 70) | (picture > high + 70)).any(axis=2).sum())


@pytest.mark.parametrize("name", SCENES)
def test_scenes_look_as_libreoffice_renders_them(tmp_path, name):
    pixels = render(tmp_path, SCENES[name](), name).astype(int)
    assert set(np.unique(pixels[..., 3])) == {0, 255}
    picture = np.where(pixels[..., 3:] == 0, 255, pixels[..., :3])
    reference = pillow(REFERENCES / f"{name}.png")[..., :3].astype(int)
    assert strays(picture, reference) + strays(reference, picture) < 30


def filled(color, box=(0, 0, 40, 40)):
    return emf_record(37, 0x80000008) + emf_brush(color) + emf_record(43, *box)


def pair(left, right):
    return dib(np.array([[left, right]], np.uint8))


r = emf_record
WHOLE = [0, 0, 40, 40]
STAR = emf_poly(86, 20, 0, 32, 40, 0, 14, 40, 14, 8, 40)

# Each draws on 40 x 40 pixels, and names the colours of some.
CASES = {
    "excluded rectangle": ([r(29, 10, 10, 20, 20), filled(RED)], {(9, 9): RED, (10, 10): CLEAR, (20, 19): RED}),
    "clip region and its reset": (
        [r(75, 48, 5, 32, 1, 1, 16, *WHOLE, 0, 0, 5, 5), filled(RED), r(75, 0, 5), filled(BLUE, (30, 30, 40, 40))],
        {(4, 4): RED, (5, 5): CLEAR, (35, 35): BLUE}),
    "alternate fill": ([STAR], {(20, 22): CLEAR}),
    "winding fill": ([r(19, 2), STAR], {(20, 22): WHITE}),
    "a line lacks its last pixel": ([r(27, 5, 5), r(54, 15, 5)], {(5, 5): BLACK, (14, 5): BLACK, (15, 5): CLEAR}),
    "clockwise pie": ([r(57, 2), r(47, *WHOLE, 40, 20, 20, 40)], {(28, 28): WHITE, (12, 12): CLEAR}),
    "exclusive or": ([filled(YELLOW), r(20, 7), filled(RED)], {(5, 5): YELLOW ^ RED}),
    "mask and sprite": (
        [filled(GREEN), emf_blit(77, WHOLE, pair([255] * 3, [0] * 3), SRCAND),
         emf_blit(77, WHOLE, pair([0] * 3, [255, 0, 0]), SRCPAINT)], {(5, 5): GREEN, (35, 5): RED}),
    "brush through a mask": (
        [emf_brush(BLUE), emf_blit(77, WHOLE, pair([255] * 3, [0] * 3), 0xB8074A)], {(5, 5): CLEAR, (35, 5): BLUE}),
    "transparent colour": ([emf_blit(116, WHOLE, pair([255, 0, 0], [0, 0, 255]), RED)], {(5, 5): CLEAR, (35, 5): BLUE}),
    "alpha": ([filled(BLUE), emf_blit(114, WHOLE, pair([0] * 4, [128, 0, 0, 128]), 0x01FF0000)],
              {(5, 5): BLUE, (35, 5): 0x7F0080}),
    "rows count from the bottom": ([emf_stretch_dib(WHOLE, tiles(), [0, 0, 20, 20])], {(5, 5): YELLOW}),
    "gradient": ([r(118, *WHOLE, 2, 1, 0, 0, 0, bytes(8), 40, 40, 0xFF00, 0, 0, 1)], {(0, 39): 3, (39, 0): 252}),
    "palette": ([r(49, 4, 0x20300, RED, GREEN), r(48, 4), filled(0x01000001)], {(5, 5): GREEN}),
    "isotropic": ([r(17, 7), r(9, 10, 10), r(11, 40, 20), filled(RED, (0, 0, 10, 10))], {(19, 19): RED, (21, 5): CLEAR}),
    "damaged and unknown records": ([r(86, 0, 0, 0, 0, 1000), r(999), filled(RED)], {(5, 5): RED}),
    "figure of commands": ([r(59), r(56, *WHOLE, 3, 0, 0, 40, 0, 0, 40, bytes([6, 2, 3])), r(60), r(62, *WHOLE)],
                           {(5, 5): WHITE, (35, 35): CLEAR}),
    "the key colour": ([filled(0x010203)], {(5, 5): CLEAR}),
}


def colors_at(pixels, places):
    return {(x, y): int.from_bytes(pixels[y, x, :3], "little") if pixels[y, x, 3] else CLEAR for x, y in places}


@pytest.mark.parametrize("case", CASES)
def test_records(tmp_path, case):
    records, expected = CASES[case]
    assert colors_at(render(tmp_path, emf(records, 40, 40)), expected) == expected


w = wmf_record
SELECT, PAINT_ALL = w(0x12D, 0), w(0x61D, 0x21, 0xF0, 40, 40, 0, 0)
RED_BRUSH = w(0x2FC, 0, RED & 0xFFFF, RED >> 16, 0) + SELECT


def red_box(size):
    return w(0x41B, size, size, 0, 0)
TWO_BOXES = w(0x6FF, 0, 6, 0, 0, 40, 1, 4, 0, 10, 30, 20, 4, 10, 20, 0, 10, 20, 30, 4)
ONE_BIT, HALF_SET = (0, 8, 1, 2, 0x101), 0x00F0

WMF_CASES = {
    "painted region": ([TWO_BOXES, w(0x12B, 0)], {(5, 15): WHITE, (15, 15): CLEAR, (25, 15): WHITE, (5, 25): CLEAR}),
    "clip region": ([TWO_BOXES, w(0x12C, 0), PAINT_ALL], {(29, 19): WHITE, (30, 19): CLEAR, (29, 20): CLEAR}),
    "coloured pattern": ([w(0x142, 5, 0, *pair([255, 0, 0], [0, 0, 255])), SELECT, PAINT_ALL],
                         {(4, 4): RED, (5, 4): BLUE}),
    "one-bit pattern": ([w(0x1F9, *ONE_BIT, bytes(22), HALF_SET), SELECT, w(0x209, RED, 0), PAINT_ALL],
                        {(8, 4): WHITE, (12, 4): RED}),
    "device bitmap": ([w(0xB23, 0x20, 0xCC, 1, 8, 0, 0, 40, 40, 0, 0, *ONE_BIT, HALF_SET)],
                      {(5, 5): WHITE, (35, 5): BLACK}),
    # The picture is 40 pixels wide, and so is its window at first.
    "viewport origin": ([RED_BRUSH, w(0x20D, 10, 20), red_box(10)], {(25, 15): RED, (5, 5): CLEAR, (31, 15): CLEAR}),
    "viewport extent": ([RED_BRUSH, w(0x20E, 20, 20), red_box(30)], {(12, 12): RED, (16, 16): CLEAR}),
    "text mode": ([RED_BRUSH, w(0x20C, 80, 80), w(0x103, 1), red_box(30)],
                  {(25, 25): RED, (31, 31): CLEAR}),
    "metric mode, y upward": ([RED_BRUSH, w(0x103, 2), w(0x20D, 40, 0), red_box(53)],
                              {(10, 30): RED, (10, 10): CLEAR, (30, 30): CLEAR}),
}


@pytest.mark.parametrize("case", WMF_CASES)
def test_wmf_records(tmp_path, case):
    records, expected = WMF_CASES[case]
    assert colors_at(render(tmp_path, wmf(records, WHOLE), "picture.wmf"), expected) == expected


def test_every_way_of_storing_text_draws_the_same(tmp_path):
    def small_text(options, characters, face="Liberation Serif"):
        text = r(108, 2, 2, 2, 0x100 | options, 1, 1.0, 1.0, characters)
        return render(tmp_path, emf([emf_font(-20, face=face), r(18, 1), text], 40, 40))

    wide = small_text(0, "ab".encode("utf-16le"))
    assert 30 < np.count_nonzero(wide[..., 3]) < 300
    assert np.array_equal(small_text(0x200, b"ab"), wide)
    assert np.array_equal(small_text(0x10, bytes([68, 0, 69, 0])), wide)  # glyph numbers
    assert np.array_equal(small_text(0x200, b"ab", "Symbol"), small_text(0, "αβ".encode("utf-16le"), "Times New Roman"))


@pytest.mark.parametrize("wide", [True, False], ids=["wide", "8-bit"])
def test_text_of_many_runs_draws_as_its_runs_do(tmp_path, wide):
    def drawn(text_records):
        return render(tmp_path, emf([emf_font(-20), r(18, 1), *text_records], 80, 60))

    runs = [(4, 4, "Abc"), (20, 30, "xyZ")]
    each = drawn([emf_text(x, y, text, 12) for x, y, text in runs])
    assert np.count_nonzero(each[:30, ..., 3]) > 30 and np.count_nonzero(each[30:, ..., 3]) > 30
    assert np.array_equal(drawn([emf_poly_text(wide, runs, 12)]), each)


def test_a_bare_wmf_is_as_large_as_its_window(tmp_path):
    records = [wmf_record(0x20B, 30, 0), wmf_record(0x20C, -30, 50), wmf_record(0x41B, 30, 10, 20, 0)]
    pixels = render(tmp_path, wmf(records), "bare.wmf")
    assert pixels.shape == (30, 50, 4)
    assert np.array_equal(np.argwhere(pixels[..., 3])[[0, -1]], [[0, 0], [9, 9]])


def test_a_huge_metafile_is_reduced(tmp_path):
    assert render(tmp_path, emf([], 16000, 40)).shape == (20, 8000, 4)


@pytest.mark.parametrize("data", [b"", emf_shapes()[:-30], wmf_scene()[:300], emf([], 0, 10), wmf([wmf_record(0x1E)])],
                         ids=["empty", "cut EMF", "cut WMF", "no frame", "no window"])
def test_refused(tmp_path, data):
    (tmp_path / "bad.emf").write_bytes(data)
    convert(tmp_path / "bad.emf", tmp_path / "out.png", status=1)


@pytest.mark.parametrize("mode, gap", [(1, YELLOW), (2, BLUE)], ids=["transparent", "opaque"])
def test_hatches_lie_on_the_pictures_grid(tmp_path, mode, gap):
    """Each of the six hatches fills two boxes that start at other phases of its period. Its red lines repeat every
    8 pixels from the picture's corner, and between them lies the yellow ground or the blue background colour."""
    def color(value):
        return value & 0xFFFF, value >> 16

    records = [w(0x2FC, 0, *color(YELLOW), 0), SELECT, w(0x61D, 0x21, 0xF0, 80, 120, 0, 0), w(0x2FA, 5, 0, 0, 0, 0),
               w(0x12D, 1), w(0x201, *color(BLUE)), w(0x102, mode)]
    for style in range(6):
        left = 3 + 20 * style
        records += [w(0x2FC, 2, *color(RED), style), w(0x12D, 2 + style),
                    w(0x41B, 36, left + 17, 3, left), w(0x41B, 76, left + 17, 43, left)]
    pixels = render(tmp_path, wmf(records, (0, 0, 120, 80)), "hatches.wmf")[..., :3].astype(int)
    words = pixels[..., 0] | pixels[..., 1] << 8 | pixels[..., 2] << 16
    for style in range(6):
        left = 3 + 20 * style
        upper, lower = words[5:33, left + 1:left + 16], words[45:73, left + 1:left + 16]
        assert set(np.unique(upper)) == {RED, gap}, style
        assert np.array_equal(upper, lower), style
        assert np.array_equal(upper[8:], upper[:-8]) and np.array_equal(upper[:, 8:], upper[:, :-8]), style
