#!/usr/bin/python3
"""Draws the library's four preset pictures into resources/imageio/presets/."""
import struct
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, PngImagePlugin

FOLDER = Path(__file__).resolve().parents[1] / "resources/imageio/presets"


def note():
    """A pinned sheet with a soft shadow."""
    image = Image.new("RGBA", (162, 159))
    ImageDraw.Draw(image).rectangle((12, 18, 154, 153), fill=(0, 0, 0, 110))
    image = image.filter(ImageFilter.GaussianBlur(3))
    draw = ImageDraw.Draw(image)
    draw.rectangle((8, 13, 150, 149), fill="#fffdf2", outline="#b9b4a0")
    draw.rectangle((18, 29, 139, 118), fill="#dde5ea")
    draw.ellipse((72, 6, 86, 20), fill="#d32f2f", outline="#8e1c1c")
    return image


def film():
    image = Image.new("RGB", (112, 100), "#202020")
    draw = ImageDraw.Draw(image)
    draw.rectangle((13, 1, 94, 97), fill="#dde5ea")
    for top in range(4, 100, 12):
        for left in (3, 100):
            draw.rounded_rectangle((left, top, left + 6, top + 6), 1, fill="white")
    return image


def paletted(size, colors):
    image = Image.new("P", size)
    image.putpalette([part for color in colors for part in color] + [0] * 3 * (256 - len(colors)))
    return image, ImageDraw.Draw(image)


def label():
    """A luggage label; entry 0 is transparent."""
    image, draw = paletted((163, 108), [(255, 255, 255), (232, 204, 148), (140, 108, 56), (221, 229, 234)])
    draw.polygon([(2, 36), (24, 4), (159, 4), (159, 103), (24, 103), (2, 71)], fill=1, outline=2)
    draw.ellipse((10, 48, 20, 58), fill=0, outline=2)
    draw.rectangle((30, 14, 146, 91), fill=3)
    image.info["transparency"] = 0
    return image


def frame():
    """Wood, lightest along the middle of its moulding."""
    shades = [(170 - 9 * step, 120 - 8 * step, 70 - 5 * step) for step in range(9)]
    image, draw = paletted((150, 150), [(221, 229, 234)] + shades)
    for ring in range(17):
        draw.rectangle((ring, ring, 149 - ring, 149 - ring), outline=1 + abs(ring - 8))
    draw.rectangle((131, 17, 132, 132), fill=9)
    draw.rectangle((17, 131, 132, 132), fill=9)
    return image


def main():
    for drawing in (note, film, label, frame):
        image = drawing()
        chunks = PngImagePlugin.PngInfo()
        chunks.add(b"bKGD", b"\0" if image.mode == "P" else struct.pack(">3H", 255, 255, 255))
        image.save(FOLDER / f"{drawing.__name__}.png", dpi=(300, 300), pnginfo=chunks)


if __name__ == "__main__":
    main()
