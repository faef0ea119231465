"""What a load may cost. For every reader a small file claims the most that its format can claim in one dimension
(size, components, frames, layers, records, tiles, strips, expansions, metadata blocks); each is loaded by the
converter under an address space of the budget and a margin, under the default budget and under one of 50 MB, and must
load or be refused with a message that names a limit, in a few seconds, with the peak memory that the kernel counted
for the process within the budget. Every reader of the registry has a file of its own here."""
import struct
import subprocess
import time
import zlib

import numpy as np
import pytest
from PIL import Image

import layers_format
import objects_format as iev
from metafiles import PATCOPY, emf, emf_record, long, wmf, wmf_record
from pictures import convert
from programs import BIN, measured, registry, run

BUDGET = 1 << 30  # IEMaxLoadBytes by default
SMALL_BUDGET = 50_000_000
ADDRESS_MARGIN = 512 << 20  # for the program, its libraries and the stacks and arenas of its threads
MEMORY_MARGIN = 64 << 20  # what the program holds before it reads a byte: 23 MB
SECONDS = 10
LARGEST = (13000, 13700)  # the pixel limit lets in 178,100,000 of 178,956,970


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(path, width, height, depth=1, interlaced=False, color=0):
    """A PNG of zeros; the seven passes of an interlaced one each have their own rows."""
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[color]
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    packer = zlib.compressobj(9)
    data = b""
    for x, y, dx, dy in passes if interlaced else [(0, 0, 1, 1)]:
        columns, rows = -(-(width - x) // dx), -(-(height - y) // dy)
        row = bytes(1 + (columns * depth * channels + 7) // 8)
        data += b"".join(packer.compress(row) for _ in range(rows))
    data += packer.flush()
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, int(interlaced))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data)
                     + png_chunk(b"IEND", b""))
    return path


def progressive_jpeg(path):
    """JPEG cannot claim so much in 100 KB, as every block costs a bit: this is the 2 MB of a flat picture."""
    Image.new("RGB", LARGEST, (120, 30, 200)).save(path, progressive=True, quality=50, subsampling=0)
    return path


def gif_of_many_frames(path, count=4000, screen=LARGEST):
    """One-pixel frames on the largest logical screen, each of which is composed on it."""
    frame = b"\x2c" + struct.pack("<4HB", 0, 0, 1, 1, 0x80) + bytes(6) + b"\x02\x02\x44\x01\x00"
    path.write_bytes(b"GIF89a" + struct.pack("<2HBBB", *screen, 0, 0, 0) + frame * count + b"\x3b")
    return path


def rle_bmp(path, side=3000):
    """8-bit runs of 255 pixels, as dense as the coding gets."""
    row = b"\xff\x00" * (side // 255) + bytes([side % 255, 0]) + b"\x00\x00"
    rows = row * side + b"\x00\x01"
    palette = bytes(4 * 256)
    header = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, len(rows), 0, 0, 256, 0)
    offset = 14 + len(header) + len(palette)
    path.write_bytes(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + palette + rows)
    return path


def deflated_tiff(path):
    Image.new("1", LARGEST).save(path, compression="tiff_adobe_deflate")
    return path


def tiff_of_many_tiles(path, size=(1600, 1600), tile=16, bits=8, samples=1, photometric=1, padding=0):
    """Tiles that all point at the same deflated data, and padding for a picture larger than they can code."""
    (width, height), count = size, -(-size[0] // tile) * -(-size[1] // tile)
    block = zlib.compress(bytes(tile * tile * samples * bits // 8), 9)
    tags = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, samples, None), (259, 3, 1, 8), (262, 3, 1, photometric),
            (277, 3, 1, samples), (322, 3, 1, tile), (323, 3, 1, tile), (324, 4, count, None), (325, 4, count, None)]
    directory = 8
    after = directory + 2 + 12 * len(tags) + 4
    depths = struct.pack(f"<{samples}H", *[bits] * samples)
    depths_at = after if len(depths) > 4 else None
    offsets_at = after + (len(depths) if depths_at else 0)
    counts_at, data_at = offsets_at + 4 * count, offsets_at + 8 * count
    entries = b""
    for tag, kind, number, value in tags:
        value = {324: offsets_at, 325: counts_at, 258: depths_at}.get(tag, value)
        if tag == 258 and value is None:
            packed = depths.ljust(4, b"\0")
        else:
            packed = struct.pack("<H", value) + bytes(2) if kind == 3 else struct.pack("<I", value)
        entries += struct.pack("<HHI", tag, kind, number) + packed
    path.write_bytes(b"II*\0" + struct.pack("<I", directory) + struct.pack("<H", len(tags)) + entries + bytes(4)
                     + (depths if depths_at else b"") + struct.pack(f"<{count}I", *[data_at] * count)
                     + struct.pack(f"<{count}I", *[len(block)] * count) + block + bytes(padding))
    return path


def tiff_of_16_bit_colour(path):
    """Its colours would take twice the picture's memory beside it; deflate gives at most 1032 bytes for one, which the
    size needs."""
    return tiff_of_many_tiles(path, LARGEST, 256, 16, 3, 2, padding=LARGEST[0] * LARGEST[1] * 6 // 1032)


def code_stream(path, count, width, height, side):
    """OpenJPEG's code stream of small noisy planes, whose size marker then claims the given size in one tile."""
    raw = path.with_suffix(".raw")
    np.random.default_rng(2).integers(0, 256, (count, side, side), np.uint8).tofile(raw)
    run("opj_compress", "-i", raw, "-o", path, "-F", f"{side},{side},{count},8,u", "-n", "1")
    data = bytearray(path.read_bytes())
    struct.pack_into(">IIIIII", data, 8, width, height, 0, 0, width, height)
    path.write_bytes(data)
    return path


def empty_code_stream(path, side, block=64, precinct=15):
    """A code stream of one grey tile without levels, whose one packet is empty: every code block is left out."""
    def segment(marker, body):
        return struct.pack(">HH", marker, 2 + len(body)) + body

    size = segment(0xFF51, struct.pack(">H8IH3B", 0, side, side, 0, 0, side, side, 0, 0, 1, 7, 1, 1))
    named = precinct < 15  # the largest precincts need not be named
    style = struct.pack(">BBHBBBBBB", int(named), 0, 1, 0, 0, block.bit_length() - 3, block.bit_length() - 3, 0, 1)
    tile = segment(0xFF90, struct.pack(">HIBB", 0, 12 + 2 + 1, 0, 1)) + b"\xff\x93\x00"
    path.write_bytes(b"\xff\x4f" + size + segment(0xFF52, style + bytes([precinct * 17] if named else []))
                     + segment(0xFF5C, b"\x40\x40") + tile + b"\xff\xd9")
    return path


def flat_jpeg_2000(path):
    """OpenJPEG's own file of a flat picture, which takes 1 KB."""
    source = path.with_suffix(".ppm")
    Image.new("RGB", (5000, 5000), (20, 120, 220)).save(source)
    run("opj_compress", "-i", source, "-o", path)
    source.unlink()
    return path


def black_jpeg_2000(path):
    """OpenJPEG's file of a black picture of the largest size in six resolutions, which takes 733 bytes."""
    source = path.with_suffix(".pgm")
    header = b"P5\n%d %d\n255\n" % LARGEST
    with open(source, "wb") as file:
        file.write(header)
        file.truncate(len(header) + LARGEST[0] * LARGEST[1])
    run("opj_compress", "-i", source, "-o", path, "-r", 2000, "-n", 6)
    source.unlink()
    return path


def icon_of_a_png(path):
    picture = png(path.with_suffix(".png"), *LARGEST).read_bytes()
    entry = struct.pack("<4B2HII", 0, 0, 0, 0, 1, 32, len(picture), 22)
    path.write_bytes(struct.pack("<3H", 0, 1, 1) + entry + picture)
    return path


def rle_tga(path):
    """Grey runs of 128 pixels, which may cross the ends of rows."""
    width, height = 2000, 2000
    packets = b"\xff\x80" * (width * height // 128)
    path.write_bytes(struct.pack("<BBBHHBHHHHBB", 0, 0, 11, 0, 0, 0, 0, 0, width, height, 8, 0) + packets)
    return path


def far_apart_layers(path):
    """Grey layers whose places span the largest picture, which they are flattened onto."""
    (width, height), side = LARGEST, 4500
    layers = [{"pixels": np.zeros((side, side), np.uint8), "x": x, "y": y}
              for x, y in [(0, 0), (width - side, 0), (0, height - side), (width - side, height - side)]]
    path.write_bytes(layers_format.pack(layers))
    return path


def wmf_of_huge_fills(path, count=5000):
    """Fills of 32767 x 32767 on a picture of 533 x 533."""
    records = [wmf_record(0x20B, 0, 0), wmf_record(0x20C, 533, 533)]
    records += [wmf_record(0x61D, long(PATCOPY), 32767, 32767, 0, 0)] * count
    path.write_bytes(wmf(records, box=(0, 0, 533, 533)))
    return path


def largest_emf(path):
    """Reduced to the largest picture that a metafile may give."""
    path.write_bytes(emf([], 1 << 20, 1 << 20))
    return path


def emf_of_huge_rectangles(path, count=4000):
    path.write_bytes(emf([emf_record(43, 0, 0, 1 << 30, 1 << 30)] * count, 533, 533))
    return path


def bilevel_pbm(path):
    side = 890  # all that 100 KB holds
    path.write_bytes(b"P4 %d %d\n" % (side, side) + bytes(side * -(-side // 8)))
    return path


def wbmp(path):
    width, height = 4000, 190
    path.write_bytes(bytes([0, 0, 0x80 | width >> 7, width & 0x7F, 0x80 | height >> 7, height & 0x7F])
                     + bytes(width // 8 * height))
    return path


def pcx_page(width=13000, height=1900):
    """One bit a pixel, in runs of 63 bytes."""
    length = width // 8
    line = b"".join(bytes([0xC0 | run, 0]) for run in [63] * (length // 63) + [length % 63] if run)
    header = struct.pack("<BBBBHHHHHH48sBBHH58x", 10, 5, 1, 1, 0, 0, width - 1, height - 1, 72, 72,
                         bytes([0, 0, 0, 255, 255, 255]).ljust(48, b"\0"), 0, 1, length, 1)
    return header + line * height


def rle_pcx(path):
    path.write_bytes(pcx_page())
    return path


def dcx_of_many_pages(path, count=1023):
    """Every page is the same one."""
    page = pcx_page(800, 600)
    first = 4 + 4 * (count + 1)
    path.write_bytes(struct.pack("<I", 987654321) + struct.pack(f"<{count}I", *[first] * count) + bytes(4) + page)
    return path


def cursor_of_many_images(path, count=6000):
    """Entries that all name one small bitmap."""
    side = 32
    bitmap = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 1, 0, 0, 0, 0, 2, 0) + bytes(8) + bytes(8 * side)
    entry = struct.pack("<4B2HII", side, side, 2, 0, 0, 0, len(bitmap), 6 + 16 * count)
    path.write_bytes(struct.pack("<3H", 0, 2, count) + entry * count + bitmap)
    return path


def tiff_of_many_pages(path, count=800):
    """Directories that all point at the same deflated strip."""
    strip = zlib.compress(bytes(64 * 64), 9)
    tags = [(256, 64), (257, 64), (258, 8), (259, 8), (262, 1), (273, 8), (277, 1), (278, 64), (279, len(strip))]
    size = 2 + 12 * len(tags) + 4
    first = 8 + len(strip)
    directories = b""
    for number in range(count):
        following = first + (number + 1) * size if number + 1 < count else 0
        directories += struct.pack("<H", len(tags)) + b"".join(struct.pack("<HHII", tag, 4, 1, value)
                                                               for tag, value in tags) + struct.pack("<I", following)
    path.write_bytes(b"II*\0" + struct.pack("<I", first) + strip + directories)
    return path


def rle_psd(path):
    """A grey merged picture of the widest rows that PSD allows, in runs of 128."""
    width, height = 30000, 200
    row = b"\x81\x00" * (width // 128) + bytes([257 - width % 128, 0])
    path.write_bytes(b"8BPS" + struct.pack(">H6xHIIHH", 1, 1, height, width, 8, 1) + bytes(12)
                     + struct.pack(">H", 1) + struct.pack(f">{height}H", *[len(row)] * height) + row * height)
    return path


def psd_of_one_layer(path, side=13000):
    """One grey layer of the whole picture, read for its opacity beside the merged picture."""
    from test_psd import record, sized

    row = b"\x81\x00" * (side // 128) + bytes([257 - side % 128, 0])
    channel = struct.pack(">H", 1) + struct.pack(f">{side}H", *[len(row)] * side) + row * side
    layer = record(b"L", (0, 0, side, side), {-1: channel, 0: channel})
    layers = sized(sized(struct.pack(">h", -1) + b"".join(layer)) + sized(b""))
    path.write_bytes(b"8BPS" + struct.pack(">H6xHIIHH", 1, 1, side, side, 8, 1) + sized(b"") + sized(b"") + layers
                     + channel)
    return path


def saved_dicom(path, size, samples, pixel_data, syntax, **attributes):
    """A secondary capture of 8-bit samples."""
    from pydicom import uid
    from pydicom.dataset import Dataset, FileMetaDataset
    data = Dataset()
    data.Columns, data.Rows = size
    data.SamplesPerPixel, data.PhotometricInterpretation = samples, "RGB" if samples == 3 else "MONOCHROME2"
    data.BitsAllocated, data.BitsStored, data.HighBit, data.PixelRepresentation = 8, 8, 7, 0
    for name, value in attributes.items():
        setattr(data, name, value)
    data.add_new("PixelData", "OB", pixel_data)
    data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = syntax
    data.is_little_endian, data.is_implicit_VR = True, False
    data.save_as(path, write_like_original=False)
    return path


def dicom_of_many_frames(path, count=60000):
    from pydicom import uid
    return saved_dicom(path, (1, 1), 1, bytes(count), uid.ExplicitVRLittleEndian, NumberOfFrames=count)


def rle_dicom(path, side=LARGEST[0]):
    """Flat colours in runs of 128 bytes, a segment for each of red, green and blue (PS3.5 G.3)."""
    from pydicom import uid
    from pydicom.encaps import encapsulate

    row = b"\x81\x00" * (side // 128) + (bytes([257 - side % 128, 0]) if side % 128 else b"")
    segment = row * side
    offsets = struct.pack("<4I", 3, *(64 + number * len(segment) for number in range(3)))
    return saved_dicom(path, (side, side), 3, encapsulate([offsets.ljust(64, b"\0") + segment * 3]), uid.RLELossless,
                       PlanarConfiguration=0)


def pgm_of_a_long_comment(path, length=40_000_000):
    path.write_bytes(b"P5\n#" + b"x" * length + b"\n1 1\n255\n\x80")
    return path


def tiff_of_one_shared_block(path, length=150_000_000):
    """A 1 x 1 grey TIFF whose description, XMP packet, IPTC records and ICC profile all point at one block, which
    took ten times its size."""
    blocks = {270: 2, 700: 7, 33723: 7, 34675: 7}
    tags = [(256, 1), (257, 1), (258, 8), (259, 1), (262, 1), (270, None), (273, None), (277, 1), (278, 1), (279, 1),
            (700, None), (33723, None), (34675, None)]
    block_at = 8 + 2 + 12 * len(tags) + 4
    entries = b""
    for tag, value in tags:
        if tag in blocks:
            entries += struct.pack("<HHII", tag, blocks[tag], length, block_at)
        else:
            entries += struct.pack("<HHII", tag, 4, 1, block_at + length if tag == 273 else value)
    with path.open("wb") as file:
        file.write(b"II*\0" + struct.pack("<IH", 8, len(tags)) + entries + bytes(4))
        file.write(b"x" * length + b"\x80")
    return path


def h264_avi(path):
    """A frame of 13000 x 13000 as small as x264 makes it, in 500 KB: it takes 14 bytes a pixel to decode."""
    run("ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=s=13000x13000", "-frames:v", "1", "-c:v", "libx264",
        "-preset", "ultrafast", "-crf", "51", path)
    return path


def flat_hd_photo(path):
    """Quantised as coarsely as it gets, a flat picture takes 2 bytes for 1000 pixels."""
    source = path.with_suffix(".bmp")
    Image.new("RGB", (7000, 7000), (10, 200, 30)).save(source)
    run("JxrEncApp", "-i", source, "-o", path, "-q", "255")
    source.unlink()
    return path


def sensor_of_the_largest_size(path):
    """A camera RAW file whose directory claims a sensor of the largest size, of which it holds 1 KB."""
    import camera_files

    path.write_bytes(camera_files.tiff("NIKON TEST", "NIKON D100 ", LARGEST[::-1], bytes(1000), raw={259: 34713},
                                       order=">"))
    return path


def largest_box():
    """A box whose corner makes the picture that the objects are drawn on as large as a small file may claim."""
    from test_project_format import VALUES
    import objects_format
    return objects_format.pack([VALUES | {"kind": objects_format.BOX, "handle": 0, "rect": (0, 0, 4000, 4000)}], [])


def objects_of_the_largest_extent(path):
    path.write_bytes(largest_box())
    return path


def project_of_a_box_beyond_its_layer(path):
    """A layer of one pixel under the same box, which is drawn on the layer."""
    layers = layers_format.pack([{"pixels": np.zeros((1, 1), np.uint8)}], start=4)
    path.write_bytes(struct.pack("<i", 4 + len(layers)) + layers + largest_box())
    return path


def tiff_of_one_strip(path):
    """Grey rows of the largest size in one deflated strip, which the densest coding needs 170 KB for."""
    width, height = LARGEST
    strip = zlib.compress(bytes(width * height), 9)
    tags = [(256, width), (257, height), (258, 8), (259, 8), (262, 1), (273, 8 + 2 + 12 * 9 + 4), (277, 1),
            (278, height), (279, len(strip))]
    path.write_bytes(b"II*\0" + struct.pack("<IH", 8, len(tags))
                     + b"".join(struct.pack("<HHII", tag, 4, 1, value) for tag, value in tags) + bytes(4) + strip)
    return path


def png_of_a_deflated_text(path, kind=b"zTXt", length=100_000_000):
    """A text or a profile that deflate expands a thousand times."""
    name = b"Comment" if kind == b"zTXt" else b"icc"
    png(path, 1, 1)
    data = path.read_bytes()
    chunk = png_chunk(kind, name + b"\0\0" + zlib.compress(bytes(length), 9))
    path.write_bytes(data[:33] + chunk + data[33:])
    return path


def png_of_many_texts(path, count=3000):
    """Metadata blocks of 16 bytes each."""
    png(path, 1, 1)
    data = path.read_bytes()
    path.write_bytes(data[:33] + png_chunk(b"tEXt", b"Comment\0" + b"x" * 8) * count + data[33:])
    return path


# The fields of an object that draws plainly: no shadow, opaque, visible and selectable.
PLAIN_OBJECT = {
    "handle": 0, "aspect_ratio": 0, "shadow": (0, 3.0, 2, 2), "shadow_look": (100, b"\0\0\0"), "name": b"",
    "reserved": 0, "pen": (0, 0, 1), "brush": (0xFFFFFF, 0), "flags": 9, "transparency": 255, "highlight": 0,
    "text_quality": 0, "user_data": b"", "editable": 1,
}


def project(path, records, side=100):
    path.write_bytes(iev.pack_project([{"pixels": np.zeros((side, side), np.uint8)}], records))
    return path


def project_of_a_long_polyline(path, count=60_000_000, base=(0, 0, 99, 99)):
    """One polyline whose points go to and fro across the canvas; with a base of one point it draws nothing."""
    points = struct.pack("<4i", 0, 0, 99, 99) * (count // 2)
    return project(path, [PLAIN_OBJECT | {"kind": iev.POLYLINE, "rect": (0, 0, 99, 99), "points": points,
                                          "base": base, "closed": 0}])


def project_of_a_long_memo(path, length=100_000_000):
    """One memo of words and lines, each of which its layout places."""
    text = (b"Words of a memo that go on and on.\n" * (length // 35 + 1))[:length]
    return project(path, [PLAIN_OBJECT | {
        "kind": iev.MEMO, "rect": (0, 0, 99, 99), "text": text, "font": None, "indexes": None, "formats": [],
        "memo": (1, 0, 0, 0, 0, 0, 0), "background": None, "margins": (0, 0, 0, 0), "text_brush": 0}])


def project_of_many_boxes(path, count=249_999, side=4000):
    """Each box covers the whole canvas."""
    box = PLAIN_OBJECT | {"kind": iev.BOX, "rect": (0, 0, side - 1, side - 1)}
    return project(path, [box] * count, side)


CELLS = {
    "PNG of the largest size": lambda path: png(path / "large.png", *LARGEST),
    "PNG interlaced": lambda path: png(path / "interlaced.png", *LARGEST, interlaced=True),
    "progressive JPEG": lambda path: progressive_jpeg(path / "progressive.jpg"),
    "GIF of 4000 frames": lambda path: gif_of_many_frames(path / "frames.gif"),
    "BMP run-length coded": lambda path: rle_bmp(path / "runs.bmp"),
    "TIFF of the largest size": lambda path: deflated_tiff(path / "large.tif"),
    "TIFF of 10000 tiles": lambda path: tiff_of_many_tiles(path / "tiles.tif"),
    "TIFF of 16-bit colour": lambda path: tiff_of_16_bit_colour(path / "colour.tif"),
    # whose colours, kept beside the picture for a carry, would take twice its memory
    "PNG of 16-bit colour": lambda path: png(path / "colour.png", *LARGEST, 16, color=2),
    "JPEG 2000 of four components": lambda path: code_stream(path / "four.j2k", 4, 13000, 13000, 40),
    "JPEG 2000 of 4096 components": lambda path: code_stream(path / "many.j2k", 4096, 400, 400, 3),
    "JPEG 2000 of a flat picture": lambda path: flat_jpeg_2000(path / "flat.jp2"),
    "JPEG 2000 of a black picture": lambda path: black_jpeg_2000(path / "black.j2k"),
    "JPEG 2000 of 4 x 4 code blocks": lambda path: empty_code_stream(path / "blocks.j2k", 8000, 4),
    "ICO of a large PNG": lambda path: icon_of_a_png(path / "large.ico"),
    "TGA run-length coded": lambda path: rle_tga(path / "runs.tga"),
    "PBM": lambda path: bilevel_pbm(path / "dense.pbm"),
    "WBMP": lambda path: wbmp(path / "dense.wbmp"),
    "PCX run-length coded": lambda path: rle_pcx(path / "runs.pcx"),
    "DCX of 1023 pages": lambda path: dcx_of_many_pages(path / "pages.dcx"),
    "CUR of 6000 images": lambda path: cursor_of_many_images(path / "images.cur"),
    "TIFF of 800 pages": lambda path: tiff_of_many_pages(path / "pages.tif"),
    "PSD of the widest rows": lambda path: rle_psd(path / "wide.psd"),
    "PSD of one large layer": lambda path: psd_of_one_layer(path / "layer.psd"),
    "DICOM of 60000 frames": lambda path: dicom_of_many_frames(path / "frames.dcm"),
    "DICOM of RLE colours": lambda path: rle_dicom(path / "runs.dcm"),
    "PGM of a long comment": lambda path: pgm_of_a_long_comment(path / "comment.pgm"),
    "TIFF of one block under four tags": lambda path: tiff_of_one_shared_block(path / "block.tif"),
    "HD Photo": lambda path: flat_hd_photo(path / "flat.wdp"),
    "AVI of H.264": lambda path: h264_avi(path / "frame.avi"),
    "layers far apart": lambda path: far_apart_layers(path / "apart.lyr"),
    "WMF of 5000 huge fills": lambda path: wmf_of_huge_fills(path / "fills.wmf"),
    "EMF of 4000 huge rectangles": lambda path: emf_of_huge_rectangles(path / "rectangles.emf"),
    "EMF of the largest frame": lambda path: largest_emf(path / "large.emf"),
    "camera RAW of the largest sensor": lambda path: sensor_of_the_largest_size(path / "sensor.nef"),
    "objects of the largest extent": lambda path: objects_of_the_largest_extent(path / "box.iev"),
    "project of a box beyond its layer": lambda path: project_of_a_box_beyond_its_layer(path / "box.all"),
    "TIFF of one strip": lambda path: tiff_of_one_strip(path / "strip.tif"),
    "PNG of a deflated text": lambda path: png_of_a_deflated_text(path / "text.png"),
    "PNG of a deflated profile": lambda path: png_of_a_deflated_text(path / "profile.png", b"iCCP"),
    "PNG of 3000 texts": lambda path: png_of_many_texts(path / "texts.png"),
    "project of a polyline of 60 million points": lambda path: project_of_a_long_polyline(path / "polyline.qmk"),
    "project of a memo of 100 MB": lambda path: project_of_a_long_memo(path / "memo.qmk"),
}
LARGE_FILES = {"progressive JPEG", "TIFF of 16-bit colour", "PNG of 16-bit colour", "AVI of H.264",
               "PSD of one large layer", "DICOM of RLE colours", "PGM of a long comment",
               "TIFF of one block under four tags", "TIFF of one strip", "project of a polyline of 60 million points",
               "project of a memo of 100 MB"}
# Readers whose files can claim nothing: the caller gives a raw bitmap its size, which the converter never does.
WITHOUT_CLAIMS = {21}
# Loads that take more than the small budget, which the budget does not count yet, with the reason; none today.
ESCAPES = {}


def load(path, **settings):
    """Exit status, standard error, peak resident bytes and seconds of the converter's load."""
    words = [word for name, value in settings.items() for word in ("--set", f"{name}={value}")]
    start = time.monotonic()
    # Without the temporary file that a bitmap falls back to, what the load asks for must fit in memory.
    # Each thread's own heap would reserve 64 MiB of address space that it never uses.
    status, message, peak = measured(BIN / "lumivex-convert", "--set", "IEFallbackToTempFile=0", *words, path, "-",
                                     address_space=BUDGET + ADDRESS_MARGIN, env={"MALLOC_ARENA_MAX": "2"})
    return status, message, peak, time.monotonic() - start


@pytest.mark.parametrize("budget", [BUDGET, SMALL_BUDGET], ids=["default budget", "50 MB"])
@pytest.mark.parametrize("cell", CELLS)
def test_a_load_keeps_its_budget(request, tmp_path, cell, budget):
    if (cell, budget) in ESCAPES:
        request.applymarker(pytest.mark.xfail(reason=ESCAPES[cell, budget], strict=True))
    path = CELLS[cell](tmp_path)
    assert cell in LARGE_FILES or path.stat().st_size < 100_000
    status, message, peak, seconds = load(path, **({} if budget == BUDGET else {"IEMaxLoadBytes": budget}))
    limits = ("bytes (IEMaxLoadBytes)\n", f"pixels is larger than the limit of {178_956_970} pixels\n")
    refused_for_its_cost = status == 1 and message.endswith(limits)
    assert status == 0 or refused_for_its_cost, message
    assert peak <= budget + MEMORY_MARGIN, f"{peak / 1e6:.0f} MB"
    assert seconds < SECONDS


class _Named(Exception):
    pass


class _Folder:
    """Stands for a cell's folder, to learn the name of the file that the cell makes without making it."""

    def __truediv__(self, name):
        raise _Named(name)


def file_name_of(cell):
    try:
        CELLS[cell](_Folder())
    except _Named as named:
        return named.args[0]
    raise AssertionError(f"the cell {cell!r} names no file in its folder")


def test_every_reader_of_the_registry_has_a_cell():
    """The file of a cell goes to the first format of the registry that names its extension, as a load by extension
    does; a reader added without its cell fails here."""
    readers = {id: extensions.lower().split(";") for id, (access, extensions) in registry().items() if "r" in access}
    assert len(readers) > 20 and WITHOUT_CLAIMS <= set(readers)

    def reader_of(name):
        extension = name.rpartition(".")[2].lower()
        return next((id for id, extensions in readers.items() if extension in extensions), None)

    covered = {reader_of(file_name_of(cell)) for cell in CELLS}
    assert set(readers) - WITHOUT_CLAIMS - covered == set()


@pytest.mark.parametrize("name, make, refusal", [
    ("runs.dcm", lambda path: rle_dicom(path, 4000),
     "The picture of 4000 x 4000 pixels in its decoded samples takes 96 MB to load"),
    ("comment.pgm", pgm_of_a_long_comment, "A comment of the header takes 51 MB to load"),
    ("block.tif", lambda path: tiff_of_one_shared_block(path, 40_000_000), "The block of IPTC records takes 81 MB to load"),
    ("polyline.qmk", lambda path: project_of_a_long_polyline(path, 7_000_000, (0, 0, 0, 0)),
     "A polyline of 7000000 points takes 56 MB to load"),
    ("memo.qmk", lambda path: project_of_a_long_memo(path, 20_000_000),
     "A memo of 20000000 characters takes 60 MB to load"),
])
def test_a_small_budget_holds_for_what_the_decoding_and_the_metadata_take(tmp_path, name, make, refusal):
    path = make(tmp_path / name)
    assert convert(path, "-") == {}
    status, message, peak, seconds = load(path, IEMaxLoadBytes=SMALL_BUDGET)
    assert (status, message) == (1, f"{refusal}, more than the budget of {SMALL_BUDGET} bytes (IEMaxLoadBytes)\n")
    assert peak <= SMALL_BUDGET + MEMORY_MARGIN, f"{peak / 1e6:.0f} MB"
    assert seconds < SECONDS


@pytest.mark.parametrize("cell, reason", [
    # the picture in 24 bits, and the codec's one component at 4 bytes a sample: no tiles or lower resolution would
    # show the file's own picture in less
    ("JPEG 2000 of a black picture",
     "The picture of 13000 x 13700 pixels, with the codec's 1 component of 32-bit samples, takes 1263 MB"),
    ("JPEG 2000 of four components",
     "The picture of 13000 x 13000 pixels, with the codec's 4 components of 32-bit samples, takes 3439 MB"),
    # the layer in its own grey with its opacity, then the merged picture in 24 bits with the opacity that the layer
    # gives it, beside its grey samples
    ("PSD of one large layer", "The picture of 13000 x 13000 pixels takes 1183 MB"),
])
def test_a_refusal_names_what_takes_the_budget(tmp_path, cell, reason):
    path = CELLS[cell](tmp_path)
    status, message, _, _ = load(path)
    assert (status, message) == (1, f"{reason} to load, more than the budget of {BUDGET} bytes (IEMaxLoadBytes)\n")


def small_progressive_jpeg(path):
    Image.new("RGB", (100, 100), (120, 30, 200)).save(path, progressive=True, subsampling=0)
    return path


@pytest.mark.parametrize("name, make, needed", [
    # 13 x 13 blocks of 64 coefficients of 2 bytes in each of three components, beside the picture's 30,000 bytes
    ("small.jpg", small_progressive_jpeg, 13 * 13 * 64 * 2 * 3 + 100 * 100 * 3),
    # the screen with its opacity, and the indexes of the largest frame, which is not to be restored
    ("small.gif", lambda path: gif_of_many_frames(path, 2, (100, 100)), 100 * 100 * 4 + 1),
    # the picture with its opacity, and a canvas of 32 bits for each play
    ("small.emf", lambda path: path.write_bytes(emf([], 100, 100)) and path, 100 * 100 * 8),
])
def test_the_budget_is_a_setting_that_counts_every_buffer(tmp_path, name, make, needed):
    path = make(tmp_path / name)
    assert convert(path, "-", get=["IEMaxLoadBytes"], IEMaxLoadBytes=needed) == {"IEMaxLoadBytes": needed}
    status, message, _, _ = load(path, IEMaxLoadBytes=needed - 1)
    assert (status, message) == (1, f"The {'screen' if name.endswith('gif') else 'picture'} of 100 x 100 pixels takes "
                                    f"1 MB to load, more than the budget of {needed - 1} bytes (IEMaxLoadBytes)\n")
    assert convert(path, "-", get=["IEMaxLoadBytes"]) == {"IEMaxLoadBytes": BUDGET}


def test_an_interlaced_picture_with_opacity_is_read_into_itself(tmp_path):
    """The passes add to the rows of the picture and its alpha channel: a copy of all the rows took 4 bytes a pixel
    more, 1.4 GB for the largest picture."""
    plain, interlaced = (load(png(tmp_path / f"{flag}.png", 6000, 6000, 16, flag, color=6))[2] for flag in (0, 1))
    assert interlaced - plain < 20e6


def test_the_layers_of_a_psd_are_counted_together(tmp_path):
    """Three grey layers of 14000 x 14000, each well within the budget, are held together, in their own format with
    their opacity."""
    from test_psd import packed, record

    side = 14000
    row = b"\x81\x00" * (side // 128) + bytes([257 - side % 128, 0])
    channel = struct.pack(">H", 1) + struct.pack(f">{side}H", *[len(row)] * side) + row * side
    layers = [record(b"L%d" % number, (0, 0, side, side), {-1: channel, 0: channel}) for number in range(3)]
    path = packed(tmp_path / "layers.psd", b"\0\0" + bytes(4), layers=layers)
    result = subprocess.run([BIN / "psd_layers", path, tmp_path / "out.psd"], capture_output=True, timeout=60)
    refusal = ("The layer stack of 3 layers takes 1176 MB to load, more than the budget of "
               f"{BUDGET} bytes (IEMaxLoadBytes)\n")
    assert (result.returncode, result.stderr.decode()) == (1, refusal)


def scans_of(data):
    """The scans of a JPEG file, each with the tables that come before it, and what follows the last."""
    position, start, scans = 2, 2, []
    while data[position + 1] != 0xD9:
        length = struct.unpack_from(">H", data, position + 2)[0]
        end = position + 2 + length
        if data[position + 1] == 0xDA:
            while data[end] != 0xFF or data[end + 1] == 0 or 0xD0 <= data[end + 1] <= 0xD7:
                end += 1
            scans.append(data[start:end])
            start = end
        position = end
    return scans, data[start:]


def jpeg_of_many_scans(path, repeats=400):
    """The largest picture that the budget lets in, in 92 scans by a script of single coefficients refined bit by bit,
    one of which comes again: each walks every block of the picture."""
    script = ["0,1,2: 0-0, 0, 0;"]
    for coefficient in range(1, 9):
        script += [f"0: {coefficient}-{coefficient}, 0, 10;"]
        script += [f"0: {coefficient}-{coefficient}, {bit}, {bit - 1};" for bit in range(10, 0, -1)]
    script += ["0: 9-63, 0, 0;", "1: 1-63, 0, 0;", "2: 1-63, 0, 0;"]
    path.with_suffix(".txt").write_text("\n".join(script) + "\n")
    source = path.with_suffix(".source.jpg")
    Image.new("RGB", LARGEST, (120, 30, 200)).save(source, quality=50, subsampling=2)
    run("jpegtran", "-scans", path.with_suffix(".txt"), "-outfile", path, source)
    scans, end = scans_of(path.read_bytes())
    path.write_bytes(path.read_bytes()[:2] + b"".join(scans[:12]) + scans[11] * repeats + b"".join(scans[12:]) + end)
    return path


def test_a_jpeg_of_many_scans_is_refused_in_a_few_seconds(tmp_path):
    """500 scans of the largest picture took 27 s; a large picture is allowed fewer."""
    path = jpeg_of_many_scans(tmp_path / "scans.jpg")
    status, message, _, seconds = load(path)
    assert (status, message) == (1, f"Cannot load {path}: Too many JPEG scans, more than the 47 of a picture of this "
                                    "size\n")
    assert seconds < SECONDS  # about 4 s here


def test_the_drawing_of_a_project_keeps_the_deadline_of_its_load(tmp_path):
    """A box over the whole canvas takes 13 ms to draw, and 249,999 of them would take an hour."""
    path = project_of_many_boxes(tmp_path / "boxes.qmk")
    assert path.stat().st_size < 100_000
    status, message, _, seconds = load(path)
    assert (status, message) == (1, "The drawing of 249999 objects takes longer than the 20 seconds that a load may run\n")
    assert seconds < 25
