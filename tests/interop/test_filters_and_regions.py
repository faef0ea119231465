"""Blur, shadow, rank filter, magic wand and colour reduction against transcriptions of their arithmetic, SciPy
and ImageMagick."""
import math

import numpy as np
import pytest
from numpy.testing import assert_array_equal
from scipy import ndimage

from processing import noise, process
from programs import run


def gauss_kernel(radius):
    """Weights in fixed point, 65536 = 1, for the distances 0..half width."""
    def bell(d):
        return 1.0 if d == 0 else math.exp(-((d / radius) * (d / radius)) / 2)

    total = 0.0
    for d in range(-100, 101):
        total += bell(d)
    weights = [round(bell(d) * 65536 / total) for d in range(101)]
    half_width = 100
    while half_width > 1 and weights[half_width] == 0:
        half_width -= 1
    return weights[:half_width + 1]


def blurred_along(pixels, weights, axis):
    """One pass; positions beyond an edge take the edge's sample."""
    reach, length = len(weights) - 1, pixels.shape[axis]
    padding = [(0, 0)] * pixels.ndim
    padding[axis] = (reach, reach)
    padded = np.pad(pixels.astype(np.int64), padding, mode="edge")
    total = sum(weights[abs(d)] * np.take(padded, range(reach + d, reach + d + length), axis=axis)
                for d in range(-reach, reach + 1))
    return np.minimum((total + 32768) >> 16, 255).astype(np.uint8)


def blurred(pixels, radius):
    if radius <= 0:
        return pixels
    weights = gauss_kernel(radius)
    return blurred_along(blurred_along(pixels, weights, 1), weights, 0)


def test_kernel_weights_add_up_as_they_should():
    assert [sum(gauss_kernel(r)) * 2 - gauss_kernel(r)[0] for r in (1, 2, 5, 10)] == [65535, 65535, 65539, 65533]
    assert [len(gauss_kernel(r)) - 1 for r in (1, 2, 5, 10)] == [4, 9, 21, 41]


@pytest.mark.parametrize("radius", [0.4, 1, 5, 20])
@pytest.mark.parametrize("width, height, channels", [(901, 613, 3), (45, 7, 1), (3, 50, 3)])
def test_blur_is_the_fixed_point_gaussian(radius, width, height, channels):
    pixels = noise(width, height, channels)
    pixels[: height // 2, : width // 2] = 255
    result = process(pixels, "blur", radius, threads=8)
    assert_array_equal(result, blurred(pixels, radius))
    assert_array_equal(result, process(pixels, "blur", radius, threads=1))
    smooth = ndimage.gaussian_filter(pixels.astype(float), (radius, radius, 0), mode="nearest")
    assert np.abs(result - smooth).max() <= 2


def soft_shadow(pixels, alpha, radius, offset_x, offset_y, color, intensity):
    """The canvas grows by a transparent margin, the alpha channel is blurred, shifted and faded by the intensity, and
    the picture is laid over that shadow with the over operator in whole numbers."""
    margin = max(1, 2 * max(abs(offset_x), abs(offset_y)) + int(5 * radius))
    before, after = margin // 2, margin - margin // 2
    pixels = np.pad(pixels, ((before, after), (before, after), (0, 0))).astype(np.int64)
    own = np.pad(alpha[..., 0], ((before, after), (before, after))).astype(np.int64)
    spread = blurred(own.astype(np.uint8)[..., None], radius)[..., 0].astype(np.int64)
    shade = np.zeros_like(spread)
    height, width = spread.shape
    shade[max(offset_y, 0):height + min(offset_y, 0), max(offset_x, 0):width + min(offset_x, 0)] = \
        spread[max(-offset_y, 0):height + min(-offset_y, 0), max(-offset_x, 0):width + min(-offset_x, 0)]
    fading = 3 - min(max(intensity, 0), 100) / 100 * 2
    faded = (shade / fading).astype(np.int64)

    front, behind = own * 255, faded * (255 - own)
    together = np.maximum(front + behind, 1)
    over = (front[..., None] * pixels + behind[..., None] * np.array(color)) // together[..., None]
    translucent = (own > 0) & (own < 255)
    shadow_only = (own == 0) & (shade > 0)
    result = np.where(translucent[..., None], over, np.where(shadow_only[..., None], color, pixels))
    result_alpha = np.where(translucent, together // 255, np.where(shadow_only, faded, own))
    return result.astype(np.uint8), result_alpha.astype(np.uint8)[..., None]


@pytest.mark.parametrize("radius, offset, intensity", [(5, (4, -3), 150), (5, (4, -3), 0), (2.5, (-7, 0), 60),
                                                      (1, (0, 0), 100)])
def test_shadow_lies_under_a_translucent_object_as_the_over_operator_says(radius, offset, intensity):
    pixels = noise(90, 70)
    alpha = np.zeros((70, 90, 1), np.uint8)
    alpha[10:60, 15:75] = np.random.default_rng(3).choice([0, 1, 64, 128, 200, 254, 255], (50, 60, 1))
    alpha[30:40, 35:55] = 128  # a translucent patch wholly over its own shadow
    result = process(pixels, "shadow", radius, *offset, 0x0000FF, intensity, alpha=alpha)
    expected = soft_shadow(pixels, alpha, radius, *offset, (0, 0, 255), intensity)
    assert_array_equal(result[1], expected[1])
    assert_array_equal(result[0], expected[0])


def test_a_translucent_white_over_its_black_shadow_shows_as_over_black():
    white, alpha = np.full((60, 60, 3), 255, np.uint8), np.zeros((60, 60, 1), np.uint8)
    alpha[10:50, 10:50] = 128
    result, result_alpha = process(white, "shadow", 2, 1, 1, 0, 100, alpha=alpha)
    shown = result.astype(int) * result_alpha // 255  # over a black background
    assert np.abs(shown[30:40, 30:40] - 128).max() <= 1


def test_minimum_takes_the_first_darkest_pixel_of_each_window():
    pixels = noise(23, 17) // 16 + np.uint8(100)
    gray = pixels @ (8, 71, 21) // 100
    expected = np.empty_like(pixels)
    for y, x in np.ndindex(gray.shape):
        window = np.s_[max(y - 2, 0):y + 3, max(x - 2, 0):x + 3]
        expected[y, x] = pixels[window].reshape(-1, 3)[gray[window].argmin()]
    assert_array_equal(process(pixels, "minimum", 2), expected)


def test_minimum_erodes_the_black_of_a_black_and_white_picture():
    black = noise(43, 29, 1)[..., 0] > 20
    inner = np.pad(black[2:-2, 2:-2], 2)
    assert_array_equal(~process(~black[..., None], "minimum", 3)[..., 0], ndimage.binary_erosion(inner, np.ones((3, 3))))


@pytest.mark.parametrize("dilate", [0, 1])
def test_wand_follows_one_arm_of_a_spiral(dilate):
    y, x = np.mgrid[-150:151, -201:200]
    arms = (np.hypot(x, y) / 2 + 2 * np.arctan2(y, x)) % (2 * np.pi) < 3
    pixels = (np.where(arms, 200, 40)[..., None] + noise(401, 301) % 11 + (noise(401, 301, seed=2) < 4)).astype(np.uint8)
    start = tuple(np.argwhere(arms & (np.hypot(x, y) > 60) & (np.hypot(x, y) < 70))[5])
    pixels[start] = 205
    labels, count = ndimage.label((np.abs(pixels.astype(int) - 205) <= 5).all(2))
    region = labels == labels[start]
    assert count > 1 and region.sum() > 1000
    expected = ndimage.binary_dilation(region, np.ones((3, 3))) if dilate else region
    assert_array_equal(process(pixels, "wand", start[1], start[0], 5, dilate)[..., 0], expected * 255)


def photograph_like(width, height):
    """Broad patches of colour under a brightness that varies at every scale."""
    def field(scale, channels, seed):
        values = ndimage.gaussian_filter(noise(width, height, channels, seed=seed).astype(float), (scale, scale, 0))
        return (values - values.mean()) / values.std()

    return np.clip(128 + 22 * field(25, 3, 1) + 40 * field(12, 1, 2) + 10 * field(2, 1, 3), 0, 255).astype(np.uint8)


@pytest.mark.parametrize("colors", [16, 64, 128, 256])
def test_quantizer_error_is_close_to_imagemagicks(colors):
    pixels = photograph_like(400, 300)
    ours = process(pixels, "colors", colors)
    theirs = run("convert", "-size", "400x300", "-depth", 8, "bgr:-", "+dither", "-colors", colors, "-depth", 8, "bgr:-",
                 input=pixels.tobytes())
    ours_error, their_error = (np.sqrt(np.mean((result - pixels.astype(float)) ** 2))
                               for result in (ours, np.frombuffer(theirs, np.uint8).reshape(pixels.shape)))
    assert len(np.unique(ours.reshape(-1, 3), axis=0)) <= colors
    assert ours_error <= 1.25 * their_error


def median_cut(pixels, colors):
    """The palette and the box of every 5-bit cell: the box of largest variance is cut where it separates best,
    along the channel that leaves the least variance."""
    blue, green, red = (pixels[..., c].astype(int).ravel() >> 3 for c in range(3))
    histogram = np.zeros((32, 32, 32), np.int64)
    np.add.at(histogram, (red, green, blue), 1)
    total = red.size

    def box(low, high):
        part = histogram[low[0]:high[0], low[1]:high[1], low[2]:high[2]]
        count = int(part.sum())
        projections = [np.zeros(32, np.int64) for _ in range(3)]
        for c, axes in enumerate([(1, 2), (0, 2), (0, 1)]):
            projections[c][low[c]:high[c]] = part.sum(axis=axes)
        means, variance = [0.0] * 3, 0.0
        if count:
            for c in range(3):
                bins = range(low[c], high[c])
                s = sum(1.0 * j * projections[c][j] for j in bins)
                q = sum(1.0 * j * j * projections[c][j] for j in bins)
                means[c] = s / count
                variance += q - means[c] * means[c] * count
            variance /= total
        return {"low": list(low), "high": list(high), "count": count, "p": projections, "mean": means,
                "variance": variance}

    def best_cut(b, c):
        p, m, n = b["p"][c], b["mean"][c], b["count"]
        start, end = round((b["low"][c] + m) / 2), round((m + b["high"][c]) / 2)
        below, moment, best_score, best = int(p[:start].sum()), 0.0, -1.0, None
        for e in range(start, end + 1):
            below += int(p[e])
            if below == n:
                break
            moment += 1.0 * int(p[e]) * e / n
            score = 1.0 * below / (n - below) * ((m - moment) * (m - moment))
            if score > best_score:
                best_score, best = score, (e if below > 0 else None)
        return best

    def shrunk(b):
        for c in range(3):
            nonzero = np.flatnonzero(b["p"][c])
            b["low"][c], b["high"][c] = int(nonzero[0]), int(nonzero[-1]) + 1
        return b

    boxes = [box((0, 0, 0), (32, 32, 32))]
    while len(boxes) < colors:
        widest = max(range(len(boxes)), key=lambda k: (boxes[k]["variance"], -k))
        if boxes[widest]["variance"] <= 0:
            break
        best = None
        for c in range(3):
            cut = best_cut(boxes[widest], c)
            if cut is None:
                continue
            lower_end, upper_start = list(boxes[widest]["high"]), list(boxes[widest]["low"])
            lower_end[c] = upper_start[c] = cut + 1
            halves = (box(boxes[widest]["low"], lower_end), box(upper_start, boxes[widest]["high"]))
            if best is None or halves[0]["variance"] + halves[1]["variance"] < best[0]["variance"] + best[1]["variance"]:
                best = halves
        if best is None:
            boxes[widest]["variance"] = 0
        else:
            boxes[widest] = shrunk(best[0])
            boxes.append(shrunk(best[1]))

    palette = np.array([[round(b["mean"][c]) << 3 for c in (2, 1, 0)] for b in boxes], np.uint8)  # blue first
    index_map = np.zeros((32, 32, 32), int)
    for k, b in enumerate(boxes):
        index_map[b["low"][0]:b["high"][0], b["low"][1]:b["high"][1], b["low"][2]:b["high"][2]] = k
    return palette, index_map[red, green, blue].reshape(pixels.shape[:2])


@pytest.mark.parametrize("colors", [3, 7, 16, 100])
def test_median_cut_reduces_a_picture_as_its_definition_says(colors):
    pixels = photograph_like(61, 47)
    palette, indexes = median_cut(pixels, colors)
    assert len(palette) == colors
    assert_array_equal(process(pixels, "colors", colors), palette[indexes])


def truncated(numerator, denominator):
    """Integer division that rounds toward zero, as the network's arithmetic does."""
    quotient = np.abs(numerator) // denominator
    return np.where(numerator < 0, -quotient, quotient)


def neural_quant(pixels, colors, quality):
    """The palette and the index of every pixel: a chain of neurons is drawn toward sampled pixels, each sample won
    by the neuron nearest after its head start; the lookup searches outward from the colour's green."""
    height, width = pixels.shape[:2]
    count = width * height
    network = np.repeat((np.arange(colors) * 4096 // colors)[:, None], 3, axis=1).astype(np.int64)  # blue first
    freq = np.full(colors, 65536 // colors, np.int64)
    bias = np.zeros(colors, np.int64)

    if quality != -1:
        factor = math.trunc((100 - quality) / 100 * 29) + 1
    elif count < 2000:
        factor = 1
    else:
        factor = min(max(round((count - 2000) * 13 / 148000 + 2), 1), 30)
    alpha_dec = 30 + (factor - 1) // 3
    samples = count * 3 // (3 * factor)
    delta = max(samples // 100, 1)
    alpha, radius = 1024, colors // 8 * 64

    def powers():
        rad = radius >> 6 if radius >= 128 else 0
        return rad, [alpha * ((rad * rad - i * i) * 256 // (rad * rad)) for i in range(rad)]

    rad, rad_power = powers()
    step = next((prime for prime in (499, 491, 487) if count * 3 % prime != 0), 503)
    flat = pixels.reshape(-1, 3).astype(np.int64) * 16
    position = 0
    for taken in range(1, samples + 1):
        sample = flat[position]
        dist = np.abs(network - sample).sum(axis=1)
        best, winner = int(np.argmin(dist)), int(np.argmin(dist - (bias >> 12)))
        bias += freq >> 10 << 10
        freq -= freq >> 10
        freq[best] += 64
        bias[best] -= 65536
        network[winner] -= truncated((network[winner] - sample) * alpha, 1024)
        for m in range(1, rad):
            for k in (winner + m, winner - m):
                if 0 <= k < colors:
                    network[k] -= truncated((network[k] - sample) * rad_power[m], 1 << 18)
        position += step
        if position >= count:
            position -= count
        if taken % delta == 0:
            alpha -= alpha // alpha_dec
            radius -= radius // 30
            rad, rad_power = powers()

    palette = np.where((network >= -8) & (network <= 4087), (network + 8) >> 4, 255).astype(np.uint8)

    order = list(range(colors))  # the selection sort by green
    for i in range(colors):
        smallest = min(range(i, colors), key=lambda k: (int(palette[order[k], 1]), k))
        order[i], order[smallest] = order[smallest], order[i]
    greens = [int(palette[k, 1]) for k in order]
    net_index = [colors - 1] * 256
    previous, start = 0, 0
    for i, green in enumerate(greens):
        if green != previous:
            net_index[previous] = (start + i) >> 1
            for v in range(previous + 1, green):
                net_index[v] = i
            previous, start = green, i
    net_index[previous] = (start + colors - 1) >> 1

    def index_of(color):
        b, g, r = (int(c) for c in color)
        best, best_distance = -1, 1000
        up, down = net_index[g], net_index[g] - 1
        while up < colors or down >= 0:
            for side in (0, 1):
                k = up if side == 0 else down
                if not 0 <= k < colors:
                    continue
                entry = palette[order[k]]
                distance = abs(int(entry[1]) - g)
                if distance >= best_distance:
                    up, down = (colors, down) if side == 0 else (up, -1)
                    continue
                up, down = (up + 1, down) if side == 0 else (up, down - 1)
                distance += abs(int(entry[0]) - b) + abs(int(entry[2]) - r)
                if distance < best_distance:
                    best_distance, best = distance, order[k]
        return best

    indexes = np.array([index_of(color) for color in pixels.reshape(-1, 3)]).reshape(height, width)
    return palette, indexes


@pytest.mark.parametrize("colors, quality", [(8, -1), (32, 100), (64, -1), (256, 40)])
def test_neural_quant_reduces_a_picture_as_its_definition_says(colors, quality):
    pixels = photograph_like(61, 47)
    palette, indexes = neural_quant(pixels, colors, quality)
    assert_array_equal(process(pixels, "neural", colors, quality), palette[indexes])
