"""Turns and flips against Pillow, and the rotation engines against their formulas."""
import math

import numpy as np
import pytest
from numpy.testing import assert_array_equal
from PIL import Image

from processing import noise, process

SHEARS, BILINEAR, BICUBIC = range(3)
BACKGROUND, BACKGROUND_PIXEL = 0x102030, (0x10, 0x20, 0x30)
KINDS = [(1, bool), (1, np.uint8), (1, np.uint16), (3, np.uint8), (4, np.uint8), (3, np.uint16)]


def by_pillow(pixels, change):
    planes = [np.array(change(Image.fromarray(plane.astype(np.int32)))) for plane in pixels.transpose(2, 0, 1)]
    return np.dstack(planes).astype(pixels.dtype)


@pytest.mark.parametrize("channels, dtype", KINDS)
def test_quarter_turns_and_flips_equal_pillows(channels, dtype):
    pixels, alpha = noise(21, 10, channels, dtype), noise(21, 10, 1, seed=2)
    cases = [(("flip", 0), lambda picture: picture.transpose(Image.Transpose.FLIP_LEFT_RIGHT)),
             (("flip", 1), lambda picture: picture.transpose(Image.Transpose.FLIP_TOP_BOTTOM))]
    for angle, smooth in [(90, 0), (90, 1), (180, 1), (-90, 0), (-270, 1), (360, 1), (450, 1)]:
        cases.append((("rotate", angle, smooth, BICUBIC, 0), lambda picture, a=angle: picture.rotate(a, expand=True)))
    for operation, change in cases:
        result, result_alpha = process(pixels, *operation, alpha=alpha)
        assert_array_equal(result, by_pillow(pixels, change), str(operation))
        assert_array_equal(result_alpha, by_pillow(alpha, change), str(operation))


def turned_size(height, width, angle, to_integer=round):
    cos, sin = math.cos(angle * math.pi / 180), math.sin(angle * math.pi / 180)
    return to_integer(abs(cos * height) + abs(sin * width)), to_integer(abs(sin * height) + abs(cos * width))


def source_positions(shape, angle, shrink=0, grow_to=(0, 0)):
    cos, sin = math.cos(angle * math.pi / 180), math.sin(angle * math.pi / 180)
    rows, columns = np.maximum(turned_size(shape[0] - shrink, shape[1] - shrink, angle), grow_to)
    y, x = np.meshgrid(np.arange(rows) - (rows - 1) / 2, np.arange(columns) - (columns - 1) / 2, indexing="ij")
    return x * cos - y * sin + (shape[1] - 1) / 2, x * sin + y * cos + (shape[0] - 1) / 2


def fetch(pixels, x, y, background):
    inside = (x >= 0) & (y >= 0) & (x < pixels.shape[1]) & (y < pixels.shape[0])
    return np.where(inside[..., None], pixels[y * inside, x * inside], background).astype(int)


def nearest(pixels, angle, background):
    u, v = source_positions(pixels.shape, angle)
    return fetch(pixels, np.rint(u).astype(int), np.rint(v).astype(int), background)


def sampled(pixels, angle, background, mode):
    """The picture framed by 3 pixels of background is turned, and the frame cut off again; but the picture stays
    whole where that frame is too narrow."""
    whole = np.add(turned_size(*pixels.shape[:2], angle, lambda size: math.ceil(size - 1e-9)), 6)
    u, v = source_positions((pixels.shape[0] + 6, pixels.shape[1] + 6), angle, shrink=1, grow_to=whole)
    f, g = (u - np.floor(u))[..., None], (v - np.floor(v))[..., None]

    def at(dx, dy):
        return fetch(pixels, np.floor(u).astype(int) - 3 + dx, np.floor(v).astype(int) - 3 + dy, background)

    def weights(t):
        return zip((-1, 0, 1, 2), (-t * (1 - t) ** 2, 1 - 2 * t**2 + t**3, t * (1 + t - t**2), t**2 * (t - 1)))

    if mode == BILINEAR:
        top, bottom = (at(0, dy) + (at(1, dy) - at(0, dy)) * f for dy in (0, 1))
        values = top + (bottom - top) * g
    else:
        values = sum(wx * wy * at(dx, dy) for dx, wx in weights(f) for dy, wy in weights(g)) + 1e-6
    return np.clip(values.astype(int), 0, 255)[3:-3, 3:-3]


def sheared(pixels, angle, background):
    quarters = round(angle / 90)
    pixels, a = np.rot90(pixels, quarters).astype(int), (angle - 90 * quarters) * math.pi / 180
    t, s, (h, w, channels) = abs(math.tan(a / 2)), abs(math.sin(a)), pixels.shape
    w1 = round(h * t + w + 1)
    skew2, h2 = round((w1 - w) * s), round(s * w1 + h + 1)
    skew3, h3 = round(t * (h2 - h - skew2)), h2 - 2 * skew2

    def shear(lines, length, slope, forward, skew, to_integer):
        result = np.full((len(lines), length, channels), background)
        for i, line in enumerate(lines):
            offset = slope * (i if forward else len(lines) - i)
            d, previous = to_integer((offset - round(offset)) * 4096), np.array(background)
            for x, pixel in enumerate([*line] + [np.array(background)] * (d > 0), round(offset) - skew):
                if 0 <= x < length:
                    result[i, x], previous = np.rint((previous * d + pixel * (4096 - d) + 2048) / 4096), pixel
        return np.clip(result, 0, 255)

    first = shear(pixels, w1, t, a > 0, 0, int)
    second = shear(first.swapaxes(0, 1), h2, s, a < 0, skew2, round).swapaxes(0, 1)
    return shear(second[:h3], round(t * h3 + w1 + 1 - 2 * skew3), t, a > 0, skew3, round)


@pytest.mark.parametrize("angle", [10, 33.5, -21, 200, -305, 0.5, 89])
@pytest.mark.parametrize("smooth, mode, formula", [
    (0, BICUBIC, nearest),
    (1, SHEARS, sheared),
    (1, BILINEAR, lambda *arguments: sampled(*arguments, BILINEAR)),
    (1, BICUBIC, lambda *arguments: sampled(*arguments, BICUBIC)),
])
def test_engine_follows_its_formula(angle, smooth, mode, formula):
    pixels, alpha = noise(31, 22), noise(31, 22, 1, seed=2)
    result, result_alpha = process(pixels, "rotate", angle, smooth, mode, BACKGROUND, alpha=alpha)
    assert_array_equal(result, formula(pixels, angle, BACKGROUND_PIXEL))
    assert_array_equal(result_alpha, formula(alpha, angle, (0,)))


@pytest.mark.parametrize("mode", [SHEARS, BILINEAR, BICUBIC])
def test_threads_change_no_byte_and_opaque_stays_opaque(mode):
    pixels, alpha = noise(800, 600), np.full((600, 800, 1), 255, np.uint8)
    alone, shared = (process(pixels, "rotate", 30, 1, mode, 0, alpha=alpha, threads=n) for n in (1, 8))
    assert_array_equal(shared[0], alone[0])
    assert mode == SHEARS or shared[0].shape == (920, 994, 3)
    assert (shared[1][300:620, 330:660] == 255).all() and shared[1][0, 0] == 0


@pytest.mark.parametrize("angle", [0.5, -3, 92, 30])
def test_a_smooth_turn_keeps_every_pixel_of_the_picture(angle):
    opaque = np.full((600, 800, 1), 255, np.uint8)
    _, alpha = process(noise(800, 600), "rotate", angle, 1, BILINEAR, 0, alpha=opaque)
    assert (np.array(alpha.shape[:2]) >= turned_size(600, 800, angle, math.floor)).all()
    assert abs(alpha.sum() / 255 - 800 * 600) < 10
    assert alpha[[0, -1]].max() < 255 and alpha[:, [0, -1]].max() < 255


def test_black_and_white_picture_and_its_alpha_turn_alike():
    bits = np.zeros((40, 60, 1), bool)
    bits[:20, 30:] = True
    result, alpha = process(bits, "rotate", 30, 1, SHEARS, 0, alpha=bits * np.uint8(255))
    assert result.shape == (64, 71, 1)
    assert_array_equal(result, alpha == 255)
    reference = by_pillow(bits, lambda picture: picture.rotate(30, expand=True))
    assert np.abs(np.argwhere(result).mean(0) - np.argwhere(reference).mean(0)).max() < 2
