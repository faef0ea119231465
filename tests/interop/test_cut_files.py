"""Every kind of file that holds a picture in several parts (planes, later pages and frames, layers, tiles, scans,
segments), made by another program and cut at several points inside each part. A cut file is refused, or, for the
formats that docs/what-readers-refuse.md lists under "Files cut short", loads as that list says, judged by an outside
decoder: never is a part shown wrong."""
import re
import struct
import subprocess
from pathlib import Path
from typing import Callable, NamedTuple

import numpy as np
import pytest

import tiff_packing as pack
from pictures import assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import BIN, ROOT, run

RGBA = with_alpha(photo(40, 30))


class Part(NamedTuple):
    start: int
    end: int  # behind its last byte
    index: int = 0  # of the picture that it belongs to


# Where the parts lie, read from the files by their own structures.

def parts(*names):
    """Names the parts that a function finds, so that the cells are known before any file is made."""
    def named(locate):
        def located(path):
            found = locate(path)
            assert tuple(found) == names
            return found
        located.names = names
        return located
    return named


def tiff_directories(data):
    """The fields of every directory of a TIFF-like file, as lists of numbers, in the chain's order."""
    order = "<" if data[:2] == b"II" else ">"
    sizes = {1: 1, 2: 1, 3: 2, 4: 4, 7: 1, 16: 8}
    words = {1: "B", 2: "B", 3: "H", 4: "I", 7: "B", 16: "Q"}
    offset, directories = struct.unpack_from(f"{order}I", data, 4)[0], []
    while offset:
        (count,) = struct.unpack_from(f"{order}H", data, offset)
        fields = {}
        for entry in range(offset + 2, offset + 2 + 12 * count, 12):
            tag, kind, number = struct.unpack_from(f"{order}HHI", data, entry)
            if kind not in sizes:
                continue
            place = entry + 8 if sizes[kind] * number <= 4 else struct.unpack_from(f"{order}I", data, entry + 8)[0]
            fields[tag] = list(struct.unpack_from(f"{order}{number}{words[kind]}", data, place))
        directories.append(fields)
        (offset,) = struct.unpack_from(f"{order}I", data, offset + 2 + 12 * count)
    return directories


def blocks(fields, offsets_tag, counts_tag, groups=1):
    """The data of a directory's strips or tiles, joined into `groups` runs of bytes (one for each plane)."""
    pieces = list(zip(fields[offsets_tag], fields[counts_tag]))
    each = len(pieces) // groups
    return [(min(o for o, _ in group), max(o + n for o, n in group))
            for group in (pieces[i * each:(i + 1) * each] for i in range(groups))]


@parts("first plane", "second plane", "third plane")
def tiff_planes(path):
    fields = tiff_directories(path.read_bytes())[0]
    first, second, third = blocks(fields, 273, 279, fields[277][0])[:3]
    return {"first plane": Part(*first), "second plane": Part(*second), "third plane": Part(*third)}


@parts("first page", "second page", "last page")
def tiff_pages(path):
    pages = [blocks(fields, 273, 279)[0] for fields in tiff_directories(path.read_bytes())]
    return {"first page": Part(*pages[0]), "second page": Part(*pages[1], 1), "last page": Part(*pages[-1], 2)}


@parts("first tile", "middle tile", "last tile")
def tiff_tiles(path):
    fields = tiff_directories(path.read_bytes())[0]
    tiles = list(zip(fields[324], fields[325]))
    return {name: Part(offset, offset + count) for name, (offset, count) in
            zip(("first tile", "middle tile", "last tile"), (tiles[0], tiles[len(tiles) // 2], tiles[-1]))}


@parts("first strip", "last strip")
def tiff_strips(path):
    fields = tiff_directories(path.read_bytes())[0]
    strips = list(zip(fields[273], fields[279]))
    return {"first strip": Part(strips[0][0], sum(strips[0])), "last strip": Part(strips[-1][0], sum(strips[-1]))}


@parts("image plane", "alpha plane")
def hd_photo_planes(path):
    data = path.read_bytes()
    fields = tiff_directories(data)[0]
    image = fields[0xBCC0][0]
    return {"image plane": Part(image, image + fields[0xBCC1][0]), "alpha plane": Part(fields[0xBCC2][0], len(data))}


@parts("first frame", "second frame", "last frame", "trailer")
def gif_frames(path):
    data = path.read_bytes()
    position = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    frames = []
    while data[position] != 0x3B:
        start = position
        if data[position] == 0x21:
            position += 2
        else:
            flags = data[position + 9]
            position += 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0) + 1
        while data[position]:
            position += data[position] + 1
        position += 1
        if data[start] == 0x2C:
            frames.append((start, position))
    parts = {"first frame": Part(*frames[0]), "second frame": Part(*frames[1], 1),
             "last frame": Part(*frames[-1], len(frames) - 1)}
    return parts | {"trailer": Part(position, position + 1, len(frames) - 1)}


@parts("first image's colours", "first image's mask", "second image", "last image")
def icon_images(path):
    data = path.read_bytes()
    (count,) = struct.unpack_from("<H", data, 4)
    entries = [struct.unpack_from("<II", data, 6 + 16 * i + 8) for i in range(count)]
    (size, offset), (second_size, second_offset) = entries[0], entries[1]
    width, height, bits = *struct.unpack_from("<ii", data, offset + 4), struct.unpack_from("<H", data, offset + 14)[0]
    mask = (width + 31) // 32 * 4 * height // 2
    colours = offset + 40 + (4 << bits if bits <= 8 else 0)
    return {"first image's colours": Part(colours, offset + size - mask),
            "first image's mask": Part(offset + size - mask, offset + size),
            "second image": Part(second_offset, second_offset + second_size, 1),
            "last image": Part(entries[-1][1], sum(entries[-1]), count - 1)}


@parts("first image", "second image", "last image")
def icon_entries(path):
    data = path.read_bytes()
    (count,) = struct.unpack_from("<H", data, 4)
    images = [struct.unpack_from("<II", data, 6 + 16 * i + 8) for i in range(count)]
    return {name: Part(images[index][1], sum(images[index]), index % count)
            for name, index in (("first image", 0), ("second image", 1), ("last image", count - 1))}


@parts("first page", "second page", "last page")
def dcx_pages(path):
    data = path.read_bytes()
    offsets = []
    while (offset := struct.unpack_from("<I", data, 4 + 4 * len(offsets))[0]) != 0:
        offsets.append(offset)
    ends = offsets[1:] + [len(data)]
    return {"first page": Part(offsets[0] + 128, ends[0]), "second page": Part(offsets[1] + 128, ends[1], 1),
            "last page": Part(offsets[-1] + 128, ends[-1], len(offsets) - 1)}


def psd_sections(data):
    """The start of the layers section and that of the merged picture's data."""
    position = 26
    for _ in range(2):  # colour mode data, image resources
        position += 4 + struct.unpack_from(">I", data, position)[0]
    return position, position + 4 + struct.unpack_from(">I", data, position)[0]


def rle_channels(data, start, channels, rows):
    """The runs of bytes of each channel's rows, behind the table of their lengths."""
    lengths = struct.unpack_from(f">{channels * rows}H", data, start)
    position, runs = start + 2 * channels * rows, []
    for channel in range(channels):
        size = sum(lengths[channel * rows:(channel + 1) * rows])
        runs.append((position, position + size))
        position += size
    return runs


@parts("first channel", "second channel", "alpha channel")
def psd_merged(path):
    data = path.read_bytes()
    channels, rows = struct.unpack_from(">H", data, 12)[0], struct.unpack_from(">I", data, 14)[0]
    merged = psd_sections(data)[1]
    assert struct.unpack_from(">H", data, merged)[0] == 1  # run-length
    runs = rle_channels(data, merged + 2, channels, rows)
    return {"first channel": Part(*runs[0]), "second channel": Part(*runs[1]), "alpha channel": Part(*runs[-1])}


@parts("first layer", "second layer", "last layer")
def psd_layers(path):
    """Of each layer, its channels' data, in the order of the records."""
    data = path.read_bytes()
    position = psd_sections(data)[0] + 8
    (count,) = struct.unpack_from(">h", data, position)
    position += 2
    records = []
    for _ in range(abs(count)):
        top, left, bottom, right, channels = struct.unpack_from(">iiiiH", data, position)
        lengths = [struct.unpack_from(">hI", data, position + 18 + 6 * i)[1] for i in range(channels)]
        position += 18 + 6 * channels + 12
        position += 4 + struct.unpack_from(">I", data, position)[0]
        records.append(lengths)
    layers = []
    for lengths in records:
        layers.append((position, position + sum(lengths)))
        position += sum(lengths)
    return {"first layer": Part(*layers[0]), "second layer": Part(*layers[1]), "last layer": Part(*layers[-1])}


@parts("first frame", "second frame", "last frame")
def dicom_frames(path):
    from pydicom import dcmread
    data, dataset = path.read_bytes(), dcmread(path)
    size = dataset.Rows * dataset.Columns * dataset.SamplesPerPixel * dataset.BitsAllocated // 8
    start = len(data) - size * int(dataset.NumberOfFrames)
    return {"first frame": Part(start, start + size), "second frame": Part(start + size, start + 2 * size, 1),
            "last frame": Part(len(data) - size, len(data), int(dataset.NumberOfFrames) - 1)}


@parts("first frame", "second frame", "last frame")
def dicom_fragments(path):
    """The items behind the table of offsets, one for each frame."""
    data = path.read_bytes()
    position = data.rindex(b"\xE0\x7F\x10\x00") + 12
    items = []
    while data[position:position + 4] == b"\xFE\xFF\x00\xE0":
        (length,) = struct.unpack_from("<I", data, position + 4)
        items.append((position + 8, position + 8 + length))
        position += 8 + length
    frames = items[1:]
    return {"first frame": Part(*frames[0]), "second frame": Part(*frames[1], 1),
            "last frame": Part(*frames[-1], len(frames) - 1)}


@parts("first channel", "second channel", "alpha channel")
def psd_raw_merged(path):
    data = path.read_bytes()
    channels, rows, columns = struct.unpack_from(">HII", data, 12)
    merged = psd_sections(data)[1] + 2
    assert struct.unpack_from(">H", data, merged - 2)[0] == 0  # raw
    size = rows * columns
    return {"first channel": Part(merged, merged + size), "second channel": Part(merged + size, merged + 2 * size),
            "alpha channel": Part(merged + (channels - 1) * size, merged + channels * size)}


@parts("red segment", "green segment", "blue segment")
def dicom_segments(path):
    """The run-length segments, one for each colour."""
    data = path.read_bytes()
    fragment = data.rindex(b"\xFE\xFF\x00\xE0") + 8  # the last item holds the only frame
    count, *offsets = struct.unpack_from("<16I", data, fragment)
    ends = offsets[1:count] + [len(data) - 8 - fragment]  # the sequence delimiter follows
    return {name: Part(fragment + start, fragment + end) for name, start, end in
            zip(("red segment", "green segment", "blue segment"), offsets[:count], ends)}


def markers(data, code):
    """Where the markers of that code begin."""
    return [match.start() for match in re.finditer(re.escape(code), data)]


@parts("first tile", "middle tile", "last tile")
def j2k_tiles(path):
    data = path.read_bytes()
    tiles = []
    for start in markers(data, b"\xFF\x90\x00\x0A"):
        tiles.append((start, start + struct.unpack_from(">I", data, start + 6)[0]))
    return {"first tile": Part(*tiles[0]), "middle tile": Part(*tiles[len(tiles) // 2]), "last tile": Part(*tiles[-1])}


@parts("first scan", "second scan", "last scan")
def jpeg_scans(path):
    data = path.read_bytes()
    scans = markers(data, b"\xFF\xDA")
    ends = scans[1:] + [len(data) - 2]
    return {"first scan": Part(scans[0], ends[0]), "second scan": Part(scans[1], ends[1]),
            "last scan": Part(scans[-1], ends[-1])}


@parts("first data chunk", "second data chunk", "last data chunk")
def png_chunks(path):
    data = path.read_bytes()
    position, chunks = 8, []
    while position < len(data):
        length, kind = struct.unpack_from(">I4s", data, position)
        if kind == b"IDAT":
            chunks.append((position, position + 12 + length))
        position += 12 + length
    assert len(chunks) >= 3
    return {"first data chunk": Part(*chunks[0]), "second data chunk": Part(*chunks[1]),
            "last data chunk": Part(*chunks[-1])}


# The files, each made by another program.

def magick_made(pictures, extension, *options):
    def make(path):
        sources = [save(pixels, path.with_suffix(f".{index}.png")) for index, pixels in enumerate(pictures)]
        run("convert", *sources, *options, path.with_suffix(f".{extension}"))
        return path.with_suffix(f".{extension}")
    return make


def tiffcp_made(*options, pictures=(RGBA[..., :3],), colours="sRGB"):
    def make(path):
        sources = []
        for index, pixels in enumerate(pictures):
            sources.append(path.with_suffix(f".{index}.tif"))
            run("convert", save(pixels, path.with_suffix(f".{index}.png")), "-colorspace", colours, "-compress",
                "None", sources[-1])
        run("tiffcp", *options, *sources, path.with_suffix(".tif"))
        return path.with_suffix(".tif")
    return make


def icotool_cursor(path):
    pictures = [with_alpha(photo(32, 32)), poster(5, 24, 24), with_alpha(photo(16, 16))]
    files = [save(pixels, path.with_suffix(f".{index}.png")) for index, pixels in enumerate(pictures)]
    run("icotool", "--create", "--cursor", "--hotspot-x=3", "--hotspot-y=4", "--output", path.with_suffix(".cur"),
        *files)
    return path.with_suffix(".cur")


def old_style_jpeg(directory_first):
    """Two strips of four rows of blocks each, the first with the tables and the scan header, cut from two JPEG files
    of Pillow's."""
    def make(path):
        def jpeg(pixels):
            save(pixels, path.with_suffix(".strip.jpg"), quality=95, subsampling=0)
            return path.with_suffix(".strip.jpg").read_bytes()
        pixels = photo(40, 64)
        top, bottom = jpeg(pixels[:32]), jpeg(pixels[32:])
        scan = top.index(b"\xFF\xDA")
        bottom = bottom[scan + 14:]

        def tags(start):
            return {256: 40, 257: 64, 258: (pack.SHORT, [8, 8, 8]), 259: 6, 262: 6, 277: 3, 278: 32,
                    530: (pack.SHORT, [1, 1]), 513: (pack.LONG, [start]), 514: (pack.LONG, [scan]),
                    273: (pack.LONG, [start + scan, start + len(top)]),
                    279: (pack.LONG, [len(top) - scan, len(bottom)])}
        if not directory_first:
            return pack.page(path.with_suffix(".tif"), 40, 64, top + bottom, tags(8))
        start = 8 + len(pack.directory("<", 8, tags(0)))
        path.with_suffix(".tif").write_bytes(pack.header("<") + pack.directory("<", 8, tags(start)) + top + bottom)
        return path.with_suffix(".tif")
    return make


def jxr_made(*options):
    def make(path):
        source = path.with_suffix(".tif")
        run("convert", save(RGBA, path.with_suffix(".png")), "-depth", "8", "-compress", "None", source)
        run("JxrEncApp", "-i", source, "-o", path.with_suffix(".jxr"), "-c", 22, "-a", 2, *options)
        return path.with_suffix(".jxr")
    return make


def pydicom_frames(path):
    from pydicom import uid
    from pydicom.dataset import Dataset
    frames = np.stack([gray(256, 20, 16)[..., 0], photo(20, 16)[..., 1], poster(30, 20, 16)[..., 0]])
    data = Dataset()
    data.NumberOfFrames, (data.Rows, data.Columns) = "3", frames.shape[1:]
    data.SamplesPerPixel, data.PhotometricInterpretation, data.PixelRepresentation = 1, "MONOCHROME2", 0
    data.BitsAllocated, data.BitsStored, data.HighBit = 8, 8, 7
    data.PixelData = frames.tobytes()
    return saved_dicom(data, uid.ExplicitVRLittleEndian, path)


def pydicom_run_length(path):
    from pydicom import uid
    from pydicom.dataset import Dataset
    data = Dataset()
    data.Rows, data.Columns = RGBA.shape[:2]
    data.SamplesPerPixel, data.PhotometricInterpretation, data.PixelRepresentation = 3, "RGB", 0
    data.BitsAllocated, data.BitsStored, data.HighBit, data.PlanarConfiguration = 8, 8, 7, 0
    data.compress(uid.RLELossless, np.ascontiguousarray(RGBA[..., :3]), encoding_plugin="pydicom")
    return saved_dicom(data, uid.RLELossless, path)


def saved_dicom(data, syntax, path):
    from pydicom import uid
    from pydicom.dataset import FileMetaDataset
    data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = syntax
    data.is_little_endian, data.is_implicit_VR = True, False
    data.save_as(path.with_suffix(".dcm"), write_like_original=False)
    return path.with_suffix(".dcm")


def dcmtk_recoded(make, *command):
    def recode(path):
        source = make(path)
        run(*command, source, path.with_suffix(".coded.dcm"))
        return path.with_suffix(".coded.dcm")
    return recode


def openjpeg_made(*options):
    def make(path):
        source = save(with_alpha(photo(64, 48)), path.with_suffix(".png"))
        run("opj_compress", "-i", source, "-o", path.with_suffix(".jp2"), *options)
        return path.with_suffix(".jp2")
    return make


class Kind(NamedTuple):
    format: str  # as the document names it
    make: Callable[[Path], Path]
    parts: Callable[[Path], dict]
    program: str = "lumivex-convert"


LAYERS = [photo(40, 30), with_alpha(poster(20, 11, 7)), with_alpha(photo(9, 12))]
FRAMES = [poster(30, 40, 30), poster(20, 40, 30), gray(4, 40, 30)]

KINDS = {
    "HD Photo, planar alpha, lossless": Kind("HD Photo", jxr_made("-q", 1), hd_photo_planes),
    "HD Photo, planar alpha, lossy": Kind("HD Photo", jxr_made("-q", 40), hd_photo_planes),
    "HD Photo, planar alpha in tiles": Kind("HD Photo", jxr_made("-q", 1, "-V", 16, "-H", 16), hd_photo_planes),
    "TIFF, separate planes": Kind("TIFF", tiffcp_made("-p", "separate", "-r", 8), tiff_planes),
    "TIFF, separate planes in LZW": Kind("TIFF", tiffcp_made("-p", "separate", "-c", "lzw"), tiff_planes),
    "TIFF, separate ink planes": Kind("TIFF", tiffcp_made("-p", "separate", "-c", "zip", colours="CMYK"),
                                      tiff_planes),
    "TIFF, later pages": Kind("TIFF", tiffcp_made("-c", "zip", pictures=FRAMES), tiff_pages),
    "TIFF, tiles": Kind("TIFF", tiffcp_made("-t", "-w", 16, "-l", 16, "-c", "lzw"), tiff_tiles),
    "TIFF, JPEG tiles": Kind("TIFF", tiffcp_made("-t", "-w", 16, "-l", 16, "-c", "jpeg"), tiff_tiles),
    "TIFF, JPEG strips": Kind("TIFF", tiffcp_made("-r", 16, "-c", "jpeg"), tiff_strips),
    "TIFF, old-style JPEG strips, directory first": Kind("TIFF", old_style_jpeg(True), tiff_strips),
    "TIFF, old-style JPEG strips, directory last": Kind("TIFF", old_style_jpeg(False), tiff_strips),
    "GIF, later frames": Kind("GIF", magick_made(FRAMES, "gif", "-delay", 10), gif_frames),
    "GIF, interlaced frames": Kind("GIF", magick_made(FRAMES, "gif", "-interlace", "GIF"), gif_frames),
    "ICO, later images": Kind("ICO", magick_made([with_alpha(photo(32, 32))], "ico", "-define",
                                                 "icon:auto-resize=32,24,16"), icon_images),
    "ICO, palette images": Kind("ICO", magick_made([poster(12, 32, 32)], "ico", "-colors", 12, "-define",
                                                   "icon:auto-resize=32,24,16"), icon_images),
    "ICO, a PNG image among bitmaps": Kind("ICO", magick_made([with_alpha(photo(256, 256))], "ico", "-define",
                                                              "icon:auto-resize=256,32,16"), icon_entries),
    "CUR, later images": Kind("CUR", icotool_cursor, icon_entries),
    "DCX, later pages": Kind("DCX", magick_made(FRAMES, "dcx"), dcx_pages),
    "PSD, merged channels": Kind("PSD", magick_made([RGBA], "psd", "-compress", "RLE"), psd_merged),
    "PSD, raw merged channels": Kind("PSD", magick_made([RGBA], "psd", "-compress", "None"), psd_raw_merged),
    "PSD, layers": Kind("PSD", magick_made(LAYERS, "psd", "(", "-clone", "0-2", "-flatten", ")", "-insert", 0,
                                           "-type", "TrueColorAlpha", "-compress", "RLE"), psd_layers, "psd_layers"),
    "DICOM, later frames": Kind("DICOM", pydicom_frames, dicom_frames),
    "DICOM, run-length planes": Kind("DICOM", pydicom_run_length, dicom_segments),
    "DICOM, JPEG frames": Kind("DICOM", dcmtk_recoded(pydicom_frames, "dcmcjpeg", "+e1"), dicom_fragments),
    "JPEG 2000, tiles of four components": Kind("JPEG 2000", openjpeg_made("-t", "16,16", "-n", 3), j2k_tiles),
    "JPEG 2000, tiles in resolution order": Kind("JPEG 2000", openjpeg_made("-t", "32,24", "-p", "RPCL", "-n", 3),
                                                 j2k_tiles),
    "PNG, alpha in several chunks": Kind("PNG", magick_made([with_alpha(photo(300, 200))], "png", "-define",
                                                            "png:compression-level=0"), png_chunks),
    "PNG, interlaced in several chunks": Kind("PNG", magick_made([with_alpha(photo(300, 200))], "png", "-interlace",
                                                                 "PNG", "-define", "png:compression-level=0"),
                                              png_chunks),
    "JPEG, progressive scans": Kind("JPEG", magick_made([photo(64, 48)], "jpg", "-interlace", "JPEG"), jpeg_scans),
}


def cuts(part):
    """Behind the bytes before the part, its first byte, its middle, and all but its last byte."""
    return sorted({part.start, min(part.start + 1, part.end - 1), (part.start + part.end) // 2, part.end - 1})


# What the document lets a cut file of some formats do, each judged by an outside decoder.

def exceptions():
    """The formats that the document's list of files cut short names."""
    text = (ROOT / "docs/what-readers-refuse.md").read_text()
    section = text.split("## Files cut short", 1)[1].split("\n## ", 1)[0]
    return {match for match in re.findall(r"^- ([^:]+):", section, re.MULTILINE)}


def loads(source, target):
    """Whether the converter loads the file; it refuses it otherwise, and ends in no other way."""
    status = subprocess.run([BIN / "lumivex-convert", source, target], capture_output=True).returncode
    assert status in (0, 1)
    return status == 0


def refused(kind, whole, cut, part, target):
    command = [BIN / kind.program, cut, target]
    if kind.program == "lumivex-convert":
        command[1:1] = ["--index", part.index]
    run(*command, status=1)


def djpeg(data, path):
    """What libjpeg's own program makes of the bytes, or None where it gives up."""
    path.with_suffix(".judged.jpg").write_bytes(data)
    done = subprocess.run(["djpeg", "-outfile", path.with_suffix(".judged.ppm"), path.with_suffix(".judged.jpg")],
                          capture_output=True)
    return None if done.returncode == 1 else pillow(path.with_suffix(".judged.ppm"))


def completed_jpeg(kind, whole, cut, part, target):
    """Loads what the file holds, as the outside decoder completes it, and says so by its warnings."""
    expected = djpeg(cut.read_bytes(), target)
    if expected is None:
        return refused(kind, whole, cut, part, target)
    assert convert(cut, target, get=["JPEGWarningCount"])["JPEGWarningCount"] > 0
    assert_same(pillow(target), expected, tolerance=1)


def gif_without_trailer(kind, whole, cut, part, target):
    """Whole when only the trailer is missing; refused when cut inside an image."""
    if part != gif_frames(whole)["trailer"]:
        return refused(kind, whole, cut, part, target)
    for index in range(part.index + 1):
        assert_same(ours(cut, index=index), magick(f"{whole}[{index}]", "-coalesce"))


def old_style_jpeg_rows(kind, whole, cut, part, target):
    """Shown only when the outside decoder reads more than half of the last strip's rows from the bytes there are, and
    then as it completes them."""
    data = whole.read_bytes()
    fields = tiff_directories(data)[0]
    if 513 not in fields:
        return refused(kind, whole, cut, part, target)
    tables = data[fields[513][0]:fields[513][0] + fields[514][0]]
    scan_header = data[fields[273][0]:fields[273][0] + 14]  # of three components, which only the first strip has

    def strips(held):
        return [djpeg(tables + (scan_header if index else b"") + held[offset:offset + count],
                      target.with_suffix(f".{index}")) for index, (offset, count) in
                enumerate(zip(fields[273], fields[279]))]
    if not loads(cut, target):
        return
    expected, complete = strips(cut.read_bytes()), strips(data)
    same_rows = (np.abs(expected[-1].astype(int) - complete[-1]).max(axis=(1, 2)) <= 1).sum()
    assert same_rows > fields[278][0] // 2
    assert_same(pillow(target), np.concatenate(expected), tolerance=1)


FLAGGED = {"JPEG": completed_jpeg, "GIF": gif_without_trailer, "TIFF": old_style_jpeg_rows}


def test_the_document_lists_the_exceptions_that_the_matrix_shows():
    assert exceptions() == set(FLAGGED)
    assert set(FLAGGED) <= {kind.format for kind in KINDS.values()}


@pytest.fixture(scope="module")
def made(tmp_path_factory):
    files = {}

    def whole(name):
        if name not in files:
            folder = tmp_path_factory.mktemp("whole")
            files[name] = KINDS[name].make(folder / "in")
        return files[name]
    return whole


CELLS = [pytest.param(name, part, id=f"{name}: {part}") for name, kind in KINDS.items() for part in kind.parts.names]


@pytest.mark.parametrize("name, part_name", CELLS)
def test_a_file_cut_inside_a_part_is_refused_or_flagged(tmp_path, made, name, part_name):
    kind = KINDS[name]
    whole = made(name)
    part = kind.parts(whole)[part_name]
    assert part.start < part.end <= whole.stat().st_size
    check = FLAGGED[kind.format] if kind.format in exceptions() else refused
    for cut in cuts(part):
        cut_file = tmp_path / f"cut{cut}{whole.suffix}"
        cut_file.write_bytes(whole.read_bytes()[:cut])
        check(kind, whole, cut_file, part, tmp_path / f"out{cut}.png")
