"""GIF, read and written, against ImageMagick and Pillow."""
import struct

import numpy as np
import pytest
from PIL import Image

from pictures import (HEIGHT, WIDTH, assert_same, convert, gray, magick, opaque, ours, photo, pillow, poster, save,
                      with_alpha)
from programs import run

LARGE = poster(256, 301, 200)  # fills the code table several times
INTERLACE = ["None", "GIF"]


@pytest.mark.parametrize("interlace", INTERLACE)
@pytest.mark.parametrize("pixels", [
    gray(2, 9, 5), poster(2), poster(5, 17, 2), with_alpha(poster(100), 2), LARGE, np.full((100, 100, 3), 7, np.uint8)])
def test_reads_what_imagemagick_writes(tmp_path, pixels, interlace):
    source = tmp_path / "in.gif"
    run("convert", save(pixels, tmp_path / "in.png"), "-interlace", interlace, source)
    assert_same(ours(source), pixels)
    assert_same(ours(source, NativePixelFormat=True), pixels)


def test_reads_on_with_a_full_table(tmp_path):
    indexes = np.random.default_rng(1).integers(256, size=(80, 80))
    number, length, width, next_code = 256, 9, 9, 257  # the clear code, then nothing but literals
    for code in [*indexes.flat, 257]:
        number |= int(code) << length
        length += width
        next_code += 1
        width += next_code == 1 << width and width < 12
    data = number.to_bytes((length + 7) // 8, "little")
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    source = tmp_path / "in.gif"
    source.write_bytes(b"GIF89a" + struct.pack("<HHBBB", 80, 80, 0xF7, 0, 0) + np.random.default_rng(2).bytes(768) +
                       b"," + struct.pack("<HHHHB", 0, 0, 80, 80, 0) + b"\x08" + blocks + b"\0;")
    assert_same(ours(source), pillow(source))


@pytest.mark.parametrize("cut, status", [(1, 0), (2, 1), (1000, 1)])  # the trailer; the terminator; image data
def test_a_file_cut_inside_its_image_data_is_refused(tmp_path, cut, status):
    source = tmp_path / "in.gif"
    run("convert", save(LARGE, tmp_path / "in.png"), source)
    whole = source.read_bytes()
    assert whole.endswith(b"\0;")
    source.write_bytes(whole[:-cut])
    convert(source, tmp_path / "out.png", status=status)
    if status == 0:
        assert_same(pillow(tmp_path / "out.png"), LARGE)


@pytest.mark.parametrize("disposals", [(1, 1, 1), (1, 2, 1), (1, 3, 3), (2, 3, 2), (3, 1, 2)])
def test_composes_frames_as_imagemagick_does(tmp_path, disposals):
    frames = [(with_alpha(poster(20), 2), "+0+0"), (with_alpha(poster(7, 15, 11), 2), "+3+2"),
              (poster(3, 15, 11), "+11+7"), (gray(2, 9, 5), "+20+15")]
    words = []
    for i, ((pixels, offset), disposal) in enumerate(zip(frames, (*disposals, 1))):
        words += ["-dispose", disposal, "-delay", 10 + i, "-page", f"{WIDTH}x{HEIGHT}{offset}", save(pixels, tmp_path / f"{i}.png")]
    source = tmp_path / "in.gif"
    run("convert", *words, source)
    run("convert", source, "-coalesce", f"PNG32:{tmp_path}/screen%d.png")
    for index in range(len(frames)):
        assert_same(ours(source, index=index), pillow(tmp_path / f"screen{index}.png"))
    found = convert(source, tmp_path / "out.png", index=2,
                    get=["ImageCount", "GIFDelayTime", "GIFXPos", "Width", "Height"])
    assert found == {"ImageCount": 4, "GIFDelayTime": 12, "GIFXPos": 0, "Width": WIDTH, "Height": HEIGHT}


def test_black_and_white_frames_compose_to_one_bit(tmp_path):
    black = np.zeros((HEIGHT, WIDTH, 3), np.uint8)
    frames = []
    for pixels in (gray(2), black):
        convert(save(pixels, tmp_path / "in.png"), tmp_path / "frame.gif", BitsPerSample=1, GIFDisposalMethod=1)
        frames.append((tmp_path / "frame.gif").read_bytes())
    source = tmp_path / "in.gif"
    source.write_bytes(frames[0][:-1] + frames[1][13 + 6:])
    for index, pixels in enumerate((gray(2), black)):
        assert convert(source, tmp_path / "out.png", index=index, get=["PixelFormat"]) == {"PixelFormat": 1}
        assert_same(pillow(tmp_path / "out.png"), pixels)


@pytest.mark.parametrize("extension", ["gif", "bmp", "pcx", "ppm"])
def test_a_screen_composed_of_frames_of_two_colours_keeps_all_of_theirs(tmp_path, extension):
    """Each frame's table holds two colours, which the screen holds more of than one bit can tell apart."""
    frames = [(np.full((30, 40, 3), (255, 0, 0), np.uint8), "+0+0"),
              (np.full((10, 20, 3), (0, 0, 255), np.uint8), "+5+5"),
              (np.full((10, 10, 3), (0, 255, 0), np.uint8), "+20+15")]
    words = []
    for i, (pixels, offset) in enumerate(frames):
        words += ["-dispose", "none", "-page", f"40x30{offset}", save(pixels, tmp_path / f"{i}.png")]
    source, target = tmp_path / "in.gif", tmp_path / f"out.{extension}"
    run("convert", *words, source)
    run("convert", source, "-coalesce", f"PNG24:{tmp_path}/screen%d.png")
    convert(source, target, index=2)
    assert_same(magick(target), pillow(tmp_path / "screen2.png"))


@pytest.mark.parametrize("interlaced", [False, True])
@pytest.mark.parametrize("pixels, bits, flags", [
    (gray(2, 9, 5), 1, 0x80),
    (with_alpha(gray(2), 2), 1, 0x91),
    (poster(4, 17, 2), 2, 0x91),
    (poster(16), 4, 0xB3),
    (with_alpha(poster(255), 2), 8, 0xF7),
    (LARGE, 16, 0xF7),
])
def test_writes_every_depth(tmp_path, pixels, bits, flags, interlaced):
    target = tmp_path / "out.gif"
    convert(save(pixels, tmp_path / "in.png"), target, BitsPerSample=bits, GIFInterlaced=interlaced)
    assert target.read_bytes()[10] == flags
    assert run("identify", "-format", "%[interlace]", target).decode() == INTERLACE[interlaced]
    assert_same(magick(target), pixels)
    assert_same(pillow(target), pixels)


def transparency_flag(path):
    data = path.read_bytes()
    return data[data.index(b"\x21\xf9\x04") + 3] & 1


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("index", [None, 0, 1])
def test_an_alpha_channel_that_hides_nothing_reserves_no_entry(tmp_path, index, native):
    """A picture of as many colours as the table holds keeps them all, also where a load left an opaque alpha channel
    behind, as the frames of an animation do."""
    source, target = tmp_path / "in.png", tmp_path / "out.gif"
    if index is None:
        save(opaque(poster(256)), source)
        expected, size_code = poster(256), 7
    else:
        frames = [save(poster(16, 15, 11 + i), tmp_path / f"{i}.png") for i in range(2)]
        source = tmp_path / "in.gif"
        run("convert", *frames, source)
        expected, size_code = magick(f"{source}[{index}]"), 3
    convert(source, target, index=index, NativePixelFormat=native)
    assert target.read_bytes()[10] & 7 == size_code and transparency_flag(target) == 0
    assert_same(pillow(target), expected)
    assert_same(magick(target), expected)


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("shared", [False, True])  # as Pillow pads a palette with black, which pixels may have
def test_a_transparent_entry_that_no_pixel_uses_hides_nothing(tmp_path, native, shared):
    """As Pillow writes it: the frame's colours take 15 of the 16 entries, and the last one is transparent."""
    source, target = tmp_path / "in.gif", tmp_path / "out.gif"
    image = Image.fromarray((np.indices((HEIGHT, WIDTH)).sum(axis=0) % 15).astype(np.uint8), "P")
    palette = np.random.default_rng(4).integers(256, size=(16, 3), dtype=np.uint8)
    if shared:
        palette[15] = palette[0]
    image.putpalette(palette.tobytes())
    image.save(source, transparency=15)
    expected = pillow(source)
    assert expected[..., 3].min() == 255
    convert(source, target, NativePixelFormat=native)
    assert_same(pillow(target), expected)
    assert_same(magick(target), expected)


@pytest.mark.parametrize("native", [False, True])
def test_a_screen_that_the_last_frame_shows_through_hides_nothing(tmp_path, native):
    """The last frame's transparent entry is red, and the red of the frame before shows through it."""
    source, target = tmp_path / "in.gif", tmp_path / "out.gif"
    indexes = np.zeros((HEIGHT, WIDTH), np.uint8)
    indexes[:, WIDTH // 2:] = 1
    first = Image.fromarray(indexes, "P")
    indexes[3:6, 3:6] = 2
    last = Image.fromarray(np.where(indexes == 2, 2, 0).astype(np.uint8), "P")
    for frame in (first, last):
        frame.putpalette([255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0])
    last.info["transparency"] = 0
    first.save(source, save_all=True, append_images=[last], disposal=1, optimize=False)
    run("convert", source, "-coalesce", f"PNG32:{tmp_path}/screen%d.png")
    convert(source, target, index=1, NativePixelFormat=native)
    assert transparency_flag(target) == 0
    assert_same(magick(target), pillow(tmp_path / "screen1.png"))


@pytest.mark.parametrize("present", [True, False])
def test_a_transparent_colour_hides_its_own_pixels_only(tmp_path, present):
    pixels = poster(9)
    color = pixels[0, 0] if present else np.array([1, 2, 3], np.uint8)
    assert (pixels == color).all(axis=2).any() == present
    target = tmp_path / "out.gif"
    convert(save(pixels, tmp_path / "in.png"), target, GIFTransparent=True, GIFTranspColor=bytes(color).hex())
    expected = opaque(pixels)
    expected[(pixels == color).all(axis=2), 3] = 0
    assert transparency_flag(target) == present
    assert_same(pillow(target), expected)
    assert_same(magick(target), expected)


def test_reduces_a_photograph(tmp_path):
    convert(save(photo(200, 100), tmp_path / "in.png"), tmp_path / "out.gif")
    assert np.abs(pillow(tmp_path / "out.gif")[..., :3].astype(int) - photo(200, 100)).mean() < 5


def test_writes_position_timing_and_comments(tmp_path):
    source, target = save(poster(9), tmp_path / "in.png"), tmp_path / "out.gif"
    convert(source, target, GIFXPos=5, GIFYPos=7, GIFDelayTime=30, GIFDisposalMethod=3, GIFComments="a,," + "b" * 300)
    assert run("identify", "-format", "%g %T %D", target) == f"{WIDTH + 5}x{HEIGHT + 7}+5+7 30 Previous".encode()
    assert run("exiftool", "-b", "-Comment", target) == b"a" + b"b" * 300
    convert(source, tmp_path / "far.gif", GIFXPos=65535 - WIDTH + 1, status=1)


RED = np.full((HEIGHT, WIDTH, 3), (200, 30, 40), np.uint8)


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("pixels, bits", [(poster(2), 1), (RED, 1), (with_alpha(RED, 2), 2), (gray(2), 1)])
def test_a_copy_keeps_one_or_two_colours(tmp_path, pixels, bits, native):
    source, target = tmp_path / "in.gif", tmp_path / "out.gif"
    run("convert", save(pixels, tmp_path / "in.png"), source)
    assert source.read_bytes()[10] & 7 == 0
    convert(source, target, NativePixelFormat=native)
    assert target.read_bytes()[10] & 7 == bits - 1
    assert_same(magick(target), pixels)
    assert_same(pillow(target), pixels)



def test_a_carried_file_keeps_a_background_that_no_pixel_has(tmp_path):
    """White is the screen's background and no pixel's colour, as a table of 16 entries for 15 colours has room."""
    source, target = tmp_path / "in.gif", tmp_path / "out.gif"
    image = Image.fromarray((np.indices((16, 16)).sum(axis=0) % 15).astype(np.uint8), "P")
    palette = np.random.default_rng(5).integers(240, size=(16, 3), dtype=np.uint8)
    palette[15] = 255
    image.putpalette(palette.tobytes())
    image.save(source, background=15, optimize=False)
    assert convert(source, tmp_path / "probe.png", get=["GIFBackground"])["GIFBackground"].upper() == "FFFFFF"
    convert(source, target)
    with Image.open(target) as written:
        entry = written.info["background"]
        assert tuple(written.getpalette()[3 * entry:3 * entry + 3]) == (255, 255, 255)
    assert_same(pillow(target), pillow(source))
