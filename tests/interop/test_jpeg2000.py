"""JPEG 2000 against the OpenJPEG tools."""
import numpy as np
import pytest
from PIL import Image

from pictures import HEIGHT, WIDTH, assert_same, convert, gray, ours, photo, pillow, poster, save, with_alpha
from programs import run

PICTURES = {"colour": poster(200), "tiny": poster(7, 5, 3), "line": poster(7, 9, 1), "alpha": with_alpha(photo())}


def decompressed(path):
    run("opj_decompress", "-i", path, "-o", f"{path}.png")
    return pillow(f"{path}.png")


def compressed(source, target, *options):
    run("opj_compress", "-i", source, "-o", target, "-n", 1, *options)
    return target


@pytest.mark.parametrize("extension, format_id", [("jp2", 13), ("j2k", 14)])
@pytest.mark.parametrize("name", PICTURES)
def test_lossless_in_both_directions(tmp_path, name, extension, format_id):
    source = save(PICTURES[name], tmp_path / "in.png")
    convert(source, tmp_path / f"ours.{extension}", BitsPerSample=8)
    assert_same(decompressed(tmp_path / f"ours.{extension}"), PICTURES[name])

    theirs = compressed(source, tmp_path / f"theirs.{extension}").rename(tmp_path / "theirs.bin")
    assert_same(ours(theirs), PICTURES[name])
    assert convert(theirs, tmp_path / "out.png", get=["FileType"]) == {"FileType": format_id}


def test_options(tmp_path):
    source = save(poster(200, 200, 150), tmp_path / "in.png")
    target = tmp_path / "out.jp2"
    for rate in 0.5, 0.05:
        convert(source, target, J2KRate=rate)
        assert 0.8 < target.stat().st_size / (200 * 150 * 3 * rate) < 1.05
    convert(source, target, J2KRate=0)
    assert decompressed(target).shape == (150, 200, 4)

    convert(source, target, J2KColorSpace=0, J2KProgression=1, BitsPerSample=12)
    dump = run("opj_dump", "-i", target).decode()
    assert all(field in dump for field in ("numcomps=1", "prec=12", "prg=0x1"))
    convert(save(with_alpha(photo(), 2) | np.uint8([0, 0, 0, 255]), source), target, J2KColorSpace=2)
    assert "numcomps=3" in run("opj_dump", "-i", target).decode()
    assert_same(decompressed(target), photo())


def test_one_bit(tmp_path):
    pixels = gray(2, 300, 200)
    Image.fromarray(pixels).convert("1").save(tmp_path / "in.png")
    convert(tmp_path / "in.png", tmp_path / "out.jp2")
    assert np.array_equal(decompressed(tmp_path / "out.jp2")[..., 0] > 0, pixels[..., 0] > 0)
    assert convert(tmp_path / "out.jp2", tmp_path / "out.png", get=["PixelFormat"]) == {"PixelFormat": 1}
    assert_same(pillow(tmp_path / "out.png"), pixels)


@pytest.mark.parametrize("sign, lowest", [("u", 0), ("s", -2048)])
def test_deep_grey_keeps_its_top_bits(tmp_path, sign, lowest):
    levels = np.arange(4096).reshape(64, 64)
    (levels + lowest).astype("<i2").tofile(tmp_path / "in.rawl")
    target = compressed(tmp_path / "in.rawl", tmp_path / "in.j2k", "-F", f"64,64,1,12,{sign}", "-d", "3,5")
    assert_same(ours(target), np.dstack([levels >> 4] * 3))


def test_subsampled_ycbcr(tmp_path):
    pixels = photo(40, 24)
    luma, *chroma = np.moveaxis(np.asarray(Image.fromarray(pixels).convert("YCbCr")), 2, 0)
    (tmp_path / "in.raw").write_bytes(luma.tobytes() + b"".join(plane[::2, ::2].tobytes() for plane in chroma))
    target = compressed(tmp_path / "in.raw", tmp_path / "in.jp2", "-F", "40,24,3,8,u@1x1:2x2:2x2", "-mct", 0)
    assert_same(ours(target), decompressed(target), tolerance=2)
    assert_same(ours(target), pixels, tolerance=12)


def palette_png(path, bits):
    """Colours that no few-bit precision holds, as a PNG of that many index bits."""
    pixels = poster(1 << bits)
    colors, indexes = np.unique(pixels.reshape(-1, 3), axis=0, return_inverse=True)
    image = Image.fromarray(indexes.reshape(pixels.shape[:2]).astype(np.uint8), "P")
    image.putpalette(colors.flatten().tolist())
    image.save(path, bits=bits)
    return pixels


@pytest.mark.parametrize("bits", [1, 2, 4])
def test_a_palette_keeps_its_colours(tmp_path, bits):
    """The load's bits per sample are those of the indexes, not of the colours."""
    pixels = palette_png(tmp_path / "in.png", bits)
    assert convert(tmp_path / "in.png", tmp_path / "out.jp2", get=["BitsPerSample"]) == {"BitsPerSample": bits}
    assert "prec=8" in run("opj_dump", "-i", tmp_path / "out.jp2").decode()
    assert_same(decompressed(tmp_path / "out.jp2"), pixels)


@pytest.mark.parametrize("bits", [2, 4])
def test_few_bits_of_grey_are_scaled_both_ways(tmp_path, bits):
    levels = np.random.default_rng(bits).integers(1 << bits, size=(HEIGHT, WIDTH), dtype=np.uint8)
    levels.flat[:2] = 0, (1 << bits) - 1
    levels.tofile(tmp_path / "in.raw")
    theirs = compressed(tmp_path / "in.raw", tmp_path / "in.j2k", "-F", f"{WIDTH},{HEIGHT},1,{bits},u")
    expected = decompressed(theirs)
    assert expected[0, 1, 0] == 255
    assert_same(ours(theirs), expected)

    convert(save(expected[..., :3], tmp_path / "grey.png"), tmp_path / "out.jp2", BitsPerSample=bits, J2KColorSpace=0)
    assert f"prec={bits}" in run("opj_dump", "-i", tmp_path / "out.jp2").decode()
    assert_same(decompressed(tmp_path / "out.jp2"), expected)


@pytest.mark.parametrize("extension", ["jp2", "j2k"])
def test_grey_with_alpha_keeps_it_both_ways(tmp_path, extension):
    """A JP2 file names the alpha in a channel definition; a bare code stream cannot."""
    pixels = with_alpha(gray())
    source = save(pixels[..., 2:], tmp_path / "in.png")
    assert_same(ours(compressed(source, tmp_path / f"in.{extension}")), pixels)

    convert(source, tmp_path / f"out.{extension}", J2KColorSpace=0)
    assert "numcomps=2" in run("opj_dump", "-i", tmp_path / f"out.{extension}").decode()
    assert_same(decompressed(tmp_path / f"out.{extension}"), pixels)


# A flat middle grey codes to nothing but empty packets, a byte each, so that such files are as short as their tiles,
# precincts and layers allow.
@pytest.mark.parametrize("pixels, options", [
    (np.full((128, 128, 3), 128, np.uint8), ["-t", "8,8", "-c", "[8,8]", "-n", 1]),
    (np.full((1080, 1920, 3), 128, np.uint8), ["-t", "64,64", "-c", "[64,64]"]),
    (np.full((1080, 1920, 3), 128, np.uint8), ["-t", "64,64", "-c", "[64,64]", "-n", 1]),
    (photo(), ["-t", "16,16", "-c", "[16,16]", "-n", 1]),
], ids=["flat in tiles of 8", "flat page in tiles of 64", "flat page in one resolution", "photo in tiles of 16"])
@pytest.mark.parametrize("channels, extension", [(1, "j2k"), (3, "j2k"), (3, "jp2")])
def test_tiles_of_the_densest_coding_are_read_whole(tmp_path, pixels, options, channels, extension):
    source = tmp_path / ("in.pgm" if channels == 1 else "in.ppm")
    Image.fromarray(pixels[..., 0] if channels == 1 else pixels).save(source)
    target = tmp_path / f"in.{extension}"
    run("opj_compress", "-i", source, "-o", target, *options)
    assert_same(ours(target), decompressed(target))
    assert_same(ours(target), pixels if channels == 3 else np.dstack([pixels[..., 0]] * 3))
