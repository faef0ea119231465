"""Files of other programs, loaded and saved again in their format with the settings of the load, as
lumivex-convert does: the outside judge must see the same pixels and the same alpha in both."""
from typing import Callable, NamedTuple

import numpy as np
import pydicom
import pytest
from psd_tools import PSDImage
from pydicom.dataset import Dataset, FileMetaDataset

from pictures import assert_same, convert, gray, photo, pillow, poster, save, with_alpha
from programs import run

ODD = dict(width=29, height=17)


def imagemagick(pixels, extension, *options):
    """A file that ImageMagick makes of the pixels. An option that ends in ":" names the variant of the format."""
    variant = "".join(word for word in options if str(word).endswith(":"))
    options = [str(word) for word in options if not str(word).endswith(":")]

    def make(tmp_path):
        source = tmp_path / f"in.{extension}"
        run("convert", save(pixels, tmp_path / "pixels.png"), *options, f"{variant}{source}")
        return source
    return make


def netpbm(pixels, extension, program, *options, through="ppm"):
    """A file that a netpbm program makes of the pixels."""
    def make(tmp_path):
        source = tmp_path / f"in.{extension}"
        source.write_bytes(run(program, *options, save(pixels, tmp_path / f"pixels.{through}")))
        return source
    return make


def libtiff(pixels, *options, made="-compress none"):
    """A TIFF that tiffcp stores as the options say."""
    def make(tmp_path):
        plain = imagemagick(pixels, "tif", *made.split())(tmp_path)
        source = tmp_path / "in2.tif"
        run("tiffcp", *options, plain, source)
        return source
    return make


def pillow_made(pixels, extension, mode=None, **options):
    def make(tmp_path):
        from PIL import Image
        source = tmp_path / f"in.{extension}"
        image = Image.fromarray(pixels)
        # An adaptive palette holds the picture's own colours, in the order of the transparency entries.
        palette = {"palette": Image.Palette.ADAPTIVE} if mode == "P" else {}
        (image.convert(mode, **palette) if mode else image).save(source, **options)
        return source
    return make


def icotool(pixels, bits):
    def make(tmp_path):
        source = tmp_path / "in.ico"
        run("icotool", "--create", "--output", source, f"--bit-depth={bits}", save(pixels, tmp_path / "pixels.png"))
        return source
    return make


def pcx_judge(path):
    """netpbm, which unlike ImageMagick gives a bilevel picture the two colours of its map."""
    (path.with_suffix(".judged.ppm")).write_bytes(run("pcxtoppm", path))
    return pillow(path.with_suffix(".judged.ppm"))


def deep(path):
    """The RGBA samples of 16 bits that ImageMagick reads, so that a picture of 16 bits cannot come back with 8."""
    width, height = map(int, run("identify", "-format", "%w %h ", path).split()[:2])
    samples = np.frombuffer(run("convert", f"{path}[0]", "-depth", "16", "-endian", "MSB", "RGBA:-"), ">u2")
    return samples.reshape(height, width, 4)


def netpbm_judge(path):
    """netpbm, at the depth of the file."""
    path.with_suffix(".judged.png").write_bytes(run("pamtopng", path))
    return deep(path.with_suffix(".judged.png"))


def psd_judge(path):
    return np.asarray(PSDImage.open(path).composite().convert("RGBA"))


def psd_layers_judge(path):
    """The layers composed again: ImageMagick stores the merged colours of a picture with transparency unmixed,
    which psd-tools, like ImageMagick's own reader, takes for mixed with white."""
    return np.asarray(PSDImage.open(path).composite(force=True).convert("RGBA"))


def alpha(levels=256, **size):
    return with_alpha(photo(**size), levels)


NATIVE = {"NativePixelFormat": True}  # without it, every picture of 16 bits is read as one of 8


class Case(NamedTuple):
    make: Callable
    judge: Callable
    settings: dict = {}
    tolerance: int = 0  # in steps of 8 bits


CASES = {name: Case(*value) for name, value in {
    # PNG
    "png gray 1": (imagemagick(gray(2), "png", "-type", "Bilevel", "-depth", 1), deep),
    "png gray 2": (imagemagick(gray(4), "png", "-type", "Grayscale", "-depth", 2), deep),
    "png gray 4": (imagemagick(gray(16), "png", "-type", "Grayscale", "-depth", 4), deep),
    "png gray 8": (imagemagick(gray(), "png", "-type", "Grayscale", "-depth", 8), deep),
    "png gray 16": (imagemagick(photo()[..., :1].repeat(3, 2), "png", "-depth", 16, "-evaluate", "add", "123"), deep, NATIVE),
    "png gray alpha": (imagemagick(with_alpha(gray()), "png", "-type", "GrayscaleAlpha"), deep),
    "png gray alpha 16": (imagemagick(with_alpha(gray()), "png", "-type", "GrayscaleAlpha", "-depth", 16), deep, NATIVE),
    "png rgb": (imagemagick(photo(**ODD), "png", "-type", "TrueColor"), deep),
    "png rgb 16": (imagemagick(photo(), "png", "-depth", 16, "-evaluate", "add", "123"), deep, NATIVE, 1),  # read at 8
    "png rgba": (imagemagick(alpha(), "png"), deep),
    "png rgba 16": (imagemagick(alpha(), "png", "-depth", 16), deep, NATIVE),
    "png palette 1": (imagemagick(poster(2), "png", "-type", "Palette", "PNG8:"), deep),
    "png palette 2": (pillow_made(poster(4), "png", "P", bits=2), deep),
    "png palette 4": (pillow_made(poster(16), "png", "P", bits=4), deep),
    "png palette 8": (pillow_made(poster(200, **ODD), "png", "P"), deep),
    "png palette on and off": (imagemagick(with_alpha(poster(30), 2), "png", "PNG8:"), deep),
    "png palette levels": (pillow_made(poster(4), "png", "P", transparency=bytes([0, 85, 170, 255])), deep),
    "png gray keyed": (pillow_made(gray(), "png", "L", transparency=85), deep),
    "png rgb keyed": (pillow_made(poster(50), "png", "RGB", transparency=tuple(int(v) for v in poster(50)[0, 0])),
                      deep),
    # BMP
    "bmp 1 black and white": (imagemagick(gray(2), "bmp", "-monochrome", "BMP3:"), deep),
    "bmp 1 two colours": (imagemagick(poster(2), "bmp", "-type", "Palette", "BMP3:"), deep),
    "bmp 4": (imagemagick(poster(16), "bmp", "-type", "Palette", "-compress", "None", "BMP3:"), deep),
    "bmp 4 os2": (imagemagick(poster(16, **ODD), "bmp", "-type", "Palette", "BMP2:"), deep),
    "bmp 8": (imagemagick(poster(200), "bmp", "-type", "Palette", "-compress", "None", "BMP3:"), deep),
    "bmp 4 rle": (imagemagick(poster(16, **ODD), "bmp", "-type", "Palette", "-compress", "RLE", "BMP3:"), deep),
    "bmp 8 rle": (imagemagick(poster(200), "bmp", "-type", "Palette", "-compress", "RLE", "BMP3:"), deep),
    "bmp 16 565": (imagemagick(photo(), "bmp", "-define", "bmp:subtype=RGB565"), deep, {}, 8),  # we leave low bits 0
    "bmp 24": (imagemagick(photo(**ODD), "bmp", "-type", "TrueColor", "BMP3:"), deep),
    "bmp 32 alpha": (imagemagick(alpha(), "bmp"), deep),
    # No mask names the fourth byte, so only the setting makes it alpha.
    "bmp 32 alpha pillow": (pillow_made(alpha(**ODD), "bmp"), deep, {"BMPAlphaChannel": True}),
    # GIF
    "gif 2": (imagemagick(poster(2), "gif"), deep),
    "gif 4": (imagemagick(poster(4, **ODD), "gif"), deep),
    "gif 16": (imagemagick(poster(16), "gif"), deep),
    "gif 256": (imagemagick(poster(256), "gif"), deep),
    "gif transparent": (imagemagick(with_alpha(poster(100), 2), "gif"), deep),
    # The colours under the transparent pixels must not cost the visible ones their entries.
    "gif transparent 3": (imagemagick(with_alpha(poster(3), 2), "gif"), deep),
    "gif gray": (imagemagick(gray(), "gif"), deep),
    # TIFF
    "tiff bilevel": (libtiff(gray(2), "-c", "g4", made="-type Bilevel -depth 1 -compress none"), deep),
    "tiff palette 1": (imagemagick(poster(2), "tif", "-type", "Palette", "-depth", 1), deep),
    "tiff palette 4": (imagemagick(poster(16) // 17 * 17, "tif", "-type", "Palette", "-depth", 4), deep),
    "tiff palette 8": (libtiff(poster(200), "-c", "lzw", made="-type Palette"), deep),
    "tiff gray 4": (imagemagick(gray(16), "tif", "-type", "Grayscale", "-depth", 4), deep),
    "tiff gray 8": (libtiff(gray(**ODD), "-c", "packbits", made="-type Grayscale"), deep),
    "tiff gray 16": (imagemagick(gray(), "tif", "-type", "Grayscale", "-depth", 16), deep, NATIVE),
    "tiff gray alpha": (libtiff(with_alpha(gray()), "-c", "lzw", made="-type GrayscaleAlpha -compress none"), deep),
    "tiff rgb": (libtiff(photo(), "-c", "lzw:2"), deep),
    "tiff rgb tiles": (libtiff(photo(**ODD), "-c", "zip", "-t", "-w", "16", "-l", "16"), deep),
    "tiff rgb 16": (imagemagick(photo(), "tif", "-depth", 16), deep, NATIVE),
    "tiff rgba": (libtiff(alpha(), "-c", "lzw"), deep),
    "tiff rgba deflate": (libtiff(alpha(), "-c", "zip"), deep),
    "tiff rgba 16": (imagemagick(alpha(), "tif", "-depth", 16, "-compress", "lzw"), deep, NATIVE),
    "tiff rgba associated": (imagemagick(alpha(), "tif", "-define", "tiff:alpha=associated", "-compress", "lzw"),
                             deep, {}, 1),
    # Only native inks come back as they were: the reader converts them through a profile, the writer by arithmetic.
    "tiff cmyk": (imagemagick(photo(), "tif", "-colorspace", "CMYK"), deep, NATIVE),
    "tiff rgb planes": (libtiff(photo(**ODD), "-p", "separate", "-c", "lzw"), deep),
    "tiff rgba tiles": (libtiff(alpha(), "-c", "packbits", "-t", "-w", "16", "-l", "16"), deep),
    "tiff palette 2": (imagemagick(poster(4), "tif", "-type", "Palette", "-depth", 2), deep),
    "tiff gray alpha 16": (imagemagick(with_alpha(gray()), "tif", "-type", "GrayscaleAlpha", "-depth", 16,
                                       "-compress", "lzw"), deep),
    # PCX
    "pcx black and white": (netpbm(gray(2), "pcx", "ppmtopcx"), pcx_judge),
    "pcx two colours": (netpbm(poster(2, **ODD), "pcx", "ppmtopcx"), pcx_judge),
    "pcx 16 planes": (netpbm(poster(16), "pcx", "ppmtopcx"), pcx_judge),
    "pcx 16 packed": (netpbm(poster(16), "pcx", "ppmtopcx", "-packed"), pcx_judge),
    "pcx 256": (imagemagick(poster(200, **ODD), "pcx", "-type", "Palette"), pcx_judge),
    "pcx 24": (netpbm(photo(), "pcx", "ppmtopcx", "-24bit"), pcx_judge),
    # TGA: ImageMagick writes its rows in the order that its header denies, so Pillow judges
    "tga palette": (imagemagick(poster(200), "tga", "-type", "Palette"), pillow),
    "tga palette rle": (pillow_made(poster(100, **ODD), "tga", "P", compression="tga_rle"), pillow),
    "tga gray": (imagemagick(gray(), "tga", "-type", "Grayscale"), pillow),
    "tga rgb rle": (imagemagick(photo(**ODD), "tga", "-compress", "RLE"), pillow),
    "tga rgba": (imagemagick(alpha(), "tga"), pillow),
    "tga rgba rle": (pillow_made(alpha(**ODD), "tga", compression="tga_rle"), pillow),
    "tga rgba netpbm": (netpbm(photo(), "tga", "pamtotga", through="ppm"), pillow),
    # ICO
    "ico 1": (icotool(with_alpha(poster(2), 2), 1), deep),
    "ico 4": (icotool(with_alpha(poster(14), 2), 4), deep),
    "ico 8": (icotool(with_alpha(poster(200), 2), 8), deep),
    "ico 24": (icotool(with_alpha(photo(), 2), 24), deep),
    "ico 32": (icotool(alpha(), 32), deep),
    # PXM
    "pbm": (netpbm(gray(2), "pbm", "ppmtopgm", through="ppm"), netpbm_judge),
    "pgm": (imagemagick(gray(**ODD), "pgm"), netpbm_judge),
    "pgm 16": (imagemagick(photo()[..., :1].repeat(3, 2), "pgm", "-depth", 16, "-evaluate", "add", "123"),
               netpbm_judge, NATIVE),
    "ppm": (imagemagick(photo(), "ppm"), netpbm_judge),
    "ppm 16": (imagemagick(photo(**ODD), "ppm", "-depth", 16, "-evaluate", "add", "123"), netpbm_judge, NATIVE),
    "ppm few colours": (imagemagick(poster(7), "ppm"), netpbm_judge),
    # PSD
    "psd gray": (imagemagick(gray(), "psd", "-type", "Grayscale"), psd_judge),
    "psd rgb": (imagemagick(photo(**ODD), "psd", "-type", "TrueColor"), psd_judge),
    "psd rgba": (imagemagick(alpha(), "psd"), psd_layers_judge),
    "psd palette": (imagemagick(poster(200), "psd", "-type", "Palette"), psd_judge),
    "psd rgb 16": (imagemagick(photo(), "psd", "-depth", 16, "-evaluate", "add", "123"), deep, NATIVE),
}.items()}


@pytest.mark.parametrize("case", CASES)
def test_a_picture_comes_back_as_it_went(tmp_path, case):
    make, judge, settings, tolerance = CASES[case]
    source = make(tmp_path)
    target = tmp_path / f"out{source.suffix}"
    convert(source, target, **settings)
    expected = judge(source)
    assert_same(judge(target), expected, tolerance * (257 if expected.dtype.itemsize == 2 else 1))


def pictures_by_imagemagick(folder, extension, count, variant=""):
    """Pictures of sizes 16, 32 and so on, one after another in one file."""
    sizes = [16 * (i + 1) for i in range(count)]
    sources = [save(poster(4 + i, size, size), folder / f"{i}.png") for i, size in enumerate(sizes)]
    target = folder / f"in.{extension}"
    run("convert", *sources, f"{variant}{target}")
    return target, sizes


def dicom_frames(folder, count):
    """Frames of one size by pydicom, told apart by their grey."""
    data = Dataset()
    data.NumberOfFrames, data.Rows, data.Columns, data.SamplesPerPixel = count, 16, 16, 1
    data.PhotometricInterpretation, data.BitsAllocated, data.BitsStored, data.HighBit = "MONOCHROME2", 8, 8, 7
    data.PixelRepresentation = 0
    data.PixelData = np.repeat(np.arange(count, dtype=np.uint8) * 60, 256).tobytes()
    data.SOPClassUID, data.SOPInstanceUID = pydicom.uid.SecondaryCaptureImageStorage, "1.2.3"
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = pydicom.uid.ExplicitVRLittleEndian
    data.save_as(folder / "in.dcm", write_like_original=False)
    return folder / "in.dcm", [16] * count


def hd_photo(folder):
    """The one picture that JxrEncApp writes."""
    run("convert", save(poster(4, 16, 16), folder / "in.png"), "-compress", "None", folder / "in.tif")
    run("JxrEncApp", "-i", folder / "in.tif", "-o", folder / "in.jxr", "-c", 0)
    return (folder / "in.jxr").rename(folder / "in.wdp"), [16]


@pytest.mark.parametrize("make", [
    lambda folder: pictures_by_imagemagick(folder, "gif", 3),
    lambda folder: pictures_by_imagemagick(folder, "tif", 1),
    lambda folder: pictures_by_imagemagick(folder, "tif", 3),
    lambda folder: pictures_by_imagemagick(folder, "dcx", 3, "DCX:"),
    lambda folder: pictures_by_imagemagick(folder, "ico", 2),
    lambda folder: dicom_frames(folder, 3),
    hd_photo,
], ids=["gif", "tiff of one page", "tiff", "dcx", "ico", "dicom", "hd photo"])
def test_the_index_chooses_a_picture_the_file_holds(tmp_path, make):
    source, sizes = make(tmp_path)
    for index, size in enumerate(sizes):
        assert convert(source, tmp_path / "out.png", index=index, get=["ImageCount"])["ImageCount"] == len(sizes)
        assert pillow(tmp_path / "out.png").shape[:2] == (size, size)  # a GIF's screen grows with its frames
    for index in (len(sizes), len(sizes) + 4, -1):  # the load itself fails, before it can print
        assert convert(source, tmp_path / "none.png", index=index, get=["ImageCount"], status=1) == {}
    assert not (tmp_path / "none.png").exists()
