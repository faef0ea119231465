"""Portable anymaps and wireless bitmaps, read and written, against netpbm and ImageMagick."""
import numpy as np
import pytest
from PIL import Image

from pictures import HEIGHT, WIDTH, assert_same, convert, gray, magick, ours, photo, pillow, save
from programs import run


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("plain", [False, True])
@pytest.mark.parametrize("pixels, extension, maximum", [
    (gray(2), "pbm", None), (gray(16), "pgm", 15), (gray(), "pgm", 255), (gray(), "pgm", 65535),
    (photo(), "ppm", 255), (photo(), "ppm", 510), (photo(), "ppm", 65535),
])
def test_reads_what_netpbm_writes(tmp_path, pixels, extension, maximum, plain, native):
    data = run("convert", save(pixels, tmp_path / "in.png"), f"{extension}:-")
    if maximum:
        data = run("pamdepth", maximum, input=data)
    source = tmp_path / f"in.{extension}"
    source.write_bytes(run("pamtopnm", "-plain", input=data) if plain else data)
    assert_same(ours(source, NativePixelFormat=native), pixels)


@pytest.mark.parametrize("data, expected, comments", [
    (b"P1 4 1 01# 11\n01", [255, 0, 255, 0], ""),
    (b"# a \nP2#b\r3\n#c\n1 # d\n15\n15 # 9 9\n3 99", [255, 51, 255], "a,b,c,d"),
    (b"P5 2 1 255\n#\n", [35, 10], ""),
])
def test_comments(tmp_path, data, expected, comments):
    source = tmp_path / "in.pxm"
    source.write_bytes(data)
    assert ours(source)[0, :, 0].tolist() == expected
    assert convert(source, tmp_path / "out.png", get=["PXMComments"]) == {"PXMComments": comments}


@pytest.mark.parametrize("data", [b"P5 1 1 0 a", b"P5 1 1 65536 aaa", b"P7 1 1 255 a", b"P6 0 1 255 abc", b"P3 1 1 255 1 2"])
def test_refuses(tmp_path, data):
    (tmp_path / "in.pxm").write_bytes(data)
    convert(tmp_path / "in.pxm", tmp_path / "out.png", status=1)


@pytest.mark.parametrize("pixels, bits, samples, header", [
    (gray(2), 1, 1, "P4 {} {}\n"), (gray(), 8, 1, "P5 {} {} 255\n"),
    (photo(), 8, 3, "P6 {} {} 255\n"), (photo(), 16, 3, "P6 {} {} 65535\n"),
])
def test_others_read_what_we_write(tmp_path, pixels, bits, samples, header):
    source, target = save(pixels, tmp_path / "in.png"), tmp_path / "out.pxm"
    convert(source, target, BitsPerSample=bits, SamplesPerPixel=samples)
    assert target.read_bytes().startswith(header.format(WIDTH, HEIGHT).encode())
    convert(source, target, BitsPerSample=bits, SamplesPerPixel=samples, PXMComments="one,two\n1 1")
    assert_same(magick(f"pnm:{target}"), pixels)


@pytest.mark.parametrize("width", [37, 200])
def test_wbmp_in_both_directions(tmp_path, width):
    pixels = gray(2, width=width)
    source, target = tmp_path / "in.wbmp", tmp_path / "out.wbmp"
    run("convert", save(pixels, tmp_path / "in.png"), source)
    assert_same(ours(source), pixels)
    convert(tmp_path / "in.png", target)
    (tmp_path / "out.pbm").write_bytes(run("wbmptopbm", target))
    assert_same(pillow(tmp_path / "out.pbm"), pixels)


@pytest.mark.parametrize("header", [b"\x01\x00\x08\x01", b"\x00\x60\x08\x01", b"\x00\x00\x00\x01"])
def test_refuses_other_wbmp_types_and_fixed_headers_and_empty_sides(tmp_path, header):
    (tmp_path / "in.wbmp").write_bytes(header + b"\xff" * 8)
    convert(tmp_path / "in.wbmp", tmp_path / "out.png", status=1)


@pytest.mark.parametrize("size, expected", [((100, 300), (85, 255)), ((900, 2), (255, 1)), ((100, 510), (50, 255)),
                                            ((256, 256), (255, 255)), ((255, 200), (255, 200))])
def test_a_large_wbmp_is_cut_at_the_top_left(tmp_path, size, expected):
    pixels = gray(2, width=size[1], height=size[0])
    convert(save(pixels, tmp_path / "in.png"), tmp_path / "out.wbmp")
    (tmp_path / "out.pbm").write_bytes(run("wbmptopbm", tmp_path / "out.wbmp"))
    assert_same(pillow(tmp_path / "out.pbm"), pixels[:expected[0], :expected[1]])


def deep_graymap(folder, seed=3):
    """By netpbm, of words whose two bytes differ."""
    words = np.random.default_rng(seed).integers(65536, size=(HEIGHT, WIDTH), dtype=np.uint16).astype(">u2")
    (folder / "in.pgm").write_bytes(run("rawtopgm", "-bpp", 2, "-maxval", 65535, WIDTH, HEIGHT, input=words.tobytes()))
    return folder / "in.pgm"


def deep_pixmap(folder):
    """By netpbm, from three graymaps of words."""
    for seed, channel in enumerate("rgb"):
        deep_graymap(folder, seed).rename(folder / f"{channel}.pgm")
    (folder / "in.ppm").write_bytes(run("rgb3toppm", *(folder / f"{channel}.pgm" for channel in "rgb")))
    return folder / "in.ppm"


def plain(make):
    """The same samples as text."""
    def plain_form(folder):
        source = make(folder)
        source.write_bytes(run("pnmtoplainpnm", source))
        return source
    return plain_form


def palette(*colors):
    """A palette PNG by Pillow: of one bit for two colours, else of eight."""
    def make(folder):
        image = Image.fromarray((np.indices((HEIGHT, WIDTH)).sum(axis=0) % len(colors)).astype(np.uint8), "P")
        entries = bytes(np.array(colors, np.uint8).flat)
        if len(colors) == 2:
            image.putpalette(entries)
            image.save(folder / "in.png", bits=1)
        else:
            image.putpalette(entries.ljust(768, b"\0"))
            image.save(folder / "in.png")
        return folder / "in.png"
    return make


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("make, extension, header", [
    (deep_graymap, "pgm", "P5 {} {} 65535\n"),
    (plain(deep_graymap), "pgm", "P5 {} {} 65535\n"),
    (plain(deep_pixmap), "ppm", "P6 {} {} 65535\n"),
    (palette((200, 30, 40), (20, 60, 220), (9, 9, 9), (90, 200, 10), (1, 2, 3)), "ppm", "P6 {} {} 255\n"),
    (palette(*[(level,) * 3 for level in (0, 60, 120, 180, 240)]), "ppm", "P5 {} {} 255\n"),
    (palette((200, 30, 40), (20, 60, 220)), "ppm", "P6 {} {} 255\n"),
    (palette((0, 0, 0), (255, 255, 255)), "ppm", "P4 {} {}\n"),
])
def test_a_copy_keeps_depth_and_colours(tmp_path, make, extension, header, native):
    source, target = make(tmp_path), tmp_path / f"out.{extension}"
    convert(source, target, NativePixelFormat=native)
    assert target.read_bytes().startswith(header.format(WIDTH, HEIGHT).encode())
    assert_same(magick(f"pnm:{target}"), magick(source))
    if native and "65535" in header:
        assert run("pnmtoplainpnm", target).split()[4:] == run("pnmtoplainpnm", source).split()[4:]
