"""What there is to fuzz, and valid inputs to start from.

The interop tests already make files of every variant, by our writers, by outside tools and by their own packers, so
most seeds are the files that those tests leave behind.
"""
import io
import struct
import subprocess
import sys
import zlib
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Iterable

ROOT = Path(__file__).resolve().parents[1]
sys.path += [str(ROOT / folder) for folder in ("tests/support", "tests/interop")]

from PIL import Image, ImageCms

import layers_format
import objects_format
import photo_service
import test_project_format
import test_raw_bitmap
from pictures import photo, with_alpha

MAX_SIZE = 64 * 1024


@dataclass(frozen=True)
class Subject:
    target: str  # the program is fuzz_<target>
    seeds: Callable[[Path], Iterable[bytes]]  # is given a folder to work in


def left_by(test, suffixes=None):
    """The files that tests/interop/test_<test>.py writes: those with one of the suffixes, else all but plain pictures."""

    def is_wanted(file):
        suffix = file.suffix[1:].lower()
        return suffix in suffixes.split() if suffixes else suffix not in ("png", "ppm", "pgm")

    def seeds(folder):
        subprocess.run([sys.executable, "-m", "pytest", f"--basetemp={folder}", f"tests/interop/test_{test}.py"],
                       cwd=ROOT, stdout=subprocess.DEVNULL)
        return [file.read_bytes() for file in folder.rglob("*") if file.is_file() and is_wanted(file)]

    return seeds


def saved_pictures(file_format, modes="1 L P RGB RGBA"):
    for mode in modes.split():
        file = io.BytesIO()
        Image.fromarray(photo(13, 7)).convert(mode).save(file, file_format)
        yield file.getvalue()


def wireless_bitmaps(_):
    """The format has no signature; the two bytes before the last of an input name the reader to try, by its row in
    the registry, whatever the number of rows."""
    return [b"\0\0\x0c\x03" + b"\xa5\x30" * 3 + bytes([row, 0, 0]) for row in range(64)]


def clipboard_bitmaps(_):
    for file in saved_pictures("BMP"):
        yield from (file, file[14:])


def raw_bitmaps(_):
    return [test_raw_bitmap.pack(kind, test_raw_bitmap.noise(kind)) for kind in test_raw_bitmap.SAMPLES]


def object_streams(version="Q"):
    """A stream for each kind of object."""
    picture, _ = test_project_format.stored_picture(version)
    for kind in range(1, 13):
        yield objects_format.pack([test_project_format.VALUES | {"kind": kind, "handle": 0}], [None, picture], version)


def clipboard_objects(_):
    """The clipboard holds the records of a stream without the deflating."""
    for kind in range(1, 13):
        stream = objects_format.pack([test_project_format.VALUES | {"kind": kind, "handle": 0}], [])
        yield zlib.decompress(stream[struct.calcsize("<4sidi"):]) + next(saved_pictures("PNG", "RGBA"))
    yield b"ab\0" + bytes(2 * 280)


def projects(_):
    layers = layers_format.pack([{"pixels": photo(40, 48)}, {"pixels": with_alpha(photo(5, 3)), "x": 2}], start=4)
    return [struct.pack("<i", 4 + len(layers)) + layers + objects for objects in object_streams()]


def colour_profiles(_):
    yield from (ImageCms.ImageCmsProfile(ImageCms.createProfile(space)).tobytes() for space in ("sRGB", "LAB", "XYZ"))
    yield from (file.read_bytes() for file in Path("/usr/share/color/icc").rglob("*.icc"))


def service_replies(_):
    return [photo_service.reply(oauth_token="53.1_20", oauth_token_secret="5e0d17", subdomain="pictures.example"),
            photo_service.reply(url=photo_service.PICTURE_URL),
            photo_service.refusal(7, "Authentication failed &amp; <![CDATA[more]]>")]


def raw_pixel_layouts(_):
    """Six bytes choose size, row alignment, layout, text form, header and pixel format; see fuzz_raw_pixels.cpp."""
    data = {0: bytes(range(64)), 1: b" ".join(b"%d" % value for value in range(0, 256, 9)),
            2: b",".join(b"%X" % value for value in range(0, 0x10000, 2311))}
    for pixel_format in range(9):
        for planar, text in ((0, 0), (1, 0), (0, 1), (0, 2), (1, 2)):
            yield bytes([3, 2, 0, text * 8 + planar, 0, pixel_format]) + data[text]
    yield bytes([4, 3, 2, 4, 5, 4]) + b"head." + data[0]


def small_films(folder):
    """Uncompressed AVI files of each depth, with palette changes, and two compressed ones, three frames each."""
    for name, options in (("bgr24", "-c:v rawvideo -pix_fmt bgr24"), ("rgb555", "-c:v rawvideo -pix_fmt rgb555le"),
                          ("palettes", "-vf split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1 "
                                       "-c:v rawvideo"),
                          ("mjpeg", "-c:v mjpeg"), ("mpeg4", "-c:v mpeg4")):
        path = folder / f"{name}.avi"
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=8x6:rate=5", "-frames:v", "3",
                        *options.split(), path], check=True)
        yield path.read_bytes()


def stores(_):
    """The options as the program writes them, and the registry with each type of value."""
    yield b"""[Keyboard]
CaptureWindow=Ctrl+W
CaptureRectangle=Ctrl+F11
[CaptureSettings]
DisplayZoomPanel=1
ShutterSound=0
[General]
ShowTrayIcon=1
[Upload]
PBUser=someone
PBFileType=2
PBPassword=0A1B2C3D4E5F60718293A4B5C6D7E8F9
PBCipherKey=KVTRH402
"""
    yield b"""[Software\\Brelvana\\Quillomark\\MRU]
MRU1=string:/home/someone/first%20picture.qmk
MRU2=string:/tmp/b.qmk
[Software\\Brelvana\\Quillomark]
MainFormPos=binary:0a000000140000002003000058020000
[Software\\Brelvana\\Quillomark\\GUI Settings\\Font]
FontName=string:DejaVu Sans
Size=string:16
Bold=integer:1
[Software\\Brelvana\\Quillomark\\GUI Settings\\Color]
Foreground=integer:255
[Software\\Brelvana\\Quillomark\\GUI Settings\\NewScreenshot]
Width=string:800
[Software\\Brelvana\\Quillomark\\GUI Settings]
ExportFileTypeIndex=integer:3
"""


def reader(test, suffixes=None):
    return Subject("image_readers", left_by(test, suffixes))


SUBJECTS = {
    "bmp": reader("bmp", "bmp"),
    "camera_raw": reader("camera_raw"),
    "dicom": reader("dicom", "dcm"),
    "exif": reader("exif", "jpg tif"),
    "gif": reader("gif", "gif"),
    "hd_photo": reader("hd_photo", "wdp"),
    "icons": reader("icons", "ico cur"),
    "jpeg": reader("jpeg", "jpg"),
    "jpeg2000": reader("jpeg2000", "jp2 j2k"),
    "pcx": reader("pcx", "pcx dcx"),
    "png": reader("png", "png"),
    "psd": reader("psd", "psd"),
    "pxm": reader("pxm_and_wbmp", "pbm pgm ppm pxm"),
    "tga": reader("tga", "tga"),
    "tiff": reader("tiff", "tif"),
    "wbmp": Subject("image_readers", wireless_bitmaps),
    "project": Subject("image_readers", projects),
    "layers": Subject("layers_stream", left_by("layer_stack")),
    "objects": Subject("objects", lambda _: [stream for version in "17=Q" for stream in object_streams(version)]),
    "metafile": Subject("metafile", left_by("metafiles", "wmf emf")),
    "clipboard_dib": Subject("clipboard_dib", clipboard_bitmaps),
    "clipboard_objects": Subject("objects", clipboard_objects),
    "raw_bitmap": Subject("raw_bitmap", raw_bitmaps),
    "raw_pixels": Subject("raw_pixels", raw_pixel_layouts),
    "avi": Subject("avi_file", small_films),
    "stores": Subject("settings_files", stores),
    "form_picture": Subject("form_picture", lambda _: saved_pictures("PNG", "1 L LA P RGB RGBA")),
    "icc_profile": Subject("icc_profile", colour_profiles),
    "service_reply": Subject("service_reply", service_replies),
}
