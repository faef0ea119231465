"""Icons and cursors against icotool and ImageMagick."""
import struct

import numpy as np
import pytest

from pictures import (HEIGHT, WIDTH, assert_same, convert, gray, magick, opaque, ours, photo, pillow, poster, save,
                      with_alpha)
from programs import run

DEPTHS = [(gray(2), 1), (poster(2), 1), (poster(14), 4), (poster(200), 8), (photo(), 24), (photo(), 32)]


def masked(pixels, bits):
    """With as much transparency as the depth can hold."""
    return with_alpha(pixels, 256 if bits == 32 else 2)


def icotool(path, *arguments):
    run("icotool", "--create", "--output", path, *arguments)
    return path


def patch(path, offset, data):
    content = bytearray(path.read_bytes())
    content[offset:offset + len(data)] = data
    path.write_bytes(content)


@pytest.mark.parametrize("extension, native", [("ico", False), ("ico", True), ("cur", False)])
@pytest.mark.parametrize("pixels, bits", DEPTHS)
def test_reads_what_icotool_writes(tmp_path, pixels, bits, extension, native):
    if bits > 1 or pixels.max() == 255 and pixels.min() == 0:  # icotool spends a palette entry on black
        pixels = masked(pixels, bits)
    options = ["--cursor", "--hotspot-x=5", "--hotspot-y=9"] if extension == "cur" else []
    source = icotool(tmp_path / f"in.{extension}", *options, f"--bit-depth={bits}", save(pixels, tmp_path / "in.png"))
    assert source.read_bytes()[22 + 14] == bits
    assert_same(ours(source, NativePixelFormat=native), pixels)
    if options:
        assert convert(source, tmp_path / "out.png", get=["CURXHotSpot", "CURYHotSpot"]) == {
            "CURXHotSpot": 5, "CURYHotSpot": 9}


def test_the_index_chooses_among_bitmaps_and_png_images(tmp_path):
    images = [poster(14, 16, 16), with_alpha(photo(256, 256)), photo(256, 256)]
    files = [save(image, tmp_path / f"{i}.png") for i, image in enumerate(images)]
    source = icotool(tmp_path / "in.ico", files[0], files[1], f"--raw={files[2]}")
    for index, image in enumerate(images):
        assert_same(ours(source, index=index), image)
    found = convert(source, tmp_path / "out.png", get=["ICOSizes", "ICOBitCounts", "HasAlphaChannel"])
    assert found["ICOSizes"].startswith("16x16,256x256,256x256,0x0") and found["ICOBitCounts"].startswith("4,32,")
    assert not found["HasAlphaChannel"]


def test_a_cursor_counts_its_images_and_refuses_one_it_lacks(tmp_path):
    images = [masked(poster(14, 16, 16), 4), with_alpha(photo(32, 32))]
    files = [save(image, tmp_path / f"{i}.png") for i, image in enumerate(images)]
    source = icotool(tmp_path / "in.cur", "--cursor", "--hotspot-x=3", "--hotspot-y=4", *files)
    for index, image in enumerate(images):
        assert_same(ours(source, index=index), image)
    assert convert(source, tmp_path / "out.png", get=["ImageCount"]) == {"ImageCount": 2}
    for index in 2, -1:
        convert(source, tmp_path / "out.bmp", index=index, status=1)


def test_alpha_that_is_all_zero_gives_way_to_the_mask(tmp_path):
    pixels = with_alpha(photo(), 2)
    source = icotool(tmp_path / "in.ico", "--bit-depth=32", save(pixels, tmp_path / "in.png"))
    data = bytearray(source.read_bytes())
    data[62 + 3:62 + 4 * WIDTH * HEIGHT:4] = bytes(WIDTH * HEIGHT)
    source.write_bytes(data)
    assert_same(ours(source), pixels)


def test_transparent_pixels_take_the_background(tmp_path):
    source = icotool(tmp_path / "in.ico", save(masked(poster(14), 4), tmp_path / "in.png"))
    result = ours(source, ICOBackground="102030")
    assert (result[result[..., 3] == 0] == (0x10, 0x20, 0x30, 0)).all()


def test_a_bitmap_file_named_as_an_icon(tmp_path):
    assert_same(ours(save(photo(), tmp_path / "in.ico", format="BMP"), format_id=6), photo())


def test_refuses_sixteen_bits_and_png_in_a_cursor(tmp_path):
    picture = save(photo(), tmp_path / "in.png")
    source = icotool(tmp_path / "in.ico", picture)
    patch(source, 22 + 14, b"\x10")
    convert(source, tmp_path / "out.png", status=1)
    convert(icotool(tmp_path / "in.cur", "--cursor", f"--raw={picture}"), tmp_path / "out.png", status=1)


@pytest.mark.parametrize("pixels, bits", DEPTHS)
def test_others_read_what_we_write(tmp_path, pixels, bits):
    pixels = masked(pixels, bits)
    target = tmp_path / "out.ico"
    convert(save(pixels, tmp_path / "in.png"), target, ICOSizes=f"{WIDTH}x{HEIGHT}", ICOBitCounts=bits)
    assert f"--bit-depth={bits}" in run("icotool", "--list", target).decode()
    if bits != 24:  # which icotool misreads, in its own files too
        run("icotool", "--extract", "--output", tmp_path / "out.png", target)
        assert_same(pillow(tmp_path / "out.png"), pixels)
    assert_same(magick(target), pixels)


def among_hidden_colours(colors):
    """Pixels of so many colours, and transparent ones of other colours."""
    pixels = with_alpha(poster(colors), 2)
    hidden = pixels[..., 3] == 0
    pixels[hidden, :3] = photo()[hidden]
    return pixels


def judged(icon, bits):
    """The pixels as icotool extracts them, once it has named the depth."""
    assert f"--bit-depth={bits}" in run("icotool", "--list", icon).decode()
    run("icotool", "--extract", "--output", icon.with_suffix(".png"), icon)
    return pillow(icon.with_suffix(".png"))


@pytest.mark.parametrize("pixels, bits", [
    (poster(256), 8), (opaque(poster(256)), 8), (opaque(poster(16)), 4),
    (among_hidden_colours(255), 8), (among_hidden_colours(15), 4),
])
def test_a_palette_that_holds_the_colours_keeps_them(tmp_path, pixels, bits):
    """An entry goes to transparent pixels only where there are some, and their own colours claim none."""
    target = tmp_path / "out.ico"
    convert(save(pixels, tmp_path / "in.png"), target, ICOSizes=f"{WIDTH}x{HEIGHT}", ICOBitCounts=bits)
    assert_same(judged(target, bits), pixels)
    assert_same(magick(target), pixels)


@pytest.mark.parametrize("colors, bits", [(256, 8), (16, 4)])
def test_a_carried_icon_keeps_its_colours(tmp_path, colors, bits):
    pixels = poster(colors)
    source = icotool(tmp_path / "in.ico", f"--bit-depth={bits}", save(pixels, tmp_path / "in.png"))
    convert(source, tmp_path / "out.ico")
    assert_same(judged(tmp_path / "out.ico", bits), pixels)


def test_writes_several_sizes(tmp_path):
    target = tmp_path / "out.ico"
    convert(save(photo(128, 128), tmp_path / "in.png"), target, ICOSizes="64x64,256x256,16x8", ICOBitCounts="8,32,0")
    entries = [struct.unpack_from("<4B2H", target.read_bytes(), 6 + 16 * i) for i in range(3)]
    assert entries == [(64, 64, 255, 0, 0, 0), (0, 0, 0, 0, 1, 32), (16, 8, 0, 0, 1, 24)]
    for index, size in enumerate([(64, 64), (256, 256), (16, 8)]):
        assert np.abs(magick(f"{target}[{index}]")[..., :3] - photo(*size).astype(int)).mean() < 6
