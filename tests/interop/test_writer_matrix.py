"""Every kind of picture, made by another program, loaded and saved by every writer with the settings of the load, as
lumivex-convert does, and judged by an outside decoder. A cell keeps the same pixels and alpha, or makes the
conversions that docs/what-writers-keep.md names for its writer; nothing else is lost. PDF and PostScript pages are
left out: only a renderer at some resolution could judge them.

Then every kind of file that a reader takes, carried: loaded and saved again in its own format, as the editor saves
over a file. It keeps its pixels, alpha, depth and metadata, or changes what the second table of the docs names."""
import json
import re
import struct
import subprocess
from typing import Callable, NamedTuple

import numpy as np
import pytest
from PIL import Image, ImageCms

import tiff_packing
from pictures import gray, photo, poster, save, with_alpha
from programs import BIN, ROOT, run

SIZE = dict(width=17, height=11)  # odd, so that rows of every depth are padded
NATIVE = {"NativePixelFormat": True}
# Inks kept as they are, and turned into colours as ImageMagick does, by arithmetic rather than through a profile.
INKS = NATIVE | {"IECmykProfileConversion": False}


# Judges: each gives the RGBA samples of a file at 16 bits, so that 16 bits cannot come back as 8 unseen.

def magick(path):
    width, height = map(int, run("identify", "-format", "%w %h ", path).split()[:2])
    samples = np.frombuffer(run("convert", f"{path}[0]", "-depth", "16", "-endian", "MSB", "RGBA:-"), ">u2")
    return samples.reshape(height, width, 4).astype(np.int64)


def through(program, extension, *options):
    """The file turned by another outside program into one that ImageMagick reads without a coder of its own."""
    def judge(path):
        turned = path.with_suffix(f".judged.{extension}")
        output = run(program, *[str(word).format(input=path, output=turned) for word in options])
        if not turned.exists():
            turned.write_bytes(output)
        return magick(turned)
    return judge


def psd_tools(path):
    """ImageMagick, but where there is transparency psd-tools, which composes the layers as the merged picture is
    meant: ImageMagick takes its colours for unmixed."""
    from psd_tools import PSDImage
    picture = PSDImage.open(path)
    if picture.color_mode != 3 or not any(layer.has_pixels() for layer in picture.descendants()):
        return magick(path)
    return np.asarray(picture.composite(force=True).convert("RGBA")).astype(np.int64) * 257


netpbm = through("pamtopng", "png", "{input}")
openjpeg = through("opj_decompress", "png", "-i", "{input}", "-o", "{output}")
jxrlib = through("JxrDecApp", "tif", "-i", "{input}", "-o", "{output}")


class Writer(NamedTuple):
    extension: str
    judge: Callable
    settings: dict = {}
    tolerance: int = 0  # of the judge, in steps of 16 bits


WRITERS = {
    "PNG": Writer("png", magick),
    "BMP": Writer("bmp", magick),
    "GIF": Writer("gif", magick),
    "TIFF": Writer("tif", magick),
    "JPEG": Writer("jpg", magick),
    "JPEG 2000": Writer("jp2", openjpeg),
    "HD Photo": Writer("wdp", jxrlib),
    "PSD": Writer("psd", psd_tools, {}, 257),  # psd-tools composes in floating point
    "ICO": Writer("ico", magick, {"ICOSizes": "{width}x{height}"}),
    "PCX": Writer("pcx", through("pcxtoppm", "ppm", "{input}")),
    "TGA": Writer("tga", magick),
    "PXM": Writer("ppm", netpbm),
    "WBMP": Writer("wbmp", through("wbmptopbm", "pbm", "{input}")),
}


# Sources, each made by an outside program.

def imagemagick(pixels, extension, *options, expected_as=None):
    """An option that ends in ":" names the variant of the format. With `expected_as`, the options make a file of that
    format, which becomes the expected picture, and ImageMagick turns it into the source as it is."""
    variant = "".join(word for word in options if str(word).endswith(":"))
    options = [str(word) for word in options if not str(word).endswith(":")]

    def make(path):
        source = path.with_suffix(f".{extension}")
        made = path.with_suffix(f".expected.{expected_as}") if expected_as else source
        run("convert", save(pixels, path.with_suffix(".pixels.png")), *options, f"{variant}{made}")
        if expected_as:
            run("convert", made, source)
        return source
    return make


def pydicom_made(words, photometric="MONOCHROME2", bits=16, lookup=None):
    """A DICOM file of 16-bit words, and as the expected picture what dcmtk renders of it, windowed from the lowest
    word to the highest."""
    def make(path):
        from pydicom import uid
        from pydicom.dataset import Dataset, FileMetaDataset
        data = Dataset()
        data.Rows, data.Columns = words.shape
        data.SamplesPerPixel, data.PhotometricInterpretation, data.PixelRepresentation = 1, photometric, 0
        data.BitsAllocated, data.BitsStored, data.HighBit = 16, bits, bits - 1
        data.PixelData = words.astype("<u2").tobytes()
        for channel, table in zip(("Red", "Green", "Blue"), [] if lookup is None else lookup):
            data.add_new(f"{channel}PaletteColorLookupTableDescriptor", "US", [len(table), 0, 16])
            data.add_new(f"{channel}PaletteColorLookupTableData", "OW", table.astype("<u2").tobytes())
        data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
        data.file_meta = FileMetaDataset()
        data.file_meta.TransferSyntaxUID = uid.ExplicitVRLittleEndian
        data.is_little_endian, data.is_implicit_VR = True, False
        source = path.with_suffix(".dcm")
        data.save_as(source, write_like_original=False)
        run("dcmj2pnm", "+on2", *([] if lookup is not None else ["+Wm"]), source, path.with_suffix(".expected.png"))
        return source
    return make


def expected_of(source):
    """What the source holds, as ImageMagick reads it."""
    made = list(source.parent.glob(f"{source.stem}.expected.*"))
    return magick(made[0] if made else source)


def pillow_made(pixels, extension, mode=None, **options):
    def make(path):
        image = Image.fromarray(pixels)
        if mode == "P":  # of the picture's own colours
            colors = len(np.unique(pixels.reshape(-1, 3), axis=0))
            image = image.convert("P", palette=Image.Palette.ADAPTIVE, colors=colors)
        elif mode:
            image = image.convert(mode)
        image.save(path.with_suffix(f".{extension}"), **options)
        return path.with_suffix(f".{extension}")
    return make


def grays(*levels):
    """A picture of exactly these grey levels."""
    values = np.resize(np.array(levels, np.uint8), SIZE["width"] * SIZE["height"])
    values = np.random.default_rng(len(levels)).permutation(values).reshape(SIZE["height"], SIZE["width"])
    return np.dstack([values] * 3)


def one_colour():
    return np.full((SIZE["height"], SIZE["width"], 3), (40, 120, 200), np.uint8)


DEEP = ("-depth", 16, "-channel", "RGB", "-evaluate", "add", "123", "+channel")  # samples that need all of 16 bits
DEEP_ALPHA = ("-depth", 16, "-channel", "A", "-evaluate", "subtract", "123", "+channel")


class Kind(NamedTuple):
    make: Callable
    holds: frozenset  # what a writer may be unable to hold of it, by the names of the table in the docs
    settings: dict = {}
    tolerance: int = 0  # of the expected picture, in steps of 16 bits


def kind(make, *holds, settings=None, tolerance=0):
    return Kind(make, frozenset(("pixels",) + holds), settings or {}, tolerance)


RGB = photo(**SIZE)
RGBA = with_alpha(RGB)
WORDS = np.random.default_rng(1).integers(65536, size=(SIZE["height"], SIZE["width"]))
LOOKUP = np.random.default_rng(2).integers(65536, size=(3, 646))
EVERY_ENTRY = np.arange(24 * 32).reshape(24, 32) % 646  # a picture large enough for all of them
KINDS = {
    "black and white in 1 bit": kind(imagemagick(gray(2, **SIZE), "png", "-monochrome")),
    "two colours in 1 bit": kind(pillow_made(poster(2, **SIZE), "png", "P", bits=1)),
    "one colour in 1 bit": kind(pillow_made(one_colour(), "png", "P", bits=1)),
    "grey palette of 2 bits": kind(pillow_made(grays(0, 100, 200, 230), "png", "P", bits=2)),
    "grey palette of 4 bits": kind(pillow_made(grays(*range(3, 250, 25)), "png", "P", bits=4)),
    "grey palette of 8 bits": kind(pillow_made(grays(*range(0, 256, 3)[:60]), "png", "P")),
    "colour palette of 2 bits": kind(pillow_made(poster(4, **SIZE), "png", "P", bits=2)),
    "colour palette of 4 bits": kind(pillow_made(poster(16, **SIZE), "png", "P", bits=4)),
    "colour palette of 8 bits": kind(pillow_made(poster(150, **SIZE), "png", "P"), "many colours"),
    "palette of 5 bits": kind(imagemagick(poster(30, **SIZE), "gif")),
    "palette with alpha levels": kind(pillow_made(poster(4, **SIZE), "png", "P", transparency=bytes([0, 85, 170, 255])),
                                      "alpha", "alpha levels"),
    "binary transparency": kind(imagemagick(with_alpha(poster(30, **SIZE), 2), "gif"), "alpha"),
    "grey 8": kind(imagemagick(gray(**SIZE), "png", "-type", "Grayscale", "-depth", 8), "many colours"),
    "grey 16": kind(imagemagick(gray(**SIZE), "png", "-type", "Grayscale", *DEEP), "many colours",
                    "16 bits", settings=NATIVE),
    "grey with alpha": kind(imagemagick(with_alpha(gray(**SIZE)), "png", "-type", "GrayscaleAlpha"), "many colours",
                            "alpha", "alpha levels"),
    "grey with alpha 16": kind(imagemagick(RGBA, "psd", "-colorspace", "Gray", *DEEP, expected_as="png"),
                               "many colours", "alpha", "alpha levels", "16 bits", settings=NATIVE),
    "RGB 8": kind(imagemagick(RGB, "png", "PNG24:"), "many colours"),
    "RGB 16": kind(imagemagick(RGB, "tif", "-type", "TrueColor", *DEEP), "many colours", "16 bits",
                   settings=NATIVE),
    "RGB with alpha 8": kind(imagemagick(RGBA, "png", "PNG32:"), "many colours", "alpha", "alpha levels"),
    "RGB with alpha 16": kind(imagemagick(RGBA, "psd", *DEEP, expected_as="png"), "many colours", "alpha",
                              "alpha levels", "16 bits", settings=NATIVE),
    "CMYK": kind(imagemagick(RGB, "tif", "-colorspace", "CMYK"), "many colours", "CMYK", settings=INKS),
    "CMYK with alpha": kind(imagemagick(RGBA, "tif", "-colorspace", "CMYK"), "many colours", "CMYK", "alpha",
                            "alpha levels", settings=INKS),
    # Medical pictures, where the depth that the reader leaves is the file's, not that of memory. Their windows are
    # truncated where dcmtk rounds.
    "grey of 12 bits": kind(pydicom_made(WORDS % 4096, bits=12), "many colours", "16 bits", tolerance=1),
    "palette of 646 colours of 16 bits": kind(pydicom_made(EVERY_ENTRY, "PALETTE COLOR", lookup=LOOKUP),
                                              "many colours", "16 bits"),
    "BMP with an alpha mask": kind(imagemagick(RGBA, "bmp"), "many colours", "alpha", "alpha levels"),
}


# The table of what each writer cannot hold, as the docs state it.

def conversions(section=None):
    """{(writer, what the picture holds): what it becomes}, read from the table in the docs before its first section,
    or from the table of the section of that title."""
    text = (ROOT / "docs/what-writers-keep.md").read_text()
    sections = {None: ""}
    title = None
    for line in text.splitlines():
        if line.startswith("## "):
            title = line[3:].strip()
        sections[title] = sections.get(title, "") + line + "\n"
    table = {}
    for line in sections[section].splitlines():
        cells = [cell.strip().replace("\\", "") for cell in line.strip().strip("|").split("|")]  # as Markdown shows them
        if len(cells) == 3 and cells[0] in WRITERS:
            table[cells[0], cells[1]] = cells[2]
    return table


CONVERSIONS = conversions()

def expected_after(change, picture):
    """The picture as a conversion leaves it; the others are judged by what they keep (see `check`)."""
    rgb, alpha = picture[..., :3], picture[..., 3:]
    if change == "8 bits":
        return picture // 257 * 257
    if change == "no alpha":
        return np.dstack([rgb, np.full_like(alpha, 65535)])
    if change == "alpha on or off":
        return np.dstack([rgb, np.where(alpha == 65535, 65535, 0)])
    if change == "its top left":
        # The longer side cut to 255, the other in proportion, as a WBMP side holds no more.
        height, width = picture.shape[:2]
        longer = max(width, height)
        return picture[:max(height * 255 // longer, 1), :max(width * 255 // longer, 1)]
    # What changes the file's columns alone, not its picture, is judged by them (see the carried test).
    assert change in ("RGB", "black and white", "256 colours", "lossy", "24 bits", "not kept", "the one loaded",
                      "300 dpi", "300 or 96 dpi", "96 dpi", "256 entries and a background", "white at zero",
                      "black at zero", "unassociated alpha", "a JFIF segment", "no bit count in the directory",
                      "8 bits and a palette", "4 bits in one plane", "no palette kind in the header",
                      "a black background", "whole dots per inch", "a palette or alpha", "bitmaps",
                      "255 or 65535", "the one loaded at their sizes"), \
        f"no such conversion: {change}"
    return picture


def check(actual, expected, counted, changes, tolerance):
    """Compares the pixels that count: the colour under a fully transparent pixel does not."""
    assert actual.shape == expected.shape
    difference = np.abs(actual - expected)[counted]
    if "black and white" in changes:
        assert set(np.unique(actual[..., :3])) <= {0, 65535}
        assert (actual[..., 3] == 65535).all()
    elif "lossy" in changes:
        # Lossy coders keep the brightness; colours of noise suffer more.
        luma = np.array([0.299, 0.587, 0.114])
        assert np.abs((actual[..., :3] - expected[..., :3]) @ luma)[counted].mean() < 8 * 257
        assert difference[:, 3].max() <= 4 * 257
    elif "24 bits" in changes:
        # Channels of 5 or 6 bits, which other programs fill out with their high bits and we with zeros.
        assert difference.max() <= 7 * 257
    elif "256 colours" in changes:
        assert len(np.unique(actual.reshape(-1, 4), axis=0)) <= 256
        assert difference.mean() < 16 * 257
    else:
        # Eight bits may be rounded where another program truncates, and inks turned into colours.
        exact = not {"8 bits", "RGB"} & set(changes)
        assert difference.max() <= max(tolerance, 0 if exact else 257)


CELLS = [pytest.param(source, writer, id=f"{source} to {writer}") for source in KINDS for writer in WRITERS]


@pytest.mark.parametrize("source, writer", CELLS)
def test_a_writer_keeps_what_its_format_holds(tmp_path, source, writer):
    make, holds, settings, source_tolerance = KINDS[source]
    extension, judge, writer_settings, tolerance = WRITERS[writer]
    changes = [CONVERSIONS[writer, what] for what in sorted(holds) if (writer, what) in CONVERSIONS]
    original = make(tmp_path / "in")
    target = tmp_path / f"out.{extension}"
    expected = expected_of(original)
    words = [f"{name}={int(value) if isinstance(value, bool) else value}".format(
        width=expected.shape[1], height=expected.shape[0]) for name, value in (settings | writer_settings).items()]
    run(BIN / "lumivex-convert", *sum((["--set", word] for word in words), []), original, target)
    counted = expected[..., 3] > 0
    for change in changes:
        expected = expected_after(change, expected)
    counted &= expected[..., 3] > 0
    check(judge(target), expected, counted, changes, tolerance + source_tolerance)


# Carried: every kind of file that a reader takes, saved again in its own format with the settings of its load.

def depth(path):
    """The depth of the file as the judge saw it: that of the file another program turned it into, if one did."""
    turned = list(path.parent.glob(f"{path.stem}.judged.*"))
    return int(run("identify", "-format", "%z ", f"{turned[0] if turned else path}[0]").split()[0])


# What a file holds, column by column, as the outside judges see it: one dump of exiftool and one of identify a file.

class Held(NamedTuple):
    path: object
    tags: dict  # exiftool's, by group and name; none where it knows no such files
    frames: list  # the size of each page, frame or icon image, as identify lists them; None where it reads none


def held(path):
    dumped = subprocess.run(["exiftool", "-j", "-a", "-G1", str(path)], capture_output=True, timeout=60)
    listed = subprocess.run(["identify", "-format", "%wx%h\n", str(path)], capture_output=True, timeout=60)
    return Held(path, json.loads(dumped.stdout or b"[{}]")[0] if dumped.returncode == 0 else {},
                listed.stdout.decode().split() if listed.returncode == 0 else None)


def metadata(file, tags):
    return {name: value for name, value in file.tags.items() if name in tags}


def first_page(file):
    """The tags of the first page, and of blocks beside it, not of other pages, which a column of pages counts."""
    return {key: value for key, value in file.tags.items() if not re.match(r"(IFD[1-9]|SubIFD)", key)}


def tagged(*names, defaults=None):
    """The tags of these names in any group but those of colour profiles, with the values that TIFF takes for
    absent ones."""
    def probe(file):
        found = {key: value for key, value in first_page(file).items()
                 if key.split(":")[-1] in names and not key.startswith("ICC")}
        kind = file.tags.get("IFD0:PhotometricInterpretation")
        found = {f"IFD0:{name}": value for name, (of, value) in (defaults or {}).items() if kind in of} | found
        return found or None
    return probe


def resolution(file):
    """None for a file without a resolution, or with 0, or with a pixel aspect alone."""
    found = tagged("XResolution", "YResolution", "ResolutionUnit", "PixelsPerUnitX", "PixelsPerUnitY", "PixelUnits",
                   "PixelsPerMeterX", "PixelsPerMeterY", "DisplayedUnitsX", "DisplayedUnitsY")(file) or {}
    if not any(value for value in found.values() if isinstance(value, (int, float))) or "None" in found.values():
        return None
    return found


def palette(file):
    """The number of entries of a palette, and the colours of the background and of transparency, by Pillow."""
    try:
        image = Image.open(file.path)
    except Exception:  # a format that Pillow does not read
        return None
    with image:
        entries = image.getpalette() if image.mode in ("P", "PA") else None
        colours = [tuple(entries[index:index + 3]) for index in range(0, len(entries), 3)] if entries else []
        background, transparency = image.info.get("background"), image.info.get("transparency")
        if isinstance(background, int) and background < len(colours):
            background = colours[background]
        if isinstance(transparency, int) and transparency < len(colours):
            transparency = colours[transparency]
        if background is None:  # Pillow reads the background of a palette alone; exiftool's are samples of the file
            background = file.tags.get("PNG:BackgroundColor")
        cells = {"entries": len(colours) or None, "background": background,
                 "transparency": None if transparency is None else str(transparency)}
    return cells if any(cells.values()) else None


def layers(file):
    if file.path.suffix != ".psd":
        return None
    from psd_tools import PSDImage
    return [(layer.name, layer.kind, layer.bbox) for layer in PSDImage.open(file.path).descendants()]


def pages(file):
    """The sizes of the pages, frames or icon images, by identify, or by the directories of a TIFF that it cannot read;
    a PSD's pages are its layers."""
    if file.path.suffix == ".psd":
        return None
    directories = [f"{file.tags[f'IFD{page}:ImageWidth']}x{file.tags[f'IFD{page}:ImageHeight']}"
                   for page in range(100) if f"IFD{page}:ImageWidth" in file.tags]
    return file.frames if file.frames is not None else directories or None


# Groups of exiftool that describe the file, its pages or its resolution rather than blocks of metadata in it.
STRUCTURE = (r"(SourceFile|ExifTool|System|File|Composite|PNG|PNG-pHYs|GIF|BMP|JPEG|PSD|Photoshop|ICO|IFD\d|SubIFD"
             r"|Jpeg2000)$")
COLUMNS = {
    "samples and their kind": tagged("SamplesPerPixel", "PhotometricInterpretation", "ColorType", "ColorMode",
                                     "ColorComponents", "NumberOfComponents", "PixelFormat", "ColorTransform",
                                     "BitsPerPixel", "ColorPlanes", "ImageType", "ColorSpace",
                                     defaults={"SamplesPerPixel": (("RGB Palette", "BlackIsZero", "WhiteIsZero"), 1)}),
    "extra planes": tagged("ExtraSamples", "NumChannels"),
    "inks": tagged("NumberOfInks", "InkSet", "InkNames", defaults={"InkSet": (("CMYK",), "CMYK")}),
    "depth": tagged("BitsPerSample", "BitDepth"),
    "palette and background": palette,
    "pages or frames": pages,
    "layers and their names": layers,
    "resolution": resolution,
    "metadata blocks": lambda file: sorted({key.split(":")[0] for key in file.tags} - {
        group for group in {key.split(":")[0] for key in file.tags} if re.match(STRUCTURE, group)}),
}
# The columns that a change of the docs' carried table may alter, by what the file has; a file that has nothing in a
# column, such as no resolution, may get something there where the table names "no" and the column.
TOUCHES = {
    "pages": {"pages or frames"},
    "frames": {"pages or frames"},
    "layers": {"layers and their names", "extra planes"},
    "XMP": {"metadata blocks"},
    "an ICC profile": {"metadata blocks", "samples and their kind"},  # a BMP names it as its colour space
    "EXIF": {"metadata blocks", "resolution"},
    "pixels of 16 bits": {"samples and their kind", "depth"},
    "inks of 16 bits": {"depth"},
    "L*a*b* of 16 bits": {"depth"},
    "grey read as colours": {"samples and their kind", "extra planes"},
    "grey of 8 bits with white at zero": {"samples and their kind"},
    "fax coding of black at zero": {"samples and their kind"},
    "associated alpha": {"extra planes"},
    "no JFIF segment": {"metadata blocks"},
    "a palette": {"palette and background"},
    "fewer than 8 bits of a palette or grey": {"depth", "palette and background"},
    "a palette of 1, 4 or 8 bits": {"samples and their kind"},
    "two colours other than black and white": {"samples and their kind", "depth", "palette and background"},
    "16 colours in planes": {"samples and their kind", "depth", "palette and background"},
    "24 bits": {"samples and their kind"},
    "a side above 255": {"pages or frames"},
    "a resolution in centimetres": {"resolution"},
    "a maximum other than 1, 255 or 65535": {"depth"},
    "a transparent grey or colour": {"samples and their kind", "palette and background"},
    "images of PNG": {"samples and their kind"},
}


def then(make, *command):
    """The file that `make` made, changed in place by another program; {file} stands for it."""
    def remade(path):
        made = make(path)
        run(*[str(word).format(file=made) for word in command])
        return made
    return remade


def tiffcp(*options, pixels=RGB, depth=8, made_as=()):
    """A TIFF of libtiff's, of the picture of an ImageMagick TIFF made with the options `made_as`."""
    def make(path):
        plain = imagemagick(pixels, "tif", *made_as, "-depth", depth, "-compress", "none")(path.with_name("plain"))
        run("tiffcp", *options, plain, path.with_suffix(".tif"))
        return path.with_suffix(".tif")
    return make


def bilevel_tiffcp(*options):
    return tiffcp(*options, pixels=gray(2, **SIZE), depth=1)


def five_inks_made(pixels, *extra_samples):
    """A chunky CMYK TIFF of the picture's inks as ImageMagick makes them and a fifth ink, which no program here
    writes; with the extra samples named, an alpha channel behind them. NumberOfInks counts every sample, as libtiff
    asks."""
    def make(path):
        height, width = pixels.shape[:2]
        inks = np.frombuffer(run("convert", save(pixels[..., :3], path.with_suffix(".pixels.png")), "-colorspace",
                                 "CMYK", "-depth", 8, "CMYK:-"), np.uint8).reshape(height, width, 4)
        samples = [inks, gray(**SIZE)[..., :1]] + ([pixels[..., 3:]] if pixels.shape[2] == 4 else [])
        data = np.dstack(samples)
        tags = {258: (tiff_packing.SHORT, [8] * data.shape[2]), 262: 5, 277: data.shape[2], 334: data.shape[2]}
        tags |= {338: (tiff_packing.SHORT, list(extra_samples))} if extra_samples else {}
        return tiff_packing.page(path.with_suffix(".tif"), width, height, data.tobytes(), tags)
    return make


def netpbm_made(pixels, extension, *converters):
    """A PNM file of Pillow's picture, through the netpbm programs named, each reading the one before."""
    def make(path):
        data = run("pngtopam", save(pixels, path.with_suffix(".pixels.png")))
        for converter in converters:
            data = run(*converter, input=data)
        path.with_suffix(f".{extension}").write_bytes(data)
        return path.with_suffix(f".{extension}")
    return make


def jxr_made(pixels, *options):
    def make(path):
        plain = imagemagick(pixels, "bmp", "-type", "TrueColor", "BMP3:")(path.with_name("plain"))
        run("JxrEncApp", "-i", plain, "-o", path.with_suffix(".wdp"), *options)
        return path.with_suffix(".wdp")
    return make


def jxr_of(plain, *options):
    """An HD Photo file of the file that `plain` makes, in the pixel format of that file."""
    def make(path):
        run("JxrEncApp", "-i", plain(path.with_name("plain")), "-o", path.with_suffix(".wdp"), *options)
        return path.with_suffix(".wdp")
    return make


def openjpeg_made(pixels, *options, extension="jp2"):
    def make(path):
        plain = save(pixels, path.with_suffix(".pixels.png"))
        run("opj_compress", "-i", plain, "-o", path.with_suffix(f".{extension}"), "-n", 2, *options)
        return path.with_suffix(f".{extension}")
    return make


def icotool_made(pixels, bits, *options, larger=None):
    """An icon of one image of that bit count, by icoutils, and of a second, larger one where given; with "-r" a PNG
    inside it."""
    def make(path):
        plain = [save(pixels, path.with_suffix(".pixels.png"))]
        if larger is not None:
            plain.append(save(larger, path.with_suffix(".larger.png")))
        run("icotool", "-c", "-b", bits, "-o", path.with_suffix(".ico"), *options, *plain)
        return path.with_suffix(".ico")
    return make


def profiled(pixels, extension, *options):
    """An ImageMagick file of the picture with an sRGB profile embedded; by exiftool into one of inks, for which
    ImageMagick drops a profile of colours."""
    def make(path):
        profile = path.with_suffix(".icc")
        profile.write_bytes(SRGB_PROFILE)
        if "CMYK" not in options:
            return imagemagick(pixels, extension, "-profile", profile, *options)(path)
        made = imagemagick(pixels, extension, *options)(path)
        run("exiftool", "-overwrite_original", f"-ICC_Profile<={profile}", made)
        return made
    return make


def multichannel_made(*planes):
    """A flat PSD file of 8-bit channels in multichannel mode, which no program here writes."""
    def make(path):
        height, width = planes[0].shape
        header = b"8BPS" + struct.pack(">H6xHIIHH", 1, len(planes), height, width, 8, 7)
        sections = struct.pack(">IIIH", 0, 0, 0, 0)  # no colour mode data, resources or layers; raw channels
        path.with_suffix(".psd").write_bytes(header + sections + b"".join(plane.tobytes() for plane in planes))
        return path.with_suffix(".psd")
    return make


def tga16_made(pixels):
    """A TGA file of 5-5-5 pixels, top row first, which no program here writes."""
    def make(path):
        height, width = pixels.shape[:2]
        red, green, blue = (pixels[..., channel].astype(np.uint16) >> 3 for channel in range(3))
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 16, 0x20)
        path.with_suffix(".tga").write_bytes(header + (red << 10 | green << 5 | blue).astype("<u2").tobytes())
        return path.with_suffix(".tga")
    return make


def pages_made(extension, *pictures, options=()):
    """One file of several pictures by ImageMagick: pages, or frames where the format is animated."""
    def make(path):
        made = [save(pixels, path.with_suffix(f".page{index}.png")) for index, pixels in enumerate(pictures)]
        run("convert", *options, *made, path.with_suffix(f".{extension}"))
        return path.with_suffix(f".{extension}")
    return make


def composed(path):
    """The picture as psd-tools composes it, for the colour modes that ImageMagick does not read."""
    from psd_tools import PSDImage
    return np.asarray(PSDImage.open(path).composite().convert("RGBA")).astype(np.int64) * 257


def inks(path):
    """The four inks of a CMYK file side by side, each as a grey picture: what a turn into colours could hide."""
    width, height = map(int, run("identify", "-format", "%w %h ", path).split()[:2])
    samples = np.frombuffer(run("convert", f"{path}[0]", "-depth", "16", "-endian", "MSB", "CMYK:-"), ">u2")
    planes = samples.reshape(height, width, 4).astype(np.int64).transpose(0, 2, 1).reshape(height, width * 4)
    return np.dstack([planes] * 3 + [np.full_like(planes, 65535)])


def pillow_judge(path):
    """ImageMagick 6 turns a TGA upside down whose rows run from the bottom, as they mostly do."""
    with Image.open(path) as image:
        return np.asarray(image.convert("RGBA")).astype(np.int64) * 257


class Carried(NamedTuple):
    writer: str
    make: Callable
    holds: frozenset  # what the format may be unable to carry of it, by the names of the docs' second table
    settings: dict
    tags: tuple  # of exiftool, that must come back as they were
    judge: Callable  # in place of the writer's
    dropped: tuple  # of exiftool, that the file held and the docs say are not kept


def carried(writer, make, *holds, settings=None, tags=(), judge=None, dropped=()):
    return Carried(writer, make, frozenset(holds), settings or {}, tags, judge, dropped)


GRAY = gray(**SIZE)
SRGB_PROFILE = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
DESCRIBED = ("-ImageDescription=desc é", "-Artist=ünï", "-Make=Máke", "-Model=Mödel",
             "-DateTimeOriginal=2024:01:02 03:04:05", "-ExifVersion=0232", "-UserComment=uc ✓ 漢字",
             "-GPSLatitude=48.5", "-GPSLatitudeRef=N")
MAIN_TEXTS = ("-Make=Máke", "-Model=Mödel", "-Software=sw ✓", "-ModifyDate=2024:01:02 03:04:05", "-Artist=ünï",
              "-Copyright=© 漢字", "-XPComment=xp ✓")
EXIF_TAGS = ("IFD0:ImageDescription", "IFD0:Artist", "IFD0:Make", "IFD0:Model", "ExifIFD:DateTimeOriginal",
             "ExifIFD:ExifVersion", "ExifIFD:UserComment", "GPS:GPSLatitude", "GPS:GPSLatitudeRef")
CMYK = ("-colorspace", "CMYK")
INK_TAGS = ("IFD0:PhotometricInterpretation", "IFD0:SamplesPerPixel", "IFD0:NumberOfInks", "IFD0:ExtraSamples")
CARRIED = {
    # PNG: every colour type and depth that libpng writes, interlaced, and with its texts.
    "PNG of 1-bit grey": carried("PNG", imagemagick(gray(2, **SIZE), "png", "-monochrome")),
    "PNG palette of 1 bit": carried("PNG", pillow_made(poster(2, **SIZE), "png", "P", bits=1), "a palette"),
    "PNG palette of 2 bits": carried("PNG", pillow_made(poster(4, **SIZE), "png", "P", bits=2),
                                     "a palette", "fewer than 8 bits of a palette or grey"),
    "PNG palette of 4 bits": carried("PNG", pillow_made(poster(16, **SIZE), "png", "P", bits=4),
                                     "a palette", "fewer than 8 bits of a palette or grey"),
    "PNG palette of 8 bits": carried("PNG", pillow_made(poster(150, **SIZE), "png", "P"), "a palette"),
    "PNG palette with alpha levels": carried("PNG", pillow_made(poster(4, **SIZE), "png", "P",
                                                                transparency=bytes([0, 85, 170, 255])), "a palette"),
    "PNG grey of 2 bits": carried("PNG", imagemagick(gray(4, **SIZE), "png", "-type", "Grayscale", "-depth", 2),
                                   "fewer than 8 bits of a palette or grey"),
    "PNG grey 8": carried("PNG", imagemagick(GRAY, "png", "-type", "Grayscale", "-depth", 8)),
    "PNG grey 16": carried("PNG", imagemagick(GRAY, "png", "-type", "Grayscale", *DEEP), settings=NATIVE),
    "PNG grey 16 read as colours": carried("PNG", imagemagick(GRAY, "png", "-type", "Grayscale", *DEEP)),
    "PNG grey with alpha 16": carried("PNG", imagemagick(with_alpha(GRAY), "png", "-type", "GrayscaleAlpha", *DEEP)),
    "PNG grey with alpha": carried("PNG", imagemagick(with_alpha(GRAY), "png", "-type", "GrayscaleAlpha"),
                                   tags=("PNG:ColorType", "PNG:BitDepth")),
    "PNG RGB 8": carried("PNG", imagemagick(RGB, "png", "PNG24:")),
    "PNG RGB 16": carried("PNG", imagemagick(RGB, "png", *DEEP, "PNG48:")),
    "PNG RGB 16 with a background": carried("PNG", imagemagick(RGB, "png", *DEEP, "-background", "#ffff80804040",
                                                            "PNG48:"), tags=("PNG:BackgroundColor",)),
    "PNG RGB 16 interlaced": carried("PNG", imagemagick(RGB, "png", *DEEP, "-interlace", "PNG", "PNG48:")),
    "PNG RGB with alpha 8": carried("PNG", imagemagick(RGBA, "png", "PNG32:")),
    "PNG RGB with alpha 16": carried("PNG", imagemagick(RGBA, "png", *DEEP, "PNG64:")),
    "PNG RGB with alpha of 16 bits": carried("PNG", imagemagick(RGBA, "png", *DEEP, *DEEP_ALPHA, "PNG64:"),
                                                     "alpha of 16 bits"),
    "PNG grey with a transparent level": carried("PNG", pillow_made(GRAY, "png", "L", transparency=int(GRAY[0, 0, 0])),
                                                 "a transparent grey or colour"),
    "PNG RGB with a transparent colour": carried("PNG", pillow_made(RGB, "png",
                                                                    transparency=tuple(map(int, RGB[0, 0]))),
                                                 "a transparent grey or colour"),
    "PNG interlaced": carried("PNG", imagemagick(RGBA, "png", "-interlace", "PNG", "PNG32:")),
    "PNG with a profile, a gamma and EXIF": carried("PNG", then(pillow_made(RGB, "png", icc_profile=SRGB_PROFILE),
                                                                "exiftool", "-overwrite_original", "-PNG:Gamma=2.2",
                                                                "-EXIF:Artist=ünï", "{file}"),
                                                           "an ICC profile", "a gamma", "EXIF",
                                                           dropped=("ICC_Profile:ProfileDescription", "PNG:Gamma",
                                                                    "IFD0:Artist")),
    "PNG with texts": carried("PNG", then(imagemagick(RGB, "png", "PNG24:"), "exiftool", "-overwrite_original",
                                          "-PNG:Title=check ✓ 漢字", "-PNG:Comment=plain", "{file}"),
                              tags=("PNG:Title", "PNG:Comment")),
    # BMP
    "BMP of 1 bit": carried("BMP", imagemagick(poster(2, **SIZE), "bmp", "-type", "Palette", "-colors", 2, "BMP3:")),
    "BMP of 4 bits": carried("BMP", imagemagick(poster(12, **SIZE), "bmp", "-type", "Palette", "-colors", 16,
                                                "BMP3:")),
    "BMP of 8 bits": carried("BMP", imagemagick(poster(150, **SIZE), "bmp", "-type", "Palette", "BMP3:")),
    "BMP in RLE8": carried("BMP", imagemagick(poster(150, **SIZE), "bmp", "-type", "Palette", "-compress", "RLE",
                                              "BMP3:")),
    "BMP in RLE4": carried("BMP", imagemagick(poster(12, **SIZE), "bmp", "-type", "Palette", "-colors", 16,
                                              "-compress", "RLE", "BMP3:")),
    "BMP of 16 bits": carried("BMP", imagemagick(RGB, "bmp", "-define", "bmp:subtype=RGB565"), "pixels of 16 bits"),
    "BMP of 24 bits": carried("BMP", imagemagick(RGB, "bmp", "-type", "TrueColor", "BMP3:")),
    "BMP with a profile": carried("BMP", profiled(RGB, "bmp"), "an ICC profile",
                                  dropped=("ICC_Profile:ProfileDescription",)),
    "BMP with alpha": carried("BMP", imagemagick(RGBA, "bmp")),
    # GIF
    "GIF": carried("GIF", imagemagick(poster(30, **SIZE), "gif")),
    "GIF with a comment": carried("GIF", imagemagick(poster(30, **SIZE), "gif", "-comment", "Gulls ahoy"),
                                  tags=("GIF:Comment",)),
    "GIF with XMP": carried("GIF", then(imagemagick(poster(30, **SIZE), "gif"), "exiftool", "-overwrite_original",
                                        "-XMP-dc:Title=Żagle", "{file}"), "XMP", dropped=("XMP-dc:Title",)),
    "GIF interlaced": carried("GIF", imagemagick(poster(200, **SIZE), "gif", "-interlace", "GIF")),
    "GIF with transparency": carried("GIF", imagemagick(with_alpha(poster(30, **SIZE), 2), "gif")),
    "GIF of 2 bits with transparency by Pillow": carried("GIF", pillow_made(poster(4, **SIZE), "gif", "P",
                                                                            transparency=2)),
    "GIF of one row": carried("GIF", imagemagick(poster(3, width=17, height=1), "gif")),
    "GIF of 256 colours": carried("GIF", pillow_made(poster(256, width=32, height=24), "gif", "P")),
    # TIFF: every photometric and compression that the reader takes, with metadata.
    "TIFF bilevel": carried("TIFF", bilevel_tiffcp("-c", "none")),
    "TIFF bilevel in Group 3": carried("TIFF", bilevel_tiffcp("-c", "g3"), "fax coding of black at zero"),
    "TIFF bilevel in Group 3, two-dimensional": carried("TIFF", bilevel_tiffcp("-c", "g3:2d"),
                                                        "fax coding of black at zero"),
    "TIFF bilevel in Group 4": carried("TIFF", bilevel_tiffcp("-c", "g4"), "fax coding of black at zero"),
    "TIFF bilevel in PackBits": carried("TIFF", bilevel_tiffcp("-c", "packbits")),
    "TIFF grey 8 in LZW": carried("TIFF", imagemagick(GRAY, "tif", "-type", "Grayscale", "-compress", "LZW")),
    "TIFF grey of 4 bits": carried("TIFF", imagemagick(gray(16, **SIZE), "tif", "-type", "Grayscale", "-depth", 4)),
    "TIFF grey of 2 bits": carried("TIFF", imagemagick(gray(4, **SIZE), "tif", "-type", "Grayscale", "-depth", 2)),
    "TIFF grey 16": carried("TIFF", imagemagick(GRAY, "tif", "-type", "Grayscale", *DEEP), settings=NATIVE),
    "TIFF grey 16 read at 8 bits": carried("TIFF", imagemagick(GRAY, "tif", "-type", "Grayscale", *DEEP)),
    "TIFF grey 16 in LZW with a predictor": carried("TIFF", imagemagick(GRAY, "tif", "-type", "Grayscale", *DEEP,
                                                                       "-compress", "LZW", "-define",
                                                                       "tiff:predictor=2")),
    "TIFF grey 8 with white at zero": carried("TIFF", then(imagemagick(GRAY, "tif", "-type", "Grayscale"),
                                                           "tiffset", "-s", 262, 0, "{file}"),
                                             "grey of 8 bits with white at zero"),
    "TIFF grey 16 with white at zero, read at 8 bits": carried("TIFF", then(
        imagemagick(GRAY, "tif", "-type", "Grayscale", *DEEP), "tiffset", "-s", 262, 0, "{file}")),
    "TIFF grey with alpha": carried("TIFF", imagemagick(with_alpha(GRAY), "tif", "-type", "GrayscaleAlpha")),
    "TIFF grey with alpha 16": carried("TIFF", imagemagick(with_alpha(GRAY), "tif", "-type", "GrayscaleAlpha", *DEEP)),
    # Pillow's colour map holds 256 times each colour of 8 bits, ImageMagick's 257 times.
    "TIFF palette of 4 bits": carried("TIFF", pillow_made(poster(16, **SIZE), "tif", "P", bits=4), "colour map"),
    "TIFF palette of 2 bits": carried("TIFF", pillow_made(poster(4, **SIZE), "tif", "P", bits=2), "colour map"),
    "TIFF palette of 8 bits": carried("TIFF", imagemagick(poster(150, **SIZE), "tif", "-type", "Palette")),
    "TIFF RGB": carried("TIFF", tiffcp("-c", "none")),
    "TIFF RGB in LZW with a predictor": carried("TIFF", tiffcp("-c", "lzw:2")),
    "TIFF RGB in deflate": carried("TIFF", tiffcp("-c", "zip")),
    "TIFF RGB in PackBits": carried("TIFF", tiffcp("-c", "packbits")),
    "TIFF RGB in tiles": carried("TIFF", tiffcp("-t", "-w", 16, "-l", 16)),
    "TIFF RGB in planes": carried("TIFF", tiffcp("-p", "separate")),
    "TIFF resolution in centimetres": carried("TIFF", imagemagick(RGB, "tif", "-units", "PixelsPerCentimeter",
                                                                  "-density", 40), "a resolution in centimetres"),
    "TIFF grey 16 by Pillow": carried("TIFF", pillow_made(GRAY[..., 0].astype(np.uint16) * 257 + 3, "tif"),
                                      settings=NATIVE),
    "TIFF RGB big-endian": carried("TIFF", imagemagick(RGB, "tif", "-endian", "MSB")),
    "TIFF RGB 16": carried("TIFF", imagemagick(RGB, "tif", "-type", "TrueColor", *DEEP), settings=NATIVE),
    "TIFF RGB 16 read at 8 bits": carried("TIFF", imagemagick(RGB, "tif", "-type", "TrueColor", *DEEP)),
    "TIFF RGB with alpha": carried("TIFF", imagemagick(RGBA, "tif")),
    "TIFF RGB with alpha 16": carried("TIFF", imagemagick(RGBA, "tif", *DEEP), settings=NATIVE),
    "TIFF RGB with associated alpha 16": carried("TIFF", imagemagick(RGBA, "tif", *DEEP, "-define",
                                                                   "tiff:alpha=associated"), "associated alpha"),
    "TIFF RGB with alpha of 16 bits": carried("TIFF", imagemagick(RGBA, "tif", *DEEP, *DEEP_ALPHA),
                                                       "alpha of 16 bits"),
    "TIFF CMYK": carried("TIFF", imagemagick(RGB, "tif", "-colorspace", "CMYK")),
    "TIFF CMYK 16": carried("TIFF", imagemagick(RGB, "tif", "-colorspace", "CMYK", "-depth", 16)),
    "TIFF CMYK with alpha": carried("TIFF", imagemagick(RGBA, "tif", "-colorspace", "CMYK")),
    "TIFF CMYK with alpha in planes": carried("TIFF", tiffcp("-p", "separate", pixels=RGBA, made_as=CMYK),
                                              tags=INK_TAGS),
    "TIFF CMYK with a profile": carried("TIFF", profiled(RGB, "tif", "-colorspace", "CMYK"),
                                        tags=INK_TAGS + ("ICC_Profile:ProfileDescription",)),
    "TIFF CMYK of five inks": carried("TIFF", five_inks_made(RGB), tags=INK_TAGS),
    "TIFF CMYK of five inks, read as inks": carried("TIFF", five_inks_made(RGB), settings=NATIVE, tags=INK_TAGS),
    "TIFF CMYK of five inks and alpha": carried("TIFF", five_inks_made(RGBA, 0, 2), tags=INK_TAGS),
    "TIFF CMYK in JPEG strips": carried("TIFF", tiffcp("-c", "jpeg", "-r", 8, made_as=CMYK), "JPEG compression",
                                        tags=INK_TAGS),
    "TIFF CMYK in JPEG strips, read as inks": carried("TIFF", tiffcp("-c", "jpeg", "-r", 8, made_as=CMYK),
                                                      "JPEG compression", settings=NATIVE, tags=INK_TAGS),
    # ImageMagick reads no such tiles.
    "TIFF CMYK in JPEG tiles": carried("TIFF", tiffcp("-c", "jpeg", "-t", "-w", 16, "-l", 16, made_as=CMYK),
                                       "JPEG compression", tags=INK_TAGS, judge=pillow_judge),
    "TIFF CIE L*a*b*": carried("TIFF", imagemagick(RGB, "tif", "-colorspace", "Lab")),
    "TIFF in JPEG": carried("TIFF", tiffcp("-c", "jpeg"), "JPEG compression"),
    "TIFF in JPEG of YCbCr": carried("TIFF", tiffcp("-c", "jpeg", "-r", 16), "JPEG compression"),
    "TIFF with IPTC and XMP": carried("TIFF", then(tiffcp("-c", "lzw"), "exiftool", "-overwrite_original",
                                                   "-IPTC:City=Kiel", "-XMP-dc:Title=Żagle", "{file}"),
                                      tags=("IPTC:City", "XMP-dc:Title")),
    "TIFF with metadata": carried("TIFF", then(tiffcp("-c", "lzw"), "exiftool", "-overwrite_original", *DESCRIBED,
                                               "{file}"), tags=EXIF_TAGS),
    "TIFF turned by its orientation": carried("TIFF", then(tiffcp("-c", "lzw"), "exiftool", "-overwrite_original",
                                                           "-IFD0:Orientation#=6", "{file}"),
                                              tags=("IFD0:Orientation",)),
    "TIFF with texts of the main directory alone": carried("TIFF", then(tiffcp("-c", "lzw"), "exiftool",
                                                                        "-overwrite_original", *MAIN_TEXTS, "{file}"),
                                                           tags=tuple(f"IFD0:{tag[1:].split('=')[0]}"
                                                                      for tag in MAIN_TEXTS)),
    # JPEG
    "JPEG grey": carried("JPEG", imagemagick(GRAY, "jpg", "-type", "Grayscale"), "pixels"),
    "JPEG YCbCr": carried("JPEG", imagemagick(RGB, "jpg"), "pixels"),
    "JPEG resolution in centimetres": carried("JPEG", imagemagick(RGB, "jpg", "-units", "PixelsPerCentimeter",
                                                                  "-density", 40),
                                              "pixels", "a resolution in centimetres"),
    "JPEG with a profile": carried("JPEG", pillow_made(RGB, "jpg", icc_profile=SRGB_PROFILE), "pixels",
                                   tags=("ICC_Profile:ProfileDescription",)),
    "JPEG of chroma at full resolution": carried("JPEG", imagemagick(RGB, "jpg", "-sampling-factor", "1x1"), "pixels"),
    "JPEG progressive": carried("JPEG", imagemagick(RGB, "jpg", "-interlace", "JPEG"), "pixels"),
    "JPEG CMYK": carried("JPEG", imagemagick(RGB, "jpg", "-colorspace", "CMYK"), "no JFIF segment", "pixels",
                         judge=inks),
    "JPEG CMYK read as inks": carried("JPEG", imagemagick(RGB, "jpg", "-colorspace", "CMYK"), "no JFIF segment",
                                      "pixels",
                                      settings=NATIVE, judge=inks),
    "JPEG CMYK with a profile": carried("JPEG", profiled(RGB, "jpg", "-colorspace", "CMYK"), "no JFIF segment",
                                        "pixels", tags=("ICC_Profile:ProfileDescription",), judge=inks),
    "JPEG with metadata": carried("JPEG", then(imagemagick(RGB, "jpg"), "exiftool", "-overwrite_original",
                                               *DESCRIBED, "{file}"), "pixels", tags=EXIF_TAGS),
    "JPEG with IPTC, XMP and a comment": carried("JPEG", then(imagemagick(RGB, "jpg"), "exiftool",
                                                              "-overwrite_original", "-IPTC:City=Kiel",
                                                              "-XMP-dc:Title=Żagle", "-Comment=Kai", "{file}"),
                                                 "pixels", tags=("IPTC:City", "XMP-dc:Title", "File:Comment")),
    # JPEG 2000 and HD Photo, by their reference coders
    "JPEG 2000 RGB": carried("JPEG 2000", openjpeg_made(RGB)),
    "JPEG 2000 grey": carried("JPEG 2000", openjpeg_made(GRAY[..., 0]), tags=("Jpeg2000:NumberOfComponents",)),
    "JPEG 2000 RGB with alpha": carried("JPEG 2000", openjpeg_made(RGBA)),
    "JPEG 2000 grey with alpha": carried("JPEG 2000", openjpeg_made(with_alpha(GRAY)[..., [0, 3]])),
    "JPEG 2000 of 16 bits": carried("JPEG 2000", openjpeg_made((RGB.astype(np.uint16) * 257 + 123)[..., 0]),
                                    "16 bits"),
    "JPEG 2000 code stream": carried("JPEG 2000", openjpeg_made(RGB, extension="j2k")),
    "HD Photo": carried("HD Photo", jxr_made(RGB), "pixels"),
    "HD Photo without loss": carried("HD Photo", jxr_made(RGB, "-q", 1), "pixels"),
    "HD Photo with alpha": carried("HD Photo", jxr_of(imagemagick(RGBA, "tif", "-compress", "none")), "pixels"),
    "HD Photo grey": carried("HD Photo", jxr_of(imagemagick(GRAY, "pgm", "-depth", 8)), "pixels", settings=NATIVE,
                             tags=("IFD0:PixelFormat",)),
    "HD Photo grey read as colours": carried("HD Photo", jxr_of(imagemagick(GRAY, "pgm", "-depth", 8)), "pixels",
                                             "grey read as colours"),
    "HD Photo grey 16": carried("HD Photo", jxr_of(imagemagick(GRAY, "tif", "-type", "Grayscale", *DEEP, "-compress",
                                                           "none"), "-q", 1),
                                "pixels", settings=NATIVE, tags=("IFD0:PixelFormat",)),
    "HD Photo RGB 48": carried("HD Photo", jxr_of(imagemagick(RGB, "tif", "-type", "TrueColor", *DEEP, "-compress",
                                                          "none"), "-q", 1),
                               "pixels", settings=NATIVE, tags=("IFD0:PixelFormat",)),
    # PSD
    "PSD RGB": carried("PSD", imagemagick(RGB, "psd"), "layers"),
    "PSD RGB with alpha": carried("PSD", imagemagick(RGBA, "psd"), "layers"),
    "PSD grey": carried("PSD", imagemagick(GRAY, "psd", "-type", "Grayscale"), "layers", "grey read as colours"),
    "PSD RGB 16": carried("PSD", imagemagick(RGB, "psd", *DEEP), "layers", settings=NATIVE),
    "PSD grey 16": carried("PSD", imagemagick(GRAY, "psd", "-type", "Grayscale", *DEEP), "layers", settings=NATIVE),
    "PSD bitmap": carried("PSD", imagemagick(gray(2, **SIZE), "psd", "-type", "Bilevel"), "layers",
                          "grey read as colours"),
    "PSD L*a*b*": carried("PSD", imagemagick(RGB, "psd", "-colorspace", "Lab"), "layers"),
    "PSD L*a*b* 16": carried("PSD", imagemagick(RGB, "psd", "-colorspace", "Lab", "-depth", 16), "layers",
                             "L*a*b* of 16 bits",
                             settings=NATIVE),
    "PSD CMYK": carried("PSD", imagemagick(RGB, "psd", "-colorspace", "CMYK"), "layers"),
    "PSD CMYK 16": carried("PSD", imagemagick(RGB, "psd", "-colorspace", "CMYK", "-depth", 16), "layers",
                           "inks of 16 bits",
                           settings=NATIVE),
    "PSD CMYK 16 read as colours": carried("PSD", imagemagick(RGB, "psd", "-colorspace", "CMYK", "-depth", 16),
                                           "layers", "inks of 16 bits"),
    "PSD multichannel": carried("PSD", multichannel_made(GRAY[..., 0], RGB[..., 1], RGB[..., 2]),
                                "grey read as colours", judge=composed),
    "PSD with a profile": carried("PSD", profiled(RGB, "psd"), "layers", tags=("ICC_Profile:ProfileDescription",)),
    "PSD CMYK with alpha": carried("PSD", imagemagick(RGBA, "psd", "-colorspace", "CMYK"), "layers"),
    "PSD of layers": carried("PSD", then(imagemagick(RGB, "psd"), "convert", "{file}[0]", "-set", "label", "Фон", "(",
                                         "+clone", "-crop", "8x5+2+1", "-negate", "-set", "label", "Слой", ")", "(",
                                         "-clone", "0-1", "-flatten", ")", "-insert", 0, "-type", "TrueColorAlpha",
                                         "{file}"),
                             "layers", dropped=("Photoshop:LayerCount", "Photoshop:LayerNames")),
    # ICO
    "ICO of 32 bits": carried("ICO", imagemagick(RGBA, "ico")),
    "ICO of 8 bits": carried("ICO", icotool_made(poster(150, **SIZE), 8), "a palette of 1, 4 or 8 bits"),
    "ICO of 4 bits": carried("ICO", icotool_made(poster(16, **SIZE), 4), "a palette of 1, 4 or 8 bits"),
    "ICO of 1 bit": carried("ICO", icotool_made(poster(2, **SIZE), 1), "a palette of 1, 4 or 8 bits"),
    "ICO of PNG": carried("ICO", icotool_made(RGBA, 32, "-r"), "images of PNG"),
    "ICO of PNG by Pillow": carried("ICO", pillow_made(RGBA, "ico", sizes=[(17, 11)]), "images of PNG"),
    "ICO of 24 bits": carried("ICO", icotool_made(RGB, 24)),
    "ICO of two sizes": carried("ICO", icotool_made(RGBA, 32, larger=with_alpha(photo(width=32, height=32))),
                                "images of other sizes"),
    # Files of several pictures, of which a save of one keeps the one loaded
    "TIFF of two pages": carried("TIFF", pages_made("tif", RGB, RGB[::-1]), "pages"),
    "GIF of two frames": carried("GIF", pages_made("gif", poster(30, **SIZE), poster(20, **SIZE),
                                                   options=("-delay", 10)), "frames"),
    "DCX of two pages": carried("PCX", pages_made("dcx", poster(150, **SIZE), poster(20, **SIZE)), "pages",
                                judge=magick),
    # PCX, TGA, PXM and WBMP
    "PCX of 1 bit": carried("PCX", netpbm_made(gray(2, **SIZE), "pcx", ["pamditherbw"], ["pamtopnm"], ["ppmtopcx"])),
    "DCX": carried("PCX", imagemagick(poster(150, **SIZE), "dcx"), judge=magick),
    "PCX of two colours": carried("PCX", netpbm_made(poster(2, **SIZE), "pcx", ["ppmtopcx"]),
                                  "two colours other than black and white"),
    "PCX of 16 colours": carried("PCX", netpbm_made(poster(16, **SIZE), "pcx", ["ppmtopcx"]), "16 colours in planes"),
    "PCX of 8 bits": carried("PCX", netpbm_made(poster(150, **SIZE), "pcx", ["ppmtopcx", "-8bit"])),
    "PCX of 16 colours by ImageMagick, without a resolution": carried("PCX", imagemagick(poster(16, **SIZE), "pcx"),
                                                                      "24 bits"),
    "PCX of 8 bits by Pillow": carried("PCX", pillow_made(poster(150, **SIZE), "pcx", "P")),
    "PCX grey by Pillow": carried("PCX", pillow_made(GRAY, "pcx", "L")),
    "PCX of 24 bits": carried("PCX", netpbm_made(RGB, "pcx", ["ppmtopcx", "-24bit"]), "24 bits"),
    "TGA of 24 bits": carried("TGA", pillow_made(RGB, "tga"), judge=pillow_judge),
    "TGA of 32 bits": carried("TGA", pillow_made(RGBA, "tga"), judge=pillow_judge),
    "TGA of 16 bits": carried("TGA", tga16_made(RGB), "pixels of 16 bits", judge=pillow_judge),
    "TGA in RLE": carried("TGA", pillow_made(RGB, "tga", compression="tga_rle"), judge=pillow_judge),
    "TGA with alpha in RLE": carried("TGA", pillow_made(RGBA, "tga", compression="tga_rle"), judge=pillow_judge),
    "TGA grey in RLE": carried("TGA", pillow_made(GRAY, "tga", "L", compression="tga_rle"), judge=pillow_judge),
    "TGA palette": carried("TGA", pillow_made(poster(150, **SIZE), "tga", "P"), judge=pillow_judge),
    "TGA grey": carried("TGA", pillow_made(GRAY, "tga", "L"), judge=pillow_judge),
    "PBM plain": carried("PXM", netpbm_made(gray(2, **SIZE), "pbm", ["pamditherbw"], ["pamtopnm", "-plain"])),
    "PBM": carried("PXM", netpbm_made(gray(2, **SIZE), "pbm", ["pamditherbw"], ["pamtopnm"])),
    "PGM plain": carried("PXM", netpbm_made(GRAY[..., 0], "pgm", ["pamtopnm", "-plain"])),
    "PGM": carried("PXM", netpbm_made(GRAY[..., 0], "pgm", ["pamtopnm"])),
    "PGM of 16 bits": carried("PXM", netpbm_made(GRAY[..., 0], "pgm", ["pamdepth", "65535"], ["pamtopnm"]),
                              settings=NATIVE),
    "PGM of 16 bits read at 8 bits": carried("PXM", imagemagick(GRAY, "pgm", *DEEP)),
    "PPM of 16 bits read at 8 bits": carried("PXM", imagemagick(RGB, "ppm", *DEEP)),
    "PPM of maxval 1000 read at 8 bits": carried("PXM", netpbm_made(RGB, "ppm", ["pamdepth", 1000], ["pamtopnm"]),
                                                 "a maximum other than 1, 255 or 65535", judge=magick),
    "PPM plain": carried("PXM", netpbm_made(RGB, "ppm", ["pamtopnm", "-plain"])),
    "PPM": carried("PXM", netpbm_made(RGB, "ppm", ["pamtopnm"])),
    "PPM of 16 bits": carried("PXM", netpbm_made(RGB, "ppm", ["pamdepth", "65535"], ["pamtopnm"]), settings=NATIVE),
    "WBMP": carried("WBMP", netpbm_made(gray(2, **SIZE), "wbmp", ["pamditherbw"], ["pamtopnm"], ["pbmtowbmp"])),
    # A side above 127 takes two bytes; one above 255 is cut, as the first table says.
    "WBMP wider than 127": carried("WBMP", netpbm_made(gray(2, width=200, height=7), "wbmp", ["pamditherbw"],
                                                       ["pamtopnm"], ["pbmtowbmp"])),
    "WBMP wider than 255": carried("WBMP", netpbm_made(gray(2, width=300, height=7), "wbmp", ["pamditherbw"],
                                                       ["pamtopnm"], ["pbmtowbmp"]), "a side above 255"),
}
CARRIED_CHANGES = conversions("Carried in their own format")


@pytest.mark.parametrize("source", CARRIED)
def test_a_file_carried_in_its_own_format_keeps_what_it_held(tmp_path, source):
    writer, make, holds, settings, tags, own_judge, dropped = CARRIED[source]
    extension, judge, _, tolerance = WRITERS[writer]
    judge = own_judge or judge
    changes = [CARRIED_CHANGES[writer, what] for what in sorted(holds) if (writer, what) in CARRIED_CHANGES]
    assert len(changes) == len(holds), f"the docs name no change of {writer} for {set(holds)}"
    original = make(tmp_path / "in")
    target = tmp_path / f"out{original.suffix}"
    words = [f"{name}={int(value)}" for name, value in settings.items()]
    run(BIN / "lumivex-convert", *sum((["--set", word] for word in words), []), original, target)
    expected, actual = judge(original), judge(target)
    for change in changes:
        expected = expected_after(change, expected)
    check(actual, expected, expected[..., 3] > 0, changes, tolerance)
    if not {"lossy", "8 bits", "24 bits", "255 or 65535"} & set(changes):
        assert depth(target) == depth(original)
    before, after = held(original), held(target)
    if tags:
        assert metadata(after, tags) == metadata(before, tags)
    if dropped:
        assert set(metadata(before, dropped)) == set(dropped)
        assert metadata(after, dropped) == {}
    # Each column is kept, or changed as the docs name it.
    for column, probe in COLUMNS.items():
        was, now = probe(before), probe(after)
        named = any(column in TOUCHES.get(what, ()) for what in holds) or (
            not was and (writer, f"no {column}") in CARRIED_CHANGES)
        assert was == now or named, f"{column}: {was} became {now}, and the docs name no change of {writer}"
