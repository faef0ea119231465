"""HD Photo against JxrEncApp, JxrDecApp and exiftool."""
import struct

import numpy as np
import pytest

from pictures import assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import run

SIZES = [(37, 23), (5, 3), (1, 1), (300, 70)]


def encode(source, pixel_format, *options):
    encoded = source.with_suffix(".jxr")
    run("JxrEncApp", "-i", source, "-o", encoded, "-c", pixel_format, *options)
    return encoded.rename(source.with_suffix(".wdp"))


def decode(source, *options):
    run("JxrDecApp", "-i", source, "-o", source.with_suffix(".tif"), *options)
    return source.with_suffix(".tif")


def tiff(path, pixels, options):
    run("convert", save(pixels, path.with_suffix(".png")), *options.split(), "-compress", "None", path)
    return path


def plain_tiff(path, samples, photometric):
    """With no other tags than JxrEncApp needs."""
    height, width, channels = samples.shape
    tags = {256: width, 257: height, 258: 8 * samples.itemsize, 259: 1, 262: photometric, 273: 256, 277: channels,
            278: height, 279: samples.nbytes, 284: 1, 339: 1 + "uif".index(samples.dtype.kind)}
    entries = b"".join(struct.pack("<HHII", tag, 4, 1, value) for tag, value in tags.items())
    path.write_bytes((b"II*\0" + struct.pack("<IH", 8, len(tags)) + entries).ljust(256, b"\0") + samples.tobytes())
    return path


def noise(width, height):
    return np.random.default_rng(1).integers(256, size=(height, width, 3), dtype=np.uint8)


@pytest.mark.parametrize("size", SIZES)
def test_lossless_comes_back_exactly_in_both_directions(tmp_path, size):
    pixels = noise(*size)
    source = save(pixels, tmp_path / "in.bmp")
    assert_same(ours(encode(source, 0)), pixels)
    convert(source, tmp_path / "out.hdp", HDPLossless=True)
    assert_same(pillow(decode(tmp_path / "out.hdp", "-c", 9)), pixels)


@pytest.mark.parametrize("pixels, options, pixel_format, native", [
    (gray(2), "-monochrome -depth 1 -define quantum:polarity=min-is-black", 1, 1),
    (gray(), "-type Grayscale -depth 8", 2, 3),
    (gray(), "-type Grayscale -depth 16", 3, 4),
    (poster(200), "-type TrueColor -depth 8", 9, 5),
    (poster(200), "-type TrueColor -depth 16", 10, 8),
])
def test_native_pixel_formats_pass_through_unchanged(tmp_path, pixels, options, pixel_format, native):
    original = tiff(tmp_path / "in.tif", pixels, options)
    source, target = encode(original, pixel_format), tmp_path / "out.wdp"
    assert convert(source, target, get=["PixelFormat"]) == {"PixelFormat": 1 if native == 1 else 5}
    assert_same(ours(source), pixels)

    assert convert(source, target, NativePixelFormat=True, HDPLossless=True, get=["PixelFormat"]) == {"PixelFormat": native}
    assert run("convert", decode(target), "rgb:-") == run("convert", original, "rgb:-")


def test_cmyk_keeps_its_inks(tmp_path):
    """JxrEncApp takes no CMYK, so the file that we read is our own, once JxrDecApp has vouched for it."""
    original = tiff(tmp_path / "in.tif", poster(200), "-colorspace CMYK -depth 8")
    first, second = tmp_path / "first.wdp", tmp_path / "second.wdp"
    for source, target in [(original, first), (first, second)]:
        assert convert(source, target, NativePixelFormat=True, HDPLossless=True, get=["PixelFormat"]) == {"PixelFormat": 7}
        assert run("convert", decode(target), "-depth", 8, "cmyk:-") == run("convert", original, "-depth", 8, "cmyk:-")
    assert_same(ours(first), ours(original))


def magick_tiff(path):
    return magick(path, "-alpha", "on")


@pytest.mark.parametrize("options, pixel_format, alpha_mode", [("-depth 8", 22, 2), ("-depth 8", 22, 3), ("-depth 16", 23, 2)])
def test_reads_transparency(tmp_path, options, pixel_format, alpha_mode):
    original = tiff(tmp_path / "in.tif", with_alpha(photo()), options)
    source = encode(original, pixel_format, "-a", alpha_mode)
    assert_same(magick_tiff(decode(source)), with_alpha(photo()))
    assert_same(ours(source), with_alpha(photo()))


TRANSPARENT = {
    "rgba": (lambda path: save(with_alpha(photo()), path.with_suffix(".png")), {}),
    "palette levels": (lambda path: save(with_alpha(poster(4), 4), path.with_suffix(".png")), {}),
    "cmyk": (lambda path: tiff(path.with_suffix(".tif"), with_alpha(photo()), "-colorspace CMYK -depth 8"),
             {"NativePixelFormat": True}),
}


@pytest.mark.parametrize("lossless", [True, False])
@pytest.mark.parametrize("case", TRANSPARENT)
def test_writes_transparency(tmp_path, case, lossless):
    """Alpha loses nothing, also where the colours do."""
    make, settings = TRANSPARENT[case]
    source, target = make(tmp_path / "in"), tmp_path / "out.wdp"
    expected = magick_tiff(source)
    convert(source, target, HDPLossless=lossless, **settings)
    plane = [int(word) for word in run("exiftool", "-s3", "-AlphaOffset", "-AlphaByteCount", target).split()]
    assert sum(plane) == target.stat().st_size  # the plane of alpha comes last, and is listed by its length
    cut = tmp_path / "cut.wdp"
    cut.write_bytes(target.read_bytes()[:-1])
    convert(cut, tmp_path / "cut.png", status=1)
    decoded = magick_tiff(decode(target))
    assert np.array_equal(decoded[..., 3], expected[..., 3])
    assert_same(decoded, expected, tolerance=0 if lossless else 8)
    if case != "cmyk":
        assert_same(ours(target), decoded)
    elif lossless:  # whose colours we read through a profile
        assert run("convert", decode(target), "-depth", 8, "cmyk:-") == run("convert", source, "-depth", 8, "cmyk:-")
        assert_same(ours(target), ours(source))


def test_reads_what_earlier_versions_wrote(tmp_path):
    """Those listed the plane of alpha by where it ended before the resolution's tags were added, 43 bytes short of
    the file's end, as jxrlib gave it; such a file is whole, and cut inside the plane it is not."""
    source, written = save(with_alpha(photo(90, 70)), tmp_path / "in.png"), tmp_path / "written.wdp"
    convert(source, written, HDPLossless=True)
    data = bytearray(written.read_bytes())
    directory = struct.unpack_from("<I", data, 4)[0]
    for entry in range(directory + 2, directory + 2 + 12 * struct.unpack_from("<H", data, directory)[0], 12):
        if struct.unpack_from("<H", data, entry)[0] == 0xBCC3:
            struct.pack_into("<I", data, entry + 8, len(data) - 43)
    earlier = tmp_path / "earlier.wdp"
    earlier.write_bytes(bytes(data))
    assert np.array_equal(ours(earlier), ours(written))
    for cut in (len(data) - 100, len(data) - 44):
        (tmp_path / "cut.wdp").write_bytes(bytes(data[:cut]))
        convert(tmp_path / "cut.wdp", tmp_path / "cut.png", status=1)


@pytest.mark.parametrize("sample, channels, pixel_format", [
    (np.float16, 1, 5), (np.float32, 1, 8), (np.float16, 3, 12), (np.float32, 3, 15), (np.float32, 4, 28),
    (np.int16, 1, 4), (np.int32, 1, 7), (np.int16, 3, 11), (np.int32, 3, 14),
])
def test_floating_and_fixed_point_samples_are_linear(tmp_path, sample, channels, pixel_format):
    one = {np.int16: 1 << 13, np.int32: 1 << 24}.get(sample, 1)
    samples = np.dstack([(np.array([[0, 0.214, 1, 3]]) * one).astype(sample)] * channels)
    source = encode(plain_tiff(tmp_path / "in.tif", samples, 1 if channels == 1 else 2), pixel_format)
    assert np.abs(ours(source)[0, :, 1] - [0, 128, 255, 255]).max() <= 1


@pytest.mark.parametrize("pixel_format", [29, 30, 31], ids=["555", "565", "101010"])
def test_packed_pixels_reach_white(tmp_path, pixel_format):
    pixels = poster(200)
    pixels[0, :2] = [[0, 0, 0], [255, 255, 255]]
    source = encode(tiff(tmp_path / "in.tif", pixels, "-depth 8" if pixel_format < 31 else "-depth 16"), pixel_format)
    run("JxrDecApp", "-i", source, "-o", tmp_path / "judged.bmp")  # a BMP of the same packed pixels
    expected = pillow(tmp_path / "judged.bmp") if pixel_format < 31 else pixels
    assert_same(ours(source), expected, tolerance=1)
    assert_same(ours(source)[:1, :2], pixels[:1, :2])


def test_quality_trades_size_for_fidelity(tmp_path):
    pixels = photo(96, 64) // 2 + noise(96, 64) // 4
    source = save(pixels, tmp_path / "in.png")
    sizes, errors = [], []
    for quality in [1, 0.9, 0.6, 0]:
        convert(source, tmp_path / "out.wdp", HDPImageQuality=quality)
        decoded = pillow(decode(tmp_path / "out.wdp", "-c", 9))
        assert_same(ours(tmp_path / "out.wdp"), decoded)
        sizes.append((tmp_path / "out.wdp").stat().st_size)
        errors.append(np.abs(decoded[..., :3] - pixels.astype(int)).mean())
    assert sizes == sorted(set(sizes), reverse=True) and errors == sorted(errors)
    assert errors[0] == 0 and errors[1] < 2


def test_resolution_and_exif(tmp_path):
    target = tmp_path / "out.wdp"
    convert(save(photo(), tmp_path / "in.png"), target, DpiX=150, DpiY=75, ExifPresent=True, ExifMake="Maker")
    assert run("exiftool", "-s3", "-Make", "-WidthResolution", "-HeightResolution", target).split() == [b"Maker", b"150", b"75"]
    assert convert(target, tmp_path / "out.png", get=["DpiX", "DpiY", "ExifMake", "FileType"]) == {
        "DpiX": 150, "DpiY": 75, "ExifMake": "Maker", "FileType": 29}


def join_images(files, previews):
    """One file with the image of each, of which those at the positions in `previews` are marked so."""
    data, link = bytearray(b"II\xBC\x01" + bytes(4)), 4
    for position, file in enumerate(files):
        base, content = len(data), file.read_bytes()
        start, = struct.unpack_from("<I", content, 4)
        entries = [struct.unpack_from("<HHII", content, start + 2 + 12 * i) for i in range(content[start])]
        entries = [(tag, kind, count, value + base * (tag in (0xBC01, 0xBCC0))) for tag, kind, count, value in entries]
        entries.append((0xBC04, 4, 1, int(position in previews)))
        data += content + bytes(len(content) % 2)
        struct.pack_into("<I", data, link, len(data))
        data += struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", *entry) for entry in sorted(entries))
        link = len(data)
        data += bytes(4)
    return data


def test_frames_and_thumbnails(tmp_path):
    first, preview, second = photo(), noise(8, 5), noise(20, 30)
    files = [encode(save(image, tmp_path / f"{i}.bmp"), 0) for i, image in enumerate([first, preview, second])]
    source = tmp_path / "in.wdp"
    source.write_bytes(join_images(files, previews=[1]))
    for index, thumbnail, expected in [(0, False, first), (0, True, preview), (1, False, second), (1, True, second)]:
        assert_same(ours(source, index=index, GetThumbnail=thumbnail), expected)
    convert(source, tmp_path / "out.png", index=2, status=1)
