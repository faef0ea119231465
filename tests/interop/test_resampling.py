"""Every resampling filter against its formula, written out in NumPy."""
import math

import numpy as np
import pytest
from numpy.testing import assert_array_equal

from processing import noise, process

(NONE, TRIANGLE, HERMITE, BELL, BSPLINE, LANCZOS, MITCHELL, BOX, LINEAR,
 FAST_LINEAR, BILINEAR, BICUBIC, BLACK_WINS, WHITE_WINS) = range(14)


def pieces(*parts):
    """An even function, given as (end, formula) pairs."""
    return lambda x: next((formula(abs(x)) for end, formula in parts if abs(x) < end), 0)


def sinc(x):
    return math.sin(math.pi * x) / (math.pi * x) if x else 1


KERNELS = {
    TRIANGLE: (1, pieces((1, lambda x: 1 - x))),
    HERMITE: (1, pieces((1, lambda x: (2 * x - 3) * x**2 + 1))),
    BELL: (1.5, pieces((0.5, lambda x: 0.75 - x**2), (1.5, lambda x: 0.5 * (x - 1.5) ** 2))),
    BSPLINE: (2, pieces((1, lambda x: x**3 / 2 - x**2 + 2 / 3), (2, lambda x: (2 - x) ** 3 / 6))),
    LANCZOS: (3, pieces((3, lambda x: sinc(x) * sinc(x / 3)))),
    MITCHELL: (2, pieces((1, lambda x: (7 * x**3 - 12 * x**2 + 16 / 3) / 6),
                         (2, lambda x: (-7 / 3 * x**3 + 12 * x**2 - 20 * x + 32 / 3) / 6))),
    BOX: (1, lambda x: -0.5 < x <= 0.5),
    LINEAR: (1, pieces((1, lambda x: 1 - x))),
}
CUBIC = pieces((1, lambda t: t**3 - 2 * t**2 + 1), (2, lambda t: -t**3 + 5 * t**2 - 8 * t + 4))


def across_then_down(pixels, size, across, down=None):
    """Each of the two scales the first axis of an array to a given length."""
    wide = across(pixels.swapaxes(0, 1).astype(np.int64), size[0]).swapaxes(0, 1)
    return (down or across)(wide, size[1])


def by_kernel(pixels, size, filter_):
    support, kernel = KERNELS[filter_]

    def scale_axis(lines, m):
        n = len(lines)
        scale = m / n if 1 in (m, n) else (m - 1) / (n - 1)
        stretch, reach = (1 / scale, support / scale) if scale < 1 else (1, support)
        result = []
        for centre in (i / scale for i in range(m)):
            taps = range(math.floor(centre - reach), math.ceil(centre + reach) + 1)
            weights = [round(kernel((centre - j) / stretch) * 256 / stretch) for j in taps]
            mirrored = np.clip([-j if j < 0 else 2 * n - 1 - j if j >= n else j for j in taps], 0, n - 1)
            result.append(np.tensordot(weights, lines[mirrored], 1) // sum(weights))
        return np.clip(result, 0, 255)

    return across_then_down(pixels, size, scale_axis)


def interpolated(lines, m):
    position = np.arange(m) / (m / len(lines))
    first = position.astype(int)
    fraction = ((position - first) * 131072).astype(int)[:, None, None]
    return lines[first] + ((lines[np.minimum(first + 1, len(lines) - 1)] - lines[first]) * fraction >> 17)


def fast_linear(pixels, size):
    def scale_axis(lines, m, slack=0):
        ratio = m / len(lines)
        if ratio > 1:
            return interpolated(lines, m)
        windows = [lines[int(i / ratio):int(min(i + 1, m - 1) / ratio + slack) + 1] for i in range(m)]
        return np.array([window.sum(0) // len(window) for window in windows])

    return across_then_down(pixels, size, lambda lines, m: scale_axis(lines, m, 1e-10), scale_axis)


def nearest(pixels, size):
    return across_then_down(pixels, size, lambda lines, m: lines[(len(lines) / m * np.arange(m)).astype(int)])


def area_weighted(pixels, size, bicubic):
    """Unrounded, so that a value at a tie may go either way."""
    top = np.iinfo(pixels.dtype).max

    def cut(n, m):
        """The pieces between the two sets of boundaries: a matrix that samples them, and one that averages them."""
        ends = np.array(sorted({*range(m, n * m + 1, m), *range(n, n * m + 1, n)}))  # in units of 1 / m
        sample, average = np.zeros((len(ends), n)), np.zeros((m, len(ends)))
        for k, (end, length) in enumerate(zip(ends, np.diff(ends, prepend=0))):
            line = (end - 1) // m
            fraction = end / m - line
            taps = {d: CUBIC(fraction - d) for d in (-1, 0, 1, 2)} if bicubic else {0: 1 - fraction, 1: fraction}
            for offset, weight in (taps if m > n else {0: 1}).items():
                sample[k, min(max(line + offset, 0), n - 1)] += weight
            average[(end - 1) // n, k] = length / n
        return sample, average

    (sample_x, average_x), (sample_y, average_y) = cut(pixels.shape[1], size[0]), cut(pixels.shape[0], size[1])
    values = np.clip(sample_x @ pixels, 0, top)
    if bicubic and size[1] > pixels.shape[0]:
        values = np.rint(values)
    return np.tensordot(average_y, average_x @ np.clip(np.tensordot(sample_y, values, 1), 0, top), 1)


def projected(winners, size, white_wins):
    def scale_axis(lines, m):
        ends = [int(len(lines) / m * i) for i in range(m)]
        return np.array([lines[first:last + 1].any(0) for first, last in zip([0] + ends, ends)])

    return across_then_down(winners, size, scale_axis) == white_wins


def expected_pixels(pixels, size, filter_):
    if filter_ in (BILINEAR, BICUBIC):
        return area_weighted(pixels, size, filter_ == BICUBIC)
    if filter_ in (BLACK_WINS, WHITE_WINS):
        winners = (pixels > 128 if filter_ == WHITE_WINS else pixels < 128).all(2, keepdims=True)
        return projected(winners, size, filter_ == WHITE_WINS)
    return expected_plane(pixels, size, filter_)


def expected_plane(plane, size, filter_):
    if filter_ in KERNELS:
        return by_kernel(plane, size, filter_)
    return nearest(plane, size) if filter_ == NONE else fast_linear(plane, size)


def assert_rounds_to(result, expected):
    assert result.shape == expected.shape
    assert np.abs(result.astype(float) - expected).max() <= 0.501


@pytest.mark.parametrize("filter_", range(14))
@pytest.mark.parametrize("size", [(37, 29), (151, 113), (120, 19), (67, 70), (1, 1)])
def test_filter_follows_its_formula(filter_, size):
    pixels, alpha = noise(67, 43), noise(67, 43, 1, seed=2)
    result, result_alpha = process(pixels, "resample", *size, filter_, alpha=alpha)
    assert_rounds_to(result, expected_pixels(pixels, size, filter_))
    assert_array_equal(result_alpha, expected_plane(alpha, size, filter_))


@pytest.mark.parametrize("filter_", range(14))
def test_eight_threads_change_no_byte(filter_):
    pixels, alpha = noise(901, 613), noise(901, 613, 1, seed=2)
    alone, shared = (process(pixels, "resample", 397, 701, filter_, alpha=alpha, threads=n) for n in (1, 8))
    assert_array_equal(shared[0], alone[0])
    assert_array_equal(shared[1], alone[1])
    assert_array_equal(shared[1], expected_plane(alpha, (397, 701), filter_))


@pytest.mark.parametrize("channels", [1, 3])
def test_sixteen_bits_stay_sixteen_bits(channels):
    pixels = noise(23, 17, channels, np.uint16)
    assert_rounds_to(process(pixels, "resample", 51, 10, BICUBIC), area_weighted(pixels, (51, 10), bicubic=True))


def test_black_and_white_source():
    bits = noise(61, 37, 1, bool)
    gray = np.repeat(bits, 3, 2) * np.uint8(255)
    assert_array_equal(process(bits, "resample", 25, 50, LANCZOS), by_kernel(gray, (25, 50), LANCZOS))
    assert_array_equal(process(bits, "resample", 25, 50, BILINEAR), across_then_down(gray, (25, 50), interpolated))
    assert_array_equal(process(bits, "resample", 50, 30, WHITE_WINS), projected(bits, (50, 30), True))
    assert_array_equal(process(bits, "resample", 50, 30, BLACK_WINS), projected(~bits, (50, 30), False))

    f, g = 61 / 25, 37 / 11
    windows = [[gray[max(int(y * g - g / 2), 0):int(y * g + int(g) / 2) + 1,
                     max(int(x * f - f / 2), 0):int(x * f + f / 2) + 1] for x in range(25)] for y in range(11)]
    means = [[[int(window.sum()) // window.size] * 3 for window in row] for row in windows]
    assert_array_equal(process(bits, "resample", 25, 11, FAST_LINEAR), means)


@pytest.mark.parametrize("filter_", [TRIANGLE, BSPLINE, LANCZOS, FAST_LINEAR, BICUBIC])
@pytest.mark.parametrize("source, size", [((1, 1), (40, 3)), ((4000, 40), (3, 40)), ((40, 70000), (40, 1))])
def test_extreme_scales_keep_a_flat_colour(filter_, source, size):
    pixels = np.full((source[1], source[0], 3), (10, 200, 255), np.uint8)
    result, alpha = process(pixels, "resample", *size, filter_, alpha=pixels[..., 1:2].copy())
    assert result.shape == (size[1], size[0], 3)
    assert (result == (10, 200, 255)).all() and (alpha == 200).all()
