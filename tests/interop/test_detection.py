"""Content detection over every format of the registry. A small file of each, made by an outside tool where one
writes the format, is named .dat and read by content as its format reads it; so is the same file shaped so that a
weaker test of another format takes it too. The DICOM files that pydicom ships are the held-out corpus."""
import io
import struct
import subprocess
from pathlib import Path
from typing import Callable, NamedTuple

import numpy as np
import pydicom
import pytest
from PIL import Image, PngImagePlugin
from pydicom.dataset import Dataset, FileMetaDataset

import camera_files
import layers_format
import metafiles
import objects_format as iev
from pictures import convert, gray, photo, pillow, poster, save, with_alpha
from programs import BIN, registry, run

# The bytes at which the JPEG search finds a start of image.
START_OF_IMAGE = (255, 216, 255)


# ---- The tests of other formats that a shaped file passes as well, as the detection has them

def pcx_takes(data):
    """The maker's byte of PCX and a version."""
    return len(data) > 128 and data[0] == 10 and data[1] <= 5


def targa_takes(data):
    """A plausible Targa header."""
    width, height = struct.unpack_from("<HH", data, 12)
    return data[1] <= 1 and data[2] in (1, 2, 3, 9, 10, 11) and data[16] in (1, 4, 8, 16, 24, 32) and width * height > 0


def jpeg_search_takes(data):
    """A start of image among the first 150 positions."""
    return bytes(START_OF_IMAGE) in data[:152]


def dicom_prefix_takes(data):
    """The DICOM prefix after a preamble of 128 bytes."""
    return data[128:132] == b"DICM"


def cut_tiff_takes(data):
    """A TIFF header whose first directory lies past the end."""
    order = {b"II*\0": "<", b"MM\0*": ">"}.get(data[:4])
    return order is not None and struct.unpack_from(order + "I", data, 4)[0] >= len(data)


# ---- Files of each format

def magick(pixels, extension, *options, variant=""):
    def make(tmp_path):
        target = tmp_path / f"made.{extension}"
        run("convert", save(pixels, tmp_path / "pixels.png"), *options, f"{variant}{target}")
        return target.read_bytes()
    return make


def pillow_made(image, extension, **options):
    def make(tmp_path):
        file = io.BytesIO()
        image().save(file, extension, **options)
        return file.getvalue()
    return make


def icotool(pixels, *options):
    def make(tmp_path):
        target = tmp_path / "made.ico"
        run("icotool", "--create", *options, "--output", target, save(pixels, tmp_path / "pixels.png"))
        return target.read_bytes()
    return make


def openjpeg(extension):
    def make(tmp_path):
        target = tmp_path / f"made.{extension}"
        run("opj_compress", "-i", save(photo(), tmp_path / "pixels.ppm"), "-o", target, "-n", 2)
        return target.read_bytes()
    return make


def jxr(tmp_path):
    run("convert", save(poster(4, 16, 16), tmp_path / "pixels.png"), "-compress", "None", tmp_path / "pixels.tif")
    run("JxrEncApp", "-i", tmp_path / "pixels.tif", "-o", tmp_path / "made.jxr", "-c", 0)
    return (tmp_path / "made.jxr").read_bytes()


def dicom(preamble=bytes(128)):
    """A grey picture of 8 bits, by pydicom."""
    def make(tmp_path):
        data = Dataset()
        data.Rows, data.Columns = gray().shape[:2]
        data.SamplesPerPixel, data.PhotometricInterpretation = 1, "MONOCHROME2"
        data.BitsAllocated = data.BitsStored = 8
        data.HighBit, data.PixelRepresentation = 7, 0
        data.PixelData = gray()[..., 0].tobytes() + bytes(gray()[..., 0].size % 2)
        data.SOPClassUID, data.SOPInstanceUID = pydicom.uid.SecondaryCaptureImageStorage, "1.2.3"
        data.file_meta = FileMetaDataset()
        data.file_meta.TransferSyntaxUID = pydicom.uid.ExplicitVRLittleEndian
        data.preamble = preamble
        data.save_as(tmp_path / "made.dcm", write_like_original=False)
        return (tmp_path / "made.dcm").read_bytes()
    return make


def recoded(make, *command):
    """What a dcmtk program makes of the file."""
    def recode(tmp_path):
        (tmp_path / "source.dcm").write_bytes(make(tmp_path))
        run(*command, tmp_path / "source.dcm", tmp_path / "recoded.dcm")
        return (tmp_path / "recoded.dcm").read_bytes()
    return recode


def ours(extension, pixels, **settings):
    """What our own writer makes of the pixels, for a format that the file of another program also shows."""
    def make(tmp_path):
        target = tmp_path / f"ours.{extension}"
        convert(save(pixels, tmp_path / "pixels.png"), target, **settings)
        return target.read_bytes()
    return make


def packed(data):
    return lambda tmp_path: data()


def first_pixel(pixels, color, bottom=False):
    """The picture with its first pixel in the file's order of rows of that colour."""
    pixels = pixels.copy()
    pixels[-1 if bottom else 0, 0] = color
    return pixels


def colour_table_with(color):
    """A picture of 16 colours whose palette begins with `color`, by Pillow."""
    def image():
        indexes = np.arange(16 * 12, dtype=np.uint8).reshape(12, 16) % 16
        picture = Image.fromarray(indexes, "P")
        picture.putpalette(list(color) + list(poster(15, 15, 1).reshape(-1)))
        return picture
    return image


def grey_rows_beginning(values):
    """A grey picture whose first pixels are `values`, by Pillow: its PCX file holds them as they stand at 128."""
    def image():
        pixels = np.tile(np.arange(0, 160, 5, dtype=np.uint8), (6, 1))
        pixels[0, :len(values)] = list(values)
        return Image.fromarray(pixels, "L")
    return image


def text_chunk(text):
    info = PngImagePlugin.PngInfo()
    info.add_text("Comment", text)
    return info


def prefixed(prefix, make):
    return lambda tmp_path: prefix + make(tmp_path)


def patched(make, offset, data):
    def patch(tmp_path):
        file = bytearray(make(tmp_path))
        file[offset:offset + len(data)] = data
        return bytes(file)
    return patch


# A wireless bitmap of 9 x 48 whose rows 4 to 6 read as the size and the depth (8) of a Targa header, which its width
# and height begin as the image type 9 and a colour map's first entry.
TARGA_ROWS = np.full((48, 9, 3), 255, np.uint8)
TARGA_ROWS[6] = 0
TARGA_ROWS[6, 4] = 255

BOX = {"kind": iev.BOX, "handle": 0, "rect": (2, 3, 30, 20), "aspect_ratio": 0, "shadow": (0, 3.0, 2, 2),
       "shadow_look": (100, b"\0\0\0"), "name": b"", "reserved": 0, "pen": (0xFF0000, 0, 2), "brush": (0x00A000, 0),
       "flags": 0, "transparency": 255, "highlight": 0, "text_quality": 0, "user_data": b"", "editable": 1}


def project():
    layers = layers_format.pack([{"pixels": photo()}], start=4)
    return struct.pack("<i", 4 + len(layers)) + layers + iev.pack([BOX], [])


def camera_file():
    samples = np.random.default_rng(3).integers(0, 4000, (24, 32)).astype(np.uint16)
    return camera_files.minolta("Test", samples.shape, camera_files.words(samples))


class Shaped(NamedTuple):
    make: Callable
    taken_by: Callable  # the test of another format that it passes too
    same_picture: bool = True  # as the plain file's
    names: tuple = ("dat",)


class Row(NamedTuple):
    name: str
    make: Callable = None  # none: the format is not read by content
    shaped: dict = {}


# Reads by id only: no content test and no extension.
BY_ID_ONLY = "by id only"
WRITE_ONLY = "write only"

ROWS = {
    1: Row("TIFF", magick(photo(), "tif", "-compress", "None"), {
        "pixels that begin a JPEG": Shaped(magick(first_pixel(photo(), START_OF_IMAGE), "tif", "-compress", "None"),
                                           jpeg_search_takes, same_picture=False),
    }),
    2: Row("GIF", magick(poster(16), "gif"), {
        "a colour table that begins a JPEG": Shaped(pillow_made(colour_table_with(START_OF_IMAGE), "GIF"),
                                                    jpeg_search_takes, same_picture=False),
    }),
    3: Row("JPEG", magick(photo(), "jpg"), {
        "behind a header that PCX refuses": Shaped(prefixed(bytes([10, 5, 7]) + bytes(97), magick(photo(), "jpg")),
                                                   pcx_takes),
    }),
    4: Row("PCX", magick(photo(), "pcx"), {
        "a colour map, unused, that begins a JPEG": Shaped(patched(magick(photo(), "pcx"), 16, bytes(START_OF_IMAGE)),
                                                           jpeg_search_takes),
        "pixels that read as the DICOM prefix": Shaped(pillow_made(grey_rows_beginning(b"DICM"), "PCX"),
                                                       dicom_prefix_takes, same_picture=False, names=("dat", "pcx")),
    }),
    5: Row("BMP", magick(photo(), "bmp", variant="BMP3:"), {
        "pixels that begin a JPEG": Shaped(magick(first_pixel(photo(), START_OF_IMAGE, bottom=True), "bmp",
                                                  variant="BMP3:"), jpeg_search_takes, same_picture=False),
    }),
    21: Row(BY_ID_ONLY),
    6: Row("ICO", icotool(with_alpha(photo(32, 32)), "--bit-depth=32"), {
        "a header that reads as a Targa one": Shaped(icotool(with_alpha(photo(128, 128)), "--bit-depth=32"),
                                                     targa_takes, same_picture=False),
    }),
    7: Row("CUR", icotool(with_alpha(photo(32, 32)), "--cursor", "--bit-depth=32"), {
        "a header that reads as a Targa one": Shaped(icotool(with_alpha(photo(128, 128)), "--cursor", "--hotspot-y=4",
                                                             "--bit-depth=32"), targa_takes, same_picture=False),
    }),
    8: Row("PNG", magick(photo(), "png"), {
        "a text that begins a JPEG": Shaped(pillow_made(lambda: Image.fromarray(photo()), "PNG",
                                                        pnginfo=text_chunk(bytes(START_OF_IMAGE).decode("latin-1"))),
                                            jpeg_search_takes),
    }),
    28: Row("DICOM", dicom(), {
        "a TIFF header in the preamble": Shaped(dicom(b"II*\0" + struct.pack("<I", 0x81854) + bytes(120)),
                                                cut_tiff_takes, names=("dat", "dcm")),
        "the same, as dcmconv recodes it": Shaped(recoded(dicom(b"II*\0" + struct.pack("<I", 0x81854) + bytes(120)),
                                                          "dcmconv", "+ti"), cut_tiff_takes),
        "a PCX header in the preamble": Shaped(dicom(bytes([10, 5, 7]) + bytes(125)), pcx_takes),
        "a Targa header in the preamble": Shaped(dicom(bytes([0, 0, 2]) + bytes(9) + bytes([1, 0, 1, 0, 24])
                                                       + bytes(111)), targa_takes),
    }),
    9: Row("WMF", packed(metafiles.wmf_scene)),
    10: Row("EMF", packed(metafiles.emf_shapes)),
    11: Row("TGA", pillow_made(lambda: Image.fromarray(photo()), "TGA"), {
        "an identification of 10 bytes": Shaped(pillow_made(lambda: Image.fromarray(photo()), "TGA",
                                                            id_section=b"0123456789"), pcx_takes, names=("dat", "tga")),
    }),
    12: Row("PXM", magick(photo(), "ppm"), {
        "pixels that begin a JPEG": Shaped(magick(first_pixel(photo(), START_OF_IMAGE), "ppm"), jpeg_search_takes,
                                           same_picture=False),
    }),
    16: Row("WBMP", magick(gray(2), "wbmp"), {
        "a width of 9, by ImageMagick": Shaped(magick(TARGA_ROWS, "wbmp"), targa_takes, same_picture=False),
        "a width of 9, by us": Shaped(ours("wbmp", TARGA_ROWS), targa_takes, same_picture=False, names=("dat", "wbmp")),
    }),
    13: Row("JP2", openjpeg("jp2")),
    14: Row("J2K", openjpeg("j2k")),
    17: Row(WRITE_ONLY),
    18: Row(WRITE_ONLY),
    19: Row("DCX", magick(photo(), "dcx", variant="DCX:")),
    20: Row("Camera RAW", packed(camera_file)),
    24: Row("PSD", magick(photo(), "psd")),
    25: Row("IEV", packed(lambda: iev.pack([BOX], []))),
    26: Row("LYR", packed(lambda: layers_format.pack([{"pixels": photo()}]))),
    27: Row("ALL", packed(project)),
    29: Row("HD Photo", jxr),
}


def test_the_table_has_a_row_for_every_format_of_the_registry():
    entries = registry()
    assert sorted(entries) == sorted(ROWS)
    for id, (access, extensions) in entries.items():
        assert ("r" in access) == (ROWS[id].name != WRITE_ONLY), id
        assert (extensions == "") == (ROWS[id].name == BY_ID_ONLY), id


def read(path, **options):
    """The pixels and the format of a load."""
    target = Path(f"{path}.png")
    values = convert(path, target, get=["FileType"], **{"BitsPerSample": 8, "SamplesPerPixel": 3} | options)
    return pillow(target), values["FileType"]


CASES = [(id, None) for id, row in ROWS.items() if row.make] + [
    (id, shape) for id, row in ROWS.items() for shape in row.shaped]


@pytest.mark.parametrize("id, shape", CASES, ids=[f"{ROWS[id].name}-{shape or 'plain'}" for id, shape in CASES])
def test_a_file_reads_by_content_as_by_its_format(tmp_path, id, shape):
    row = ROWS[id]
    plain = tmp_path / "plain"
    plain.write_bytes(row.make(tmp_path))
    expected, _ = read(plain, format_id=id)
    data, names = plain.read_bytes(), ("dat",)
    if shape:
        shaped = row.shaped[shape]
        data, names = shaped.make(tmp_path), shaped.names
        assert shaped.taken_by(data), "the shape misses the test of the other format"
        if not shaped.same_picture:
            (tmp_path / "shaped").write_bytes(data)
            expected, _ = read(tmp_path / "shaped", format_id=id)
    for name in names:
        source = tmp_path / f"in.{name}"
        source.write_bytes(data)
        pixels, found = read(source)
        assert found == id
        assert np.array_equal(pixels, expected)


# ---- The held-out corpus: the DICOM files of Debian's python3-pydicom

PYDICOM_FILES = sorted((Path(pydicom.__file__).parent / "data" / "test_files").glob("*.dcm"))
TIFF_PREAMBLE = [path for path in PYDICOM_FILES if cut_tiff_takes(path.read_bytes()[:132])]


def test_pydicom_ships_its_files():
    assert len(PYDICOM_FILES) >= 40
    assert {"CT_small.dcm", "MR_small.dcm", "MR_small_RLE.dcm"} <= {path.name for path in TIFF_PREAMBLE}


def load(source, tmp_path, *words):
    """The exit status, standard error and written file of lumivex-convert."""
    target = tmp_path / f"{len(words)}.png"
    result = subprocess.run([BIN / "lumivex-convert", *words, source, target], capture_output=True, timeout=300,
                            env={"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8"})
    return result.returncode, result.stderr, target.read_bytes() if result.returncode == 0 else None


@pytest.mark.parametrize("source", PYDICOM_FILES, ids=[path.name for path in PYDICOM_FILES])
def test_a_dicom_file_of_pydicom_reads_by_content_as_by_its_format(tmp_path, source):
    assert load(source, tmp_path) == load(source, tmp_path, "--format", "28")


@pytest.mark.parametrize("command", [["dcmconv", "+te"], ["dcmconv", "+ti"], ["dcmconv", "+tb"], ["dcmcjpeg", "+el"],
                                     ["dcmcrle"]], ids=lambda command: " ".join(command))
@pytest.mark.parametrize("source", [path for path in TIFF_PREAMBLE if path.stem in ("CT_small", "MR_small")],
                         ids=lambda path: path.name)
def test_dcmtk_keeps_the_tiff_header_of_the_preamble_and_the_copy_reads(tmp_path, source, command):
    copy = tmp_path / "copy.dcm"
    run(*command, source, copy)
    assert cut_tiff_takes(copy.read_bytes()[:132])
    status, _, pixels = load(copy, tmp_path)
    assert status == 0 and pixels == load(copy, tmp_path, "--format", "28")[2]
