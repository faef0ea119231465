"""A file that cannot be read is refused with the reason that its reader found first, for every reader and for the
parts of a file that a reader can tell apart; and a save that a writer refuses names why."""
import struct
import subprocess

import numpy as np
import pytest
from pydicom import encaps, uid
from pydicom.dataset import Dataset, FileMetaDataset

import layers_format
from metafiles import emf_shapes, wmf_scene
from pictures import BIN, photo, poster, save
from programs import run
from test_load_budget import empty_code_stream


# Whole files of every reader, each made by another program.

def magick_made(path, *options):
    run("convert", save(photo(), path.with_suffix(".source.png")), *options, path)
    return path


def pillow_made(path, **options):
    return save(photo(), path, **options)


def magick_pages(path):
    sources = [save(pixels, path.with_suffix(f".{index}.png")) for index, pixels in enumerate([photo(), poster(9)])]
    run("convert", *sources, path)
    return path


def icotool_made(path, *options):
    sources = [save(photo(size, size), path.with_suffix(f".{size}.png")) for size in (32, 16)]
    run("icotool", "--create", *options, "--output", path, *sources)
    return path


def jxr_made(path):
    source = path.with_suffix(".tif")
    run("convert", save(photo(), path.with_suffix(".png")), "-depth", "8", "-compress", "None", source)
    run("JxrEncApp", "-i", source, "-o", path, "-c", 0)
    return path


def opj_made(path):
    run("opj_compress", "-i", save(photo(), path.with_suffix(".png")), "-o", path, "-n", 1)
    return path


def opj_tiles_made(path):
    """A flat middle grey page in tiles and precincts of 64, nearly all of it the headers of tiles and empty packets."""
    source = path.with_suffix(".pgm")
    source.write_bytes(b"P5\n1920 1080\n255\n" + b"\x80" * 1920 * 1080)
    run("opj_compress", "-i", source, "-o", path, "-t", "64,64", "-c", "[64,64]")
    return path


def dicom_made(path, syntax=uid.ExplicitVRLittleEndian):
    """Of 30 x 20 grey pixels; those of another syntax than the plain ones in one fragment."""
    data = Dataset()
    data.Rows, data.Columns, data.SamplesPerPixel, data.PhotometricInterpretation = 20, 30, 1, "MONOCHROME2"
    data.BitsAllocated, data.BitsStored, data.HighBit, data.PixelRepresentation = 8, 8, 7, 0
    data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
    pixels = photo(30, 20)[..., 0].tobytes()
    if syntax == uid.ExplicitVRLittleEndian:
        data.PixelData = pixels
    else:
        data.add_new("PixelData", "OB", encaps.encapsulate([pixels]))
        data["PixelData"].is_undefined_length = True
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = syntax
    data.is_little_endian, data.is_implicit_VR = True, False  # as every syntax but the first
    data.save_as(path, write_like_original=False)
    return path


def ffmpeg_made(path):
    run("ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=s=64x48:d=1", "-c:v", "mpeg4", path)
    return path


def project_made(path):
    """A project, which the converter opens by the extension of the whole layer stack."""
    run(BIN / "vector_view", "sheet", path.with_suffix(".qmk"), path.with_suffix(".png"))
    path.with_suffix(".qmk").rename(path)
    return path


def metafile_made(scene):
    def make(path):
        path.write_bytes(scene())
        return path
    return make


# What is done to them.

def empty(path):
    path.write_bytes(b"")
    return path


def cut(make, keep=0.5):
    """Cut inside the data: the headers of every file here take less than half of it."""
    def made(path):
        data = make(path).read_bytes()
        path.write_bytes(data[:int(len(data) * keep)])
        return path
    return made


def cut_at(make, size):
    """Cut inside the headers."""
    def made(path):
        path.write_bytes(make(path).read_bytes()[:size])
        return path
    return made


def cut_after(make, marker, size):
    """Cut inside the part that begins with the first `marker` behind the file's first 13 bytes."""
    def made(path):
        data = make(path).read_bytes()
        path.write_bytes(data[:data.index(marker, 13) + size])
        return path
    return made


def patched(make, offset, form, *values):
    def made(path):
        data = bytearray(make(path).read_bytes())
        struct.pack_into(form, data, offset, *values)
        path.write_bytes(data)
        return path
    return made


def save_text(path, text):
    path.write_text(text)
    return path


def png_with_a_damaged_header(path):
    data = bytearray(save(photo(), path).read_bytes())
    data[29] ^= 0xFF  # in the checksum of the header chunk
    path.write_bytes(data)
    return path


def bmp_without_width(path):
    data = bytearray(save(photo(), path).read_bytes())
    struct.pack_into("<i", data, 18, 0)
    path.write_bytes(data)
    return path


def icon_whose_picture_lies_past_the_end(path):
    save(photo(32, 32), path, sizes=[(32, 32)])
    data = bytearray(path.read_bytes())
    struct.pack_into("<I", data, 6 + 12, len(data) + 500)  # the offset in the first directory entry
    path.write_bytes(data)
    return path


def tiff_compressed_as(code):
    """A TIFF file whose page names that compression."""
    def made(path):
        data = bytearray(magick_made(path, "-compress", "None").read_bytes())
        (directory,) = struct.unpack_from("<I", data, 4)
        (count,) = struct.unpack_from("<H", data, directory)
        for entry in range(directory + 2, directory + 2 + 12 * count, 12):
            if struct.unpack_from("<H", data, entry)[0] == 259:
                struct.pack_into("<H", data, entry + 8, code)
        path.write_bytes(data)
        return path
    return made


def jpeg_whose_frame_header_is_damaged(path):
    data = bytearray(pillow_made(path).read_bytes())
    struct.pack_into(">H", data, data.index(b"\xFF\xC0") + 2, 1)  # its length
    path.write_bytes(data)
    return path


def jpeg_cut_inside_its_tables(path):
    data = pillow_made(path).read_bytes()
    path.write_bytes(data[:data.index(b"\xFF\xC4") + 10])  # which the codec then takes to be damaged
    return path


def layers_far_apart(path):
    """Two pixels at opposite corners of a picture within the limits, which they would leave all but empty."""
    pixel = np.zeros((1, 1), np.uint8)
    return path.write_bytes(layers_format.pack([{"pixels": pixel}, {"pixels": pixel, "x": 13000, "y": 13000}])) and path


def record_of_size_zero(scene, offset):
    """A whole metafile whose first record after the header at `offset` gives its size as 0."""
    def made(path):
        data = bytearray(scene())
        struct.pack_into("<I", data, offset(data), 0)
        path.write_bytes(data)
        return path
    return made


def camera_of_no_rule(path):
    path.write_bytes(b"II*\0\x08\0\0\0" + bytes(100))
    return path


CUT = "The file is cut short"
PAST = "The file points beyond its end"

# Files of every reader, named for what was done to them, and the reason that each is refused with. A cut and a damaged
# header are told apart wherever the header alone shows the damage. A JPEG file cut inside its scan loads what there is
# (see docs/what-readers-refuse.md), so its cut lies in the tables.
CASES = {
    "cut.png": (cut(pillow_made), CUT),
    "header.png": (png_with_a_damaged_header, "IHDR: CRC error"),
    "cut.jpg": (cut(pillow_made, 0.1), CUT),
    "tables cut.jpg": (jpeg_cut_inside_its_tables, CUT),
    "header.jpg": (jpeg_whose_frame_header_is_damaged, "Bogus marker length"),
    "empty.jpg": (empty, "No JPEG data"),
    "cut.gif": (cut(magick_pages), CUT),
    "header.gif": (patched(magick_pages, 0, "3s", b"GUF"), "Not a GIF file"),
    "descriptor cut.gif": (cut_after(magick_pages, b"\x2c", 5), CUT),  # inside the first image's descriptor
    "index.gif": (magick_pages, "The file holds no picture 7"),
    "cut.bmp": (cut(pillow_made), CUT),
    "header.bmp": (bmp_without_width, "Impossible picture size"),
    "bits.bmp": (patched(pillow_made, 28, "<H", 2), "Unsupported bit count or compression"),
    "cut.tif": (cut(magick_pages, 0.1), CUT),
    "header.tif": (patched(magick_pages, 0, "2s", b"IM"), "No TIFF header"),
    "compression.tif": (tiff_compressed_as(34712), "Unsupported TIFF compression"),
    "index.tif": (magick_pages, "The file holds no picture 7"),
    "cut.jp2": (cut(opj_made), "Damaged JPEG 2000 data: Tile part length size inconsistent with stream length"),
    "header.jp2": (patched(opj_made, 48, ">II", 0, 0),
                   "Damaged JPEG 2000 header: Wrong values for: w(0) h(0) numcomps(3) (ihdr)"),
    "empty.j2k": (empty, "No JPEG 2000 data"),
    "size.j2k": (patched(opj_made, 8, ">I", 0), "Impossible picture size"),  # no width
    "header cut.jp2": (cut_at(opj_made, 100), "The file is cut short"),
    # Whole for OpenJPEG, which builds every code block and takes 9 s for a million of them
    "blocks.j2k": (lambda path: empty_code_stream(path, 3000, 4),
                   "Too many JPEG 2000 code blocks and precincts, more than 524288"),
    "packets.j2k": (lambda path: empty_code_stream(path, 1000, 64, 0), CUT),  # a byte for each precinct's packet
    "tiles cut.j2k": (cut(opj_tiles_made, 0.9), CUT),  # short of the headers and packets of its tiles
    "cut.wdp": (cut(jxr_made, 0.8), "The file ends inside the image plane"),
    "header.wdp": (patched(jxr_made, 0, "<I", 0), "No TIFF header"),
    "index.wdp": (jxr_made, "The file holds no picture 7"),
    "header cut.wdp": (cut_at(jxr_made, 100), "The file is cut short"),
    "cut.psd": (cut(lambda path: magick_made(path)), CUT),
    "header.psd": (patched(lambda path: magick_made(path), 4, ">H", 3), "No PSD file"),
    "large.psd": (patched(lambda path: magick_made(path), 4, ">H", 2),
                  "Unsupported PSD version 2, the large document format"),
    "cut.ico": (cut(icotool_made), "The file ends inside the image"),
    "past.ico": (icon_whose_picture_lies_past_the_end, PAST),
    "index.ico": (icotool_made, "The file holds no picture 7"),
    "cut.cur": (cut(lambda path: icotool_made(path, "--cursor")), "The file ends inside the image"),
    "index.cur": (lambda path: icotool_made(path, "--cursor"), "The file holds no picture 7"),
    "cut.pcx": (cut(pillow_made), CUT),
    "header.pcx": (patched(pillow_made, 0, "B", 11), "Not a PCX image"),
    "cut.dcx": (cut(magick_pages), CUT),
    "header.dcx": (patched(magick_pages, 0, "<I", 0), "Not a DCX file"),
    "index.dcx": (magick_pages, "The file holds no picture 7"),
    "cut.tga": (cut(pillow_made), CUT),
    "header.tga": (patched(pillow_made, 2, "B", 4), "Not a Targa file"),
    "cut.ppm": (cut(magick_made), CUT),
    "cut.pgm": (cut(lambda path: magick_made(path, "-colorspace", "Gray")), CUT),
    "cut.pbm": (cut(magick_made), CUT),
    "header.ppm": (lambda path: save_text(path, "P7\n2 2\n255\n"), "Not a portable anymap"),
    "cut.wbmp": (cut(magick_made), CUT),
    "header.wbmp": (patched(magick_made, 0, "B", 1), "Not a wireless bitmap"),
    "cut.wmf": (cut(metafile_made(wmf_scene)), CUT),
    "header.wmf": (patched(metafile_made(wmf_scene), 0, "<H", 7), "Metafile is not valid"),
    "cut.emf": (cut(metafile_made(emf_shapes)), CUT),
    # the first record behind the placeable header and the header, 40 bytes, and behind the header record of the size
    # that it gives
    "record.wmf": (record_of_size_zero(wmf_scene, lambda data: 40), "Malformed metafile record"),
    "record.emf": (record_of_size_zero(emf_shapes, lambda data: struct.unpack_from("<I", data, 4)[0] + 4),
                   "Malformed metafile record"),
    "cut.dcm": (cut(dicom_made, 0.9), CUT),
    "syntax.dcm": (lambda path: dicom_made(path, "1.2.3.4.5.6.7"), "Unsupported DICOM transfer syntax"),
    "index.dcm": (dicom_made, "The file holds no picture 7"),
    "camera.nef": (camera_of_no_rule, "The camera of this file is not known"),
    "cut.all": (cut(project_made), CUT),
    "header.all": (patched(project_made, 4, "4s", b"NOPE"), "Another kind of stream"),
    "spread.lyr": (layers_far_apart, "The layers span 13001 x 13001 pixels, more than 16 times the 2 pixels that they hold"),
    "empty.avi": (empty, "The file holds no video that can be decoded"),
    "index.avi": (ffmpeg_made, "The file holds no picture 99"),
    "text.what": (lambda path: save_text(path, "no picture"), "The format of the file is not known"),
}
INDEXES = {"index.avi": 99}


def refusal(*words):
    result = subprocess.run([BIN / "lumivex-convert", *map(str, words)], capture_output=True, text=True, timeout=60)
    assert result.returncode == 1
    return result.stderr


@pytest.mark.parametrize("name", CASES)
def test_a_refused_load_says_why(tmp_path, name):
    make, reason = CASES[name]
    path = make(tmp_path / name)
    index = ["--index", INDEXES.get(name, 7)] if name.startswith("index.") else []
    assert refusal(*index, path, tmp_path / "out.png") == f"Cannot load {path}: {reason}\n"


def test_a_raw_bitmap_of_no_size_says_why(tmp_path):
    path = tmp_path / "pixels.raw"
    path.write_bytes(bytes(100))
    assert refusal("--format", 21, path, tmp_path / "out.png") == \
        f"Cannot load {path}: The size of the raw bitmap is not given\n"


WIDE = (70000, 1)  # wider than the fields of several formats hold
SAVES = {
    "photo.what": (None, "Pictures cannot be saved in this format"),
    "photo.lyr": (None, "A picture alone cannot be saved in this format"),
    "wide.tga": (WIDE, "A Targa file holds no side above 65535 pixels"),
    "wide.pcx": (WIDE, "The picture is too large for a PCX file"),
    "wide.gif": (WIDE, "The picture does not fit a GIF screen of 65535 pixels"),
    "wide.bmp": (WIDE, "The picture is too large for a BMP file of this version", "BMPVersion=2"),
    "large.ico": (None, "An icon's image holds no side above 256 pixels (ICOSizes: 300 x 100)", "ICOSizes=300x100"),
    "wide.psd": ((30001, 1), "A PSD file holds no side above 30000 pixels"),  # whose readers refuse it
}


@pytest.mark.parametrize("name", SAVES)
def test_a_refused_save_says_why(tmp_path, name):
    size, reason, *settings = SAVES[name]
    source = save(photo(*size) if size else photo(), tmp_path / "source.png")
    target = tmp_path / name
    options = [word for setting in settings for word in ("--set", setting)]
    assert refusal(*options, source, target) == f"Cannot save {target}: {reason}\n"
    assert not target.exists()
