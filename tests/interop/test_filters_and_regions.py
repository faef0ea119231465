"""Blur, shadow, rank filter, magic wand and colour reduction against SciPy and ImageMagick."""
import numpy as np
import pytest
from numpy.testing import assert_array_equal
from scipy import ndimage

from processing import noise, process
from programs import run


def gaussian(pixels, radius):
    return ndimage.gaussian_filter(pixels.astype(float), (radius, radius, 0), mode="nearest")


@pytest.mark.parametrize("radius", [0.4, 1, 5, 20])
@pytest.mark.parametrize("width, height, channels", [(901, 613, 3), (45, 7, 1), (3, 50, 3)])
def test_blur_is_gaussian(radius, width, height, channels):
    pixels = noise(width, height, channels)
    pixels[: height // 2, : width // 2] = 255
    result = process(pixels, "blur", radius, threads=8)
    assert np.abs(result - gaussian(pixels, radius)).max() <= 2
    assert_array_equal(result, process(pixels, "blur", radius, threads=1))


@pytest.mark.parametrize("intensity, fading", [(150, 1), (0, 3)])
def test_shadow_is_the_blurred_and_shifted_silhouette(intensity, fading):
    pixels, opaque = noise(100, 100), np.full((100, 100, 1), 255, np.uint8)
    result, alpha = process(pixels, "shadow", 5, 4, -3, 0x0000FF, intensity, alpha=opaque)
    silhouette = np.pad(opaque, ((16, 17), (16, 17), (0, 0)))
    shadow = ndimage.shift(gaussian(silhouette, 5), (-3, 4, 0), order=0) / fading
    assert np.abs(alpha - np.maximum(silhouette, shadow)).max() <= 2
    assert_array_equal(result[16:116, 16:116], pixels)
    assert (result[((silhouette == 0) & (alpha > 0))[..., 0]] == (0, 0, 255)).all()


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
