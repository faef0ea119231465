"""TIFF pixels, judged by libtiff's tools, ImageMagick and Pillow."""
import io
import re
import struct
import subprocess
import zlib

import numpy as np
import pytest
from PIL import Image, TiffImagePlugin

import tiff_packing as pack
from pictures import HEIGHT, WIDTH, assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import run
from tiff_packing import LONG, SHORT

NONE, HUFFMAN, GROUP3, GROUP3_2D, GROUP4, LZW, OLD_JPEG, JPEG, PACKBITS, ZIP, DEFLATE = range(11)
BILEVEL = {"BitsPerSample": 1, "SamplesPerPixel": 1}
ARITHMETIC_INKS = {"IECmykProfileConversion": False}


def tiffcp(source, options):
    target = source.with_name("copy.tif")
    run("tiffcp", *options.split(), source, target)
    return target


def written(tmp_path, pixels, **settings):
    target = tmp_path / "ours.tif"
    convert(save(pixels, tmp_path / "source.png", compress_level=0), target, **settings)
    return target


def libtiff(source):
    """The pixels as libtiff decompresses them, which it must do without a complaint."""
    plain = source.with_name("plain.tif")
    result = subprocess.run(["tiffcp", "-c", "none", source, plain], capture_output=True, check=True)
    # A fax page carries the options tags of both groups, and libtiff expects only one.
    assert [line for line in result.stderr.splitlines() if not re.search(rb"Unknown field with tag 29[23]", line)] == []
    return magick(plain)


def rendered(source):
    """The RGBA pixels that libtiff makes of any colour space."""
    run("tiff2rgba", "-c", "none", source, source.with_name("rgba.tif"))
    return pillow(source.with_name("rgba.tif"))


def tags(source):
    with open(source, "rb") as file:
        directory = TiffImagePlugin.ImageFileDirectory_v2(file.read(8))
        file.seek(directory.next)
        directory.load(file)
    return dict(directory)


def noise(width, height):
    return np.random.default_rng(1).integers(256, size=(height, width, 3), dtype=np.uint8)


def every_run_length():
    """Rows with white and black runs of every length up to beyond two of the longest make-up codes."""
    lengths = np.array([*range(2700), 5120, 5200, 5400])[:, None]
    x = np.arange(5401)
    white_first = (x < lengths) | (x >= 2 * lengths)
    # In this order no row is near enough to the one above for the vertical mode.
    return white_first[np.arange(len(lengths)) * 101 % len(lengths)]


KINDS = {
    "rgb": (photo, "-type TrueColor -depth 8"),
    "rgb16": (photo, "-type TrueColor -depth 16"),
    "rgba": (lambda: with_alpha(photo()), "-type TrueColorAlpha -depth 8"),
    "rgba16": (lambda: with_alpha(photo()), "-type TrueColorAlpha -depth 16"),
    "gray": (gray, "-type Grayscale -depth 8"),
    "gray16": (gray, "-type Grayscale -depth 16"),
    "gray4": (lambda: gray(16), "-type Grayscale -depth 4"),
    "gray2": (lambda: gray(4), "-type Grayscale -depth 2"),
    "gray-alpha": (lambda: with_alpha(gray()), "-type GrayscaleAlpha -depth 8"),
    "gray-alpha16": (lambda: with_alpha(gray()), "-type GrayscaleAlpha -depth 16"),
    "palette": (lambda: poster(200), "-type Palette"),
    "palette4": (lambda: poster(16) // 17 * 17, "-type Palette -depth 4"),
    "bilevel": (lambda: gray(2), "-type Bilevel -depth 1"),
}


def made(tmp_path, kind):
    make, options = KINDS[kind]
    pixels = make()
    run("convert", save(pixels, tmp_path / "in.png"), *options.split(), "-compress", "none", tmp_path / "in.tif")
    return tmp_path / "in.tif", pixels


@pytest.mark.parametrize("kind", KINDS)
def test_reads_every_kind_alike_in_every_storage(tmp_path, kind):
    source, pixels = made(tmp_path, kind)
    storages = ["-c none -r 5", "-c none -B -f lsb2msb", "-c lzw -B -r 7", "-c lzw -f lsb2msb -t -w 16 -l 16",
                "-c zip -r 4", "-c zip -f lsb2msb", "-c packbits -f lsb2msb -r 1", "-c packbits -B -t -w 32 -l 16"]
    if kind not in ("gray4", "gray2", "palette4", "bilevel"):
        storages += ["-c lzw:2 -B -r 6", "-c zip:2 -t -w 16 -l 32"]
    if kind == "rgb":
        storages += ["-p separate -c none", "-p separate -c lzw:2 -r 5", "-p separate -c zip -B"]
    if kind == "bilevel":
        storages += ["-c g3:1d", "-c g3:1d:fill -f lsb2msb", "-c g3:2d -r 6", "-c g3:2d:fill", "-c g4 -r 9",
                     "-c g4 -f lsb2msb -t -w 16 -l 16"]
    for storage in storages:
        print(storage)
        assert_same(ours(tiffcp(source, storage)), pixels)


@pytest.mark.parametrize("storage", ["-c lzw:2 -B", "-c zip:2 -L"])
@pytest.mark.parametrize("options", ["-type TrueColorAlpha", "-colorspace CMYK"])
def test_undoes_the_predictor_for_four_samples_of_16_bits(tmp_path, options, storage):
    source = tmp_path / "in.tif"
    run("convert", save(photo(), tmp_path / "in.png"), *options.split(), "-depth", "16", source)
    assert_same(ours(tiffcp(source, storage), **ARITHMETIC_INKS), photo(), tolerance=2)


@pytest.mark.parametrize("depth", [8, 16])
@pytest.mark.parametrize("kind", ["TrueColorAlpha", "GrayscaleAlpha"])
def test_undoes_associated_alpha(tmp_path, kind, depth):
    source = tmp_path / "in.tif"
    run("convert", save(with_alpha(photo()), tmp_path / "in.png"), "-type", kind, "-depth", depth,
        "-define", "tiff:alpha=associated", "-compress", "lzw", source)
    assert tags(source)[338] == (1,)
    assert_same(ours(source), magick(source), tolerance=1)


@pytest.mark.parametrize("storage", ["-c none", "-p separate -c lzw:2 -r 4", "-c packbits -t -w 16 -l 16"])
def test_reads_inks(tmp_path, storage):
    source = tmp_path / "in.tif"
    run("convert", save(photo(), tmp_path / "in.png"), "-colorspace", "CMYK", "-depth", "8", source)
    assert_same(ours(tiffcp(source, storage), **ARITHMETIC_INKS), photo(), tolerance=2)


@pytest.mark.parametrize("storage", ["-c jpeg -r 16", "-c jpeg:r -r 8", "-c jpeg -t -w 16 -l 16"])
def test_reads_jpeg_strips_and_tiles(tmp_path, storage):
    source = tiffcp(save(photo(), tmp_path / "in.tif", dpi=(150, 120)), storage)
    assert_same(ours(source), rendered(source), tolerance=1)
    facts = convert(source, tmp_path / "out.png", get=["Width", "Height", "DpiX", "DpiY", "TIFFCompression"])
    assert list(facts.values()) == [WIDTH, HEIGHT, 150, 120, JPEG]


def test_jpeg_pages_of_a_palette_or_of_lab_are_refused(tmp_path):
    """The codec's components would come out as colours, which these are not."""
    lab = tmp_path / "lab.tif"
    Image.fromarray(photo()).convert("LAB").save(lab, compression="jpeg")
    assert tags(lab)[262] == 8
    palette = pack.page(tmp_path / "palette.tif", WIDTH, HEIGHT, jpeg_of(gray()[..., 0]),
                        {258: 8, 259: JPEG, 262: 3, 320: RED_BLUE})
    for source in lab, palette:
        convert(source, tmp_path / "out.png", status=1)


@pytest.mark.parametrize("compression", ["tiff_ccitt", "group3", "group4"])
def test_fax_pages_follow_their_photometric_interpretation(tmp_path, compression):
    source = save(gray(2)[..., 0] > 0, tmp_path / "in.tif", compression=compression)
    assert tags(source)[262] == 1
    assert_same(ours(source), gray(2))
    run("tiffset", "-s", "262", "0", source)
    assert_same(ours(source), 255 - gray(2))


@pytest.mark.parametrize("option, storage", [(HUFFMAN, None), (GROUP3, "-c g3:1d"), (GROUP3_2D, "-c g3:2d"),
                                             (GROUP4, "-c g4")])
def test_fax_rows_of_every_run_length(tmp_path, option, storage):
    rows = every_run_length()
    plain = save(rows, tmp_path / "in.tif")
    theirs = tiffcp(plain, storage) if storage else save(rows, tmp_path / "copy.tif", compression="tiff_ccitt")
    for source, compression in (theirs, NONE), (plain, option):
        convert(source, tmp_path / "out.tif", TIFFCompression=compression, TIFFFillOrder=1 + option % 2)
        with Image.open(tmp_path / "out.tif") as image:
            assert np.array_equal(np.asarray(image), rows)


def test_lzw_of_noise_and_of_long_runs_in_both_directions(tmp_path):
    pixels = np.vstack([noise(301, 300), np.full((900, 301, 3), 7, np.uint8), poster(3, 301, 300)])
    assert_same(libtiff(written(tmp_path, pixels, TIFFCompression=LZW)), pixels)
    assert_same(ours(tiffcp(save(pixels, tmp_path / "in.tif"), "-c lzw -r 1500")), pixels)


def test_a_very_wide_page_gets_enough_strips(tmp_path):
    pixels = np.tile(photo(768, 216), (10, 10, 1))
    convert(save(pixels, tmp_path / "in.tif"), tmp_path / "out.tif")
    assert (tags(tmp_path / "out.tif")[278], len(tags(tmp_path / "out.tif")[273])) == (22, 99)
    run("tiffcmp", "-t", tmp_path / "in.tif", tiffcp(tmp_path / "out.tif", "-c none"))


LAYOUTS = {
    # the picture, the settings, and PhotometricInterpretation with BitsPerSample
    "rgb": (photo, {}, (2, (8, 8, 8))),
    "bilevel": (lambda: gray(2), BILEVEL, (1, (1,))),
    "two colours": (lambda: poster(2), BILEVEL | {"TIFFPhotometric": 3}, (3, (1,))),
    "gray": (gray, {"SamplesPerPixel": 1}, (1, (8,))),
    "gray4": (lambda: gray(16), {"SamplesPerPixel": 1, "BitsPerSample": 4}, (1, (4,))),
    "gray16": (gray, {"SamplesPerPixel": 1, "BitsPerSample": 16}, (1, (16,))),
    "palette": (lambda: poster(256), {"SamplesPerPixel": 1, "BitsPerSample": 16}, (3, (8,))),
    "palette2": (lambda: poster(4), {"SamplesPerPixel": 1, "BitsPerSample": 2}, (3, (2,))),
    "cmyk": (photo, {"TIFFPhotometric": 5} | ARITHMETIC_INKS, (5, (8, 8, 8, 8))),
}


@pytest.mark.parametrize("layout", LAYOUTS)
def test_writes_every_layout_in_every_lossless_coding(tmp_path, layout):
    make, settings, (photometric, depths) = LAYOUTS[layout]
    for option, compression in (NONE, 1), (LZW, 5), (PACKBITS, 32773), (ZIP, 32946):
        target = written(tmp_path, make(), TIFFCompression=option, **settings)
        assert [tags(target)[tag] for tag in (259, 262, 258)] == [compression, photometric, depths]
        tolerance = 2 if layout == "cmyk" else 0
        assert_same(libtiff(target), make(), tolerance)
        assert_same(ours(target, **ARITHMETIC_INKS), make(), tolerance)


@pytest.mark.parametrize("option", [NONE, LZW, PACKBITS, ZIP, DEFLATE])
def test_writes_straight_alpha(tmp_path, option):
    target = written(tmp_path, with_alpha(photo()), TIFFCompression=option)
    assert (tags(target)[258], tags(target)[338]) == ((8, 8, 8, 8), (2,))
    assert_same(libtiff(target), with_alpha(photo()))


def test_writes_and_reads_lab(tmp_path):
    target = written(tmp_path, photo(), TIFFPhotometric=7)
    assert tags(target)[262] == 8
    assert_same(magick(target, "-colorspace", "sRGB"), photo(), tolerance=12)
    assert_same(ours(target), photo(), tolerance=12)


@pytest.mark.parametrize("option, settings, compression", [
    (GROUP4, BILEVEL, 4), (GROUP4, {}, 1), (DEFLATE, {}, 32946), (JPEG, {"SamplesPerPixel": 1}, 1), (11, {}, 1)])
def test_a_coding_that_does_not_suit_the_samples_gives_way(tmp_path, option, settings, compression):
    target = written(tmp_path, gray(2), TIFFCompression=option, **settings)
    assert tags(target)[259] == compression
    assert_same(libtiff(target), gray(2))


@pytest.mark.parametrize("option, space, photometric", [
    (JPEG, 0, 2), (JPEG, 1, 1), (JPEG, 2, 6), (JPEG, 3, 5), (JPEG, 4, 2), (OLD_JPEG, 0, 6), (OLD_JPEG, 1, 1),
    (OLD_JPEG, 2, 6), (OLD_JPEG, 3, 5), (OLD_JPEG, 4, 6)])
def test_writes_jpeg(tmp_path, option, space, photometric):
    pixels = np.dstack([photo()[..., 0]] * 3) if photometric == 1 else photo()
    target = written(tmp_path, pixels, TIFFCompression=option, TIFFJPEGColorSpace=space, TIFFJPEGQuality=95,
                     **ARITHMETIC_INKS)
    assert (tags(target)[259], tags(target)[262]) == (option, photometric)
    if option == OLD_JPEG:
        start, length = tags(target)[513], tags(target)[514]
        assert_same(pillow(io.BytesIO(target.read_bytes()[start:start + length])), pixels, tolerance=12)
        assert (530 in tags(target)) == (photometric == 6)
    if (option, photometric) != (OLD_JPEG, 5):  # libtiff reads no old-style page of four samples
        assert_same(rendered(target), pixels, tolerance=12)
    assert_same(ours(target, **ARITHMETIC_INKS), pixels, tolerance=12)


def test_a_bilevel_page_goes_into_jpeg_as_gray(tmp_path):
    target = written(tmp_path, gray(2), TIFFCompression=JPEG, TIFFJPEGQuality=100, **BILEVEL)
    assert (tags(target)[262], tags(target)[258]) == (1, (8,))
    assert_same(libtiff(target), gray(2), tolerance=2)


@pytest.mark.parametrize("options, pixel_format", [
    ("-type Palette -depth 8", 2), ("-type Grayscale -depth 8", 3), ("-type Grayscale -depth 16", 4),
    ("-colorspace CMYK -depth 8", 7), ("-type TrueColor -depth 16", 8)])
def test_native_pixel_formats_survive_a_load_and_save(tmp_path, options, pixel_format):
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    run("convert", "-size", "5x37", "gradient:#123456789abc-#fedcba987654", *options.split(), source)
    facts = convert(tiffcp(source, "-B"), target, NativePixelFormat=True, TIFFCompression=LZW, get=["PixelFormat"])
    assert facts["PixelFormat"] == pixel_format
    run("compare", "-metric", "AE", source, target, "null:")
    if pixel_format < 7:
        convert(source, target, NativePixelFormat=True, SamplesPerPixel=3, BitsPerSample=8)
        assert tags(target)[262] == 2
        assert_same(libtiff(target), magick(source), tolerance=1)


def test_pages_sub_images_tiles_and_orientation(tmp_path):
    pages = [save(pixels, tmp_path / f"{i}.tif") for i, pixels in enumerate([photo(), gray(), poster(9)])]
    book = tmp_path / "book.tif"
    run("tiffcp", *pages, book)
    assert_same(ours(book, index=2), poster(9))
    assert convert(book, tmp_path / "out.png", get=["ImageCount"]) == {"ImageCount": 3}

    second_page = int(run("tiffdump", book).split(b"Directory 1: offset ")[1].split()[0])
    parent = pack.directory("<", book.stat().st_size, {256: 1, 257: 1, 330: (LONG, [second_page])})
    book.write_bytes(pack.header("<", book.stat().st_size) + book.read_bytes()[8:] + parent)
    assert_same(ours(book, TIFFSubIndex=0), gray())

    assert_same(ours(tiffcp(pages[0], "-t -w 16 -l 16"), TIFFGetTile=1), photo()[:16, 16:32])
    run("tiffset", "-s", "274", "6", pages[0])
    assert_same(ours(pages[0], AutoRotate=True), np.rot90(photo(), -1))


def test_document_tags_in_both_directions(tmp_path):
    fields = {"TIFFDocumentName": "Doc", "TIFFImageDescription": "A page", "TIFFPageName": "Four",
              "TIFFPageNumber": 2, "TIFFPageCount": 5, "TIFFXPos": 3, "TIFFYPos": 4, "DpiX": 96, "DpiY": 200}
    target = written(tmp_path, photo(), **fields)
    assert [tags(target)[tag] for tag in (269, 270, 285, 297, 286, 287, 282, 283)] == [
        "Doc", "A page", "Four", (2, 5), 3, 4, 96, 200]
    libtiff(target)
    assert convert(tiffcp(target, "-B"), tmp_path / "out.png", get=fields) == fields

    metric = save(photo(), tmp_path / "metric.tif", resolution_unit=3, resolution=118.11)
    assert convert(metric, tmp_path / "out.png", get=["DpiX"]) == {"DpiX": 299}


RED_BLUE = (SHORT, [0xFFFF] + [0] * 511 + [0, 0xFFFF] + [0] * 254)


def planes(count):
    """The tags of a page of two pixels in that many planes of 8 bits, one strip each."""
    return {258: 8, 277: count, 284: 2, 273: (LONG, list(range(8, 8 + 2 * count, 2))), 279: (LONG, [2] * count)}


RARE_LAYOUTS = {
    # the tags, and two pixels as stored and as they should come out
    "15-bit colour": ({258: 16}, struct.pack("<2H", 0x7C00, 0x003F), [(248, 0, 0, 255), (0, 8, 248, 255)]),
    "7-bit gray": ({258: 7, 262: 1}, b"\xFE\x04", [(254, 254, 254, 255), (2, 2, 2, 255)]),
    "white is zero": ({258: 8, 262: 0, 284: 2}, b"\x00\x10", [(255, 255, 255, 255), (239, 239, 239, 255)]),
    "12 bits in 16": ({258: 16, 262: 1, 305: (pack.ASCII, b"Look@Molli v1.1 b\0")}, struct.pack("<2H", 0xFFF, 0x100),
                      [(255, 255, 255, 255), (16, 16, 16, 255)]),
    "palette with alpha": ({258: 8, 262: 3, 277: 2, 320: RED_BLUE, 338: 2}, b"\x00\xFF\x01\x40",
                           [(255, 0, 0, 255), (0, 0, 255, 64)]),
    "palette with transparency": ({258: 8, 262: 3, 277: 2, 320: RED_BLUE}, b"\x00\x00\x01\x40",
                                  [(255, 0, 0, 255), (0, 0, 255, 191)]),
    "premultiplied": ({258: 8, 277: 5, 338: (SHORT, [0, 1])}, bytes([10, 20, 30, 9, 51, 1, 2, 3, 9, 255]),
                      [(50, 100, 150, 51), (1, 2, 3, 255)]),
    "inks with alpha": ({258: 8, 262: 5, 277: 5, 338: 2}, bytes([255, 0, 0, 0, 9, 0, 0, 0, 255, 255]),
                        [(0, 255, 255, 9), (0, 0, 0, 255)]),
    "ycbcr": ({258: 8, 262: 6, 277: 3, 530: (SHORT, [2, 1])}, bytes([100, 200, 128, 138]),
              [(114, 92, 100, 255), (214, 192, 200, 255)]),
    "planar inks with alpha": (planes(5) | {262: 5, 338: 2}, bytes([255, 0, 0, 0, 0, 0, 0, 255, 9, 255]),
                               [(0, 255, 255, 9), (0, 0, 0, 255)]),
    "five inks, then alpha": ({258: 8, 262: 5, 277: 6, 334: 5, 338: (SHORT, [0, 2])},
                              bytes([255, 0, 0, 0, 77, 9, 0, 0, 0, 255, 77, 255]), [(0, 255, 255, 9), (0, 0, 0, 255)]),
    "planar five inks, then alpha": (planes(6) | {262: 5, 334: 5, 338: (SHORT, [0, 2])},
                                     bytes([255, 0, 0, 0, 0, 0, 0, 255, 77, 77, 9, 255]),
                                     [(0, 255, 255, 9), (0, 0, 0, 255)]),
    "planar five inks": (planes(5) | {262: 5, 334: 5}, bytes([255, 0, 0, 0, 0, 0, 0, 255, 77, 77]),
                         [(0, 255, 255, 255), (0, 0, 0, 255)]),
    "grey with alpha behind another extra sample": ({258: 8, 262: 1, 277: 3, 338: (SHORT, [0, 2])},
                                                    bytes([10, 40, 90, 50, 80, 100]),
                                                    [(10, 10, 10, 90), (50, 50, 50, 100)]),
    "deep grey premultiplied behind another extra sample": (
        {258: 16, 262: 1, 277: 3, 338: (SHORT, [0, 1])}, struct.pack("<6H", 0x4000, 1, 0x8000, 0xFFFF, 2, 0xFFFF),
        [(128, 128, 128, 128), (255, 255, 255, 255)]),
    "deep colour with alpha behind another extra sample": (
        {258: 16, 277: 5, 338: (SHORT, [0, 2])},
        struct.pack("<10H", 0xFF00, 0x8000, 0, 7, 0x4000, 0, 0, 0xFFFF, 7, 0xFFFF), [(255, 128, 0, 64), (0, 0, 255, 255)]),
    "premultiplied inks": ({258: 8, 262: 5, 277: 5, 338: 1}, bytes([128, 0, 0, 0, 128, 0, 0, 0, 0, 255]),
                           [(0, 255, 255, 128), (255, 255, 255, 255)]),
    # Signed samples from the lowest to the highest, floats from 0 to 1, as ImageMagick shows one of them.
    "signed grey": ({258: 16, 262: 1, 339: 2}, struct.pack("<2h", -32768, 16384), [(0, 0, 0, 255), (192, 192, 192, 255)]),
    "signed bytes": ({258: 8, 262: 1, 339: 2}, struct.pack("<2b", -128, 127), [(0, 0, 0, 255), (255, 255, 255, 255)]),
    "signed colour": ({258: 16, 277: 3, 339: 2}, struct.pack("<6h", -32768, 0, 32767, -1, 1, -16384),
                      [(0, 128, 255, 255), (127, 128, 64, 255)]),
    "half floats": ({258: 16, 262: 1, 339: 3}, np.float16([0.5, 2]).tobytes(), [(128, 128, 128, 255), (255,) * 4]),
    "half-float colour with alpha": ({258: 16, 277: 4, 338: 2, 339: 3},
                                     np.float16([1, 0, 0.25, 0.5, -1, np.nan, np.inf, 1]).tobytes(),
                                     [(255, 0, 64, 128), (0, 0, 255, 255)]),
}


@pytest.mark.parametrize("layout", RARE_LAYOUTS)
def test_reads_rare_layouts(tmp_path, layout):
    layout_tags, data, expected = RARE_LAYOUTS[layout]
    assert_same(ours(pack.page(tmp_path / "in.tif", 2, 1, data, layout_tags), **ARITHMETIC_INKS), np.array([expected]))


SAMPLE_KINDS = {
    # how ImageMagick writes the picture, and how libtiff stores it then
    "planar inks with alpha": ("-colorspace CMYK -depth 8", "-p separate -c lzw"),
    "half floats with alpha and the floating-point predictor": ("-colorspace Gray -define quantum:format=floating-point -depth 16",
                                                              "-c zip:3"),
    "half-float colour": ("-alpha off -define quantum:format=floating-point -depth 16", "-c lzw:2 -B"),
    "half-float colour and the floating-point predictor": ("-alpha off -define quantum:format=floating-point -depth 16",
                                                          "-c lzw:3 -r 4"),
    "signed grey": ("-colorspace Gray -alpha off -define quantum:format=signed -depth 16", "-c zip:2 -B"),
    "inks in JPEG strips": ("-colorspace CMYK -alpha off -depth 8", "-c jpeg -r 8"),
}


@pytest.mark.parametrize("kind", SAMPLE_KINDS)
def test_reads_planes_and_sample_kinds_as_imagemagick_does(tmp_path, kind):
    options, storage = SAMPLE_KINDS[kind]
    source = tmp_path / "in.tif"
    # Samples of 16 bits keep their upper 8 where ImageMagick rounds them, so none is nearly transparent.
    pixels = np.dstack([photo(), 128 + gray()[..., 0] // 2])
    run("convert", save(pixels, tmp_path / "in.png"), *options.split(), source)
    copy = tiffcp(source, storage)
    assert_same(ours(copy, **ARITHMETIC_INKS), magick(copy), tolerance=1)
    assert_same(ours(copy, NativePixelFormat=True, **ARITHMETIC_INKS), magick(copy), tolerance=1)


def test_inks_behind_the_four_are_not_shown_nor_written_where_a_format_holds_four(tmp_path):
    pixels = photo()
    inks = np.frombuffer(run("convert", save(pixels, tmp_path / "in.png"), "-colorspace", "CMYK", "-depth", "8",
                             "CMYK:-"), np.uint8).reshape(HEIGHT, WIDTH, 4)
    four = pack.page(tmp_path / "four.tif", WIDTH, HEIGHT, inks.tobytes(), {258: (SHORT, [8] * 4), 262: 5, 277: 4})
    five_inks = np.dstack([inks, noise(WIDTH, HEIGHT)[..., :1]]).tobytes()
    five = pack.page(tmp_path / "five.tif", WIDTH, HEIGHT, five_inks, {258: (SHORT, [8] * 5), 262: 5, 277: 5, 334: 5})
    assert_same(ours(five, **ARITHMETIC_INKS), ours(four, **ARITHMETIC_INKS))
    convert(five, tmp_path / "out.psd")
    assert run("convert", tmp_path / "out.psd", "CMYK:-") == inks.tobytes()


def test_a_predictor_that_cannot_be_undone_is_refused(tmp_path):
    source = tmp_path / "in.tif"
    for predictor, levels in (1, [16, 32]), (2, [16, 48]), (3, None), (4, None):
        pack.page(source, 2, 1, zlib.compress(b"\x10\x20"), GRAY | {259: 8, 317: predictor})
        if levels:
            assert ours(source)[..., 0].tolist() == [levels]
        else:
            convert(source, tmp_path / "out.png", status=1)


def jpeg_of(pixels):
    stream = io.BytesIO()
    Image.fromarray(pixels).save(stream, "JPEG", quality=95, subsampling=0)
    return stream.getvalue()


def test_reads_old_style_jpeg(tmp_path):
    pixels = photo(40, 32)
    source = tmp_path / "in.tif"
    whole = jpeg_of(pixels)
    one_stream = {259: 6, 273: None, 279: None, 513: (LONG, [8])}
    assert_same(ours(pack.page(source, 40, 32, whole, one_stream)), pixels, tolerance=4)
    convert(pack.page(source, 40, 32, whole[:-50], one_stream), tmp_path / "out.png", status=1)

    # The headers lie apart, and only the first strip has a scan header.
    top, bottom = jpeg_of(pixels[:16]), jpeg_of(pixels[16:])
    scan = top.index(b"\xFF\xDA")
    bottom = bottom[scan + 14:]
    strips = {259: 6, 278: 16, 513: (LONG, [8]), 514: (LONG, [scan]), 273: (LONG, [8 + scan, 8 + len(top)]),
              279: (LONG, [len(top) - scan, len(bottom)])}
    assert_same(ours(pack.page(source, 40, 32, top + bottom, strips)), pixels, tolerance=4)

    # Nor need a strip end its data with an end of image.
    top, bottom = top[:-2], bottom[:-2]
    strips |= {273: (LONG, [8 + scan, 8 + len(top)]), 279: (LONG, [len(top) - scan, len(bottom)])}
    assert_same(ours(pack.page(source, 40, 32, top + bottom, strips)), pixels, tolerance=4)


@pytest.mark.parametrize("compression", [OLD_JPEG, JPEG])
def test_strips_cannot_each_ask_for_a_whole_page_to_be_decoded(tmp_path, compression):
    side = 200
    jpeg = save(photo(side, side), tmp_path / "in.jpg", progressive=True).read_bytes()
    strips = {258: 8, 259: compression, 262: 6, 277: 3, 278: 1, 273: (LONG, [8] * side), 279: (LONG, [len(jpeg)] * side)}
    if compression == OLD_JPEG:  # which takes the headers from the interchange stream
        scan = jpeg.index(b"\xFF\xDA")
        strips |= {513: (LONG, [8]), 514: (LONG, [scan]), 273: (LONG, [8 + scan] + [8 + scan + 14] * (side - 1))}
    convert(pack.page(tmp_path / "in.tif", side, side, jpeg, strips), tmp_path / "out.png", status=1)


def test_strips_without_byte_counts_load_but_endless_overlaps_do_not(tmp_path):
    tags = {258: 8, 262: 1, 259: 32773, 278: 1, 279: None}
    source = pack.page(tmp_path / "in.tif", 2, 2, b"\xFF\x10\xFF\x20", tags | {273: (LONG, [8, 10])})
    assert ours(source)[..., 0].tolist() == [[16, 16], [32, 32]]

    strips = 60_000
    pack.page(source, 2, strips, b"\xFF\x10", tags | {266: 2, 273: (LONG, [8] * strips)})
    convert(source, tmp_path / "out.png", status=1)


GRAY = {258: 8, 262: 1}
REFUSED = {
    "unknown compression": GRAY | {259: 50000},
    "fax coding of bytes": GRAY | {259: 4},
    "unequal samples": {258: (SHORT, [5, 6, 5]), 277: 3},
    "colour of 4 bits": {258: 4, 277: 3},
    "planes of 16 bits": {258: 16, 277: 3, 284: 2},
    "palette without colours": {258: 8, 262: 3},
    "no strips": GRAY | {273: None},
    "too few strips": GRAY | {278: 1},
    "strip outside the file": GRAY | {259: 32773, 273: (LONG, [0xFFFFFFF0])},
    "strip of no bytes at the header": GRAY | {273: (LONG, [0]), 279: (LONG, [0])},  # sparse, as libtiff refuses
    "packbits cut short": GRAY | {259: 32773, 279: (LONG, [2])},
    "corrupt lzw": GRAY | {259: 5},
    "corrupt deflate": GRAY | {259: 8},
    "no width": GRAY | {256: 0},
    "huge page": GRAY | {259: 8, 256: (LONG, [60000]), 257: (LONG, [60000])},
    "huge tiles": GRAY | {322: (LONG, [1 << 30]), 323: (LONG, [1 << 30])},
    "huge pixels": GRAY | {277: 65535, 256: 4000, 257: 4000},
    "unequal sample formats": {258: 8, 277: 3, 339: (SHORT, [1, 2, 1])},
    "complex samples": GRAY | {339: 5},
    "floats of a byte": GRAY | {339: 3},
    "signed samples of 4 bits": GRAY | {258: 4, 339: 2},
    "signed palette": {258: 8, 262: 3, 320: RED_BLUE, 339: 2},
    "signed inks": {258: 8, 262: 5, 277: 4, 339: 2},
    "floats of 15-bit colour": {258: 16, 339: 3},
}


@pytest.mark.parametrize("fault", REFUSED)
def test_refuses(tmp_path, fault):
    convert(pack.page(tmp_path / "in.tif", 2, 2, b"\xFF" * 32, REFUSED[fault]), tmp_path / "out.png", status=1)


COPIES = {
    # the picture, how ImageMagick stores it, and PhotometricInterpretation with BitsPerSample of the copy
    "one colour": (np.full((HEIGHT, WIDTH, 3), (200, 30, 40), np.uint8), "-type Palette", (3, (1,))),
    "two colours": (poster(2), "-type Palette", (3, (1,))),
    "rgba in deflate": (with_alpha(photo()), "-type TrueColorAlpha -compress zip", (2, (8, 8, 8, 8))),
    "grey and alpha in deflate": (with_alpha(gray()), "-type GrayscaleAlpha -compress zip", (1, (8, 8))),
}


@pytest.mark.parametrize("copy", COPIES)
def test_a_copy_keeps_colours_and_alpha(tmp_path, copy):
    pixels, options, expected = COPIES[copy]
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    run("convert", save(pixels, tmp_path / "in.png"), *options.split(), source)
    convert(source, target)
    assert (tags(target)[262], tags(target)[258]) == expected
    assert_same(libtiff(target), pixels)


@pytest.mark.parametrize("pixels", [with_alpha(poster(5), 2), with_alpha(gray(), 2), with_alpha(gray(2), 2)])
def test_a_palette_with_transparency_from_another_format_keeps_it(tmp_path, pixels):
    run("convert", save(pixels, tmp_path / "in.png"), tmp_path / "in.gif")
    convert(tmp_path / "in.gif", tmp_path / "out.tif")
    assert (tags(tmp_path / "out.tif")[262], tags(tmp_path / "out.tif")[338]) == (2, (2,))
    assert_same(libtiff(tmp_path / "out.tif"), magick(tmp_path / "in.gif"))


def test_two_colours_from_another_format_make_a_palette_page(tmp_path):
    image = Image.fromarray((np.indices((HEIGHT, WIDTH)).sum(axis=0) % 3 == 0).astype(np.uint8), "P")
    image.putpalette([200, 30, 40, 20, 60, 220])
    image.save(tmp_path / "in.png", bits=1)
    convert(tmp_path / "in.png", tmp_path / "out.tif")
    assert (tags(tmp_path / "out.tif")[262], tags(tmp_path / "out.tif")[258]) == (3, (1,))
    assert_same(libtiff(tmp_path / "out.tif"), pillow(tmp_path / "in.png"))


@pytest.mark.parametrize("bits", range(2, 8))
def test_grey_levels_that_samples_of_few_bits_miss_are_kept_as_a_palette(tmp_path, bits):
    levels = np.array([0, 100, 200, 230] if bits < 4 else range(3, 250, 25), np.uint8)
    pixels = np.dstack([np.resize(levels, (HEIGHT, WIDTH))] * 3)
    target = written(tmp_path, pixels, BitsPerSample=bits, SamplesPerPixel=1)
    # Other readers know one sample of 1, 2, 4 or 8 bits only.
    assert tags(target)[258] == ({2: 2, 3: 4, 4: 4}.get(bits, 8),)
    assert_same(pillow(target), pixels)
    assert_same(libtiff(target), pixels)


@pytest.mark.parametrize("settings", [ARITHMETIC_INKS, ARITHMETIC_INKS | {"NativePixelFormat": True}])
def test_inks_keep_their_alpha(tmp_path, settings):
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    run("convert", save(with_alpha(photo()), tmp_path / "in.png"), "-colorspace", "CMYK", source)
    convert(source, target, **settings)
    assert (tags(target)[262], tags(target)[277], tags(target)[338]) == (5, 5, (2,))
    tolerance = 0 if settings.get("NativePixelFormat") else 3  # inks made colours and inks again
    assert_same(magick(target), magick(source), tolerance)


@pytest.mark.parametrize("bits", [12, 16])
def test_a_deep_palette_for_more_colours_than_a_palette_holds_gives_colour(tmp_path, bits):
    target = written(tmp_path, photo(), SamplesPerPixel=1, BitsPerSample=bits)
    assert (tags(target)[262], tags(target)[258]) == (2, (8, 8, 8))
    assert_same(libtiff(target), photo())


@pytest.mark.parametrize("alpha, depth", [(False, 8), (True, 8), (False, 16)])  # the reader refuses the fourth
@pytest.mark.parametrize("settings", [{}, {"NativePixelFormat": True}])
def test_inks_carried_through_colours_keep_every_value_and_their_depth(tmp_path, alpha, depth, settings):
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    pixels = with_alpha(photo()) if alpha else photo()
    run("convert", save(pixels, tmp_path / "in.png"), "-colorspace", "CMYK", "-depth", depth, source)
    convert(source, target, **settings)
    described = run("tiffinfo", target).decode()
    assert f"Bits/Sample: {depth}" in described and "separated" in described
    inks = "CMYKA" if alpha else "CMYK"
    samples = [run("convert", path, "-depth", depth, f"{inks}:-") for path in (source, target)]
    assert samples[0] == samples[1]


def test_a_lab_page_carried_keeps_its_samples(tmp_path):
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    run("convert", save(photo(), tmp_path / "in.png"), "-colorspace", "Lab", source)
    convert(source, target)
    assert tags(target)[262] == 8
    with Image.open(source) as held, Image.open(target) as written:
        assert written.mode == held.mode == "LAB"
        assert written.tobytes() == held.tobytes()
