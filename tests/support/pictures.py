"""Test pictures, and the two sides of a codec test: our converter and ImageMagick."""
import io
from pathlib import Path

import numpy as np
from PIL import Image

from programs import BIN, run

WIDTH, HEIGHT = 37, 23  # odd, so that every depth needs row padding


def photo(width=WIDTH, height=HEIGHT):
    """Smooth RGB in which no two channels, and no mirror image, look alike."""
    y, x = np.mgrid[:height, :width]
    across, down = x / max(width - 1, 1), y / max(height - 1, 1)
    return np.dstack([255 - 150 * across, 30 + 200 * down, 100 * across * down]).astype(np.uint8)


def poster(colors, width=WIDTH, height=HEIGHT):
    """RGB of exactly that many colours, with runs as well as noise."""
    random = np.random.default_rng(colors)
    palette = np.stack([random.permutation(256)[:colors] for _ in range(3)], axis=1).astype(np.uint8)
    indexes = random.integers(colors, size=(height, width))
    indexes[1::3, width // 4:] = indexes[1::3, :1]
    indexes.flat[-colors:] = np.arange(colors)
    return palette[indexes]


def gray(levels=256, width=WIDTH, height=HEIGHT):
    """RGB noise of evenly spaced greys from black to white."""
    values = np.random.default_rng(levels).integers(levels, size=(height, width)) * 255 // (levels - 1)
    return np.dstack([values] * 3).astype(np.uint8)


def with_alpha(rgb, levels=256):
    height, width = rgb.shape[:2]
    return np.dstack([rgb, gray(levels, width, height)[::-1, ::-1, 0]])


def opaque(rgb):
    """With an alpha channel that hides nothing."""
    return np.dstack([rgb, np.full(rgb.shape[:2], 255, np.uint8)])


def save(pixels, path, **options):
    """Writes the array with Pillow, and returns the path."""
    Image.fromarray(pixels).save(path, **options)
    return path


def convert(source, target, *, index=None, format_id=None, get=(), status=0, **settings):
    """Runs lumivex-convert with the settings; returns the values named in `get` as the load left them."""
    words = [] if index is None else ["--index", index]
    words += [] if format_id is None else ["--format", format_id]
    for name, value in settings.items():
        words += ["--set", f"{name}={int(value) if isinstance(value, bool) else value}"]
    for name in get:
        words += ["--get", name]
    lines = run(BIN / "lumivex-convert", *words, source, target, status=status).decode().splitlines()
    values = dict(line.split("=", 1) for line in lines)
    return {name: int(value) if value.lstrip("-").isdigit() else value for name, value in values.items()}


def ours(source, **options):
    """The RGBA pixels that we read from the file."""
    target = Path(f"{source}.read.png")
    convert(source, target, **{"BitsPerSample": 8, "SamplesPerPixel": 3} | options)
    return pillow(target)


def pillow(source):
    """The RGBA pixels that Pillow reads."""
    with Image.open(source) as image:
        return np.asarray(image.convert("RGBA"))


def magick(*arguments):
    """The RGBA pixels of the picture that ImageMagick ends up with."""
    return pillow(io.BytesIO(run("convert", *arguments, "-depth", "8", "PNG32:-")))


def assert_same(actual, expected, tolerance=0):
    """Compares RGB or RGBA arrays. The colour under a fully transparent pixel does not count."""
    def visible(pixels):
        if pixels.shape[2] == 3:
            pixels = np.dstack([pixels, np.full(pixels.shape[:2], 255)])
        return pixels.astype(int) * (pixels[..., 3:] > 0)

    assert actual.shape[:2] == expected.shape[:2]
    assert np.abs(visible(actual) - visible(expected)).max() <= tolerance
