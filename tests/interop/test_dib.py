"""The DIB reader against ImageMagick's bitmaps and ffmpeg's video frames."""
import struct

import numpy as np
import pytest
from numpy.testing import assert_array_equal

from processing import noise, read_dib
from programs import run


@pytest.mark.parametrize("options, kept_bits", [
    ("-type TrueColor BMP3:-", 0xFF),
    ("-type TrueColorAlpha BMP:-", 0xFF),
    ("-colors 200 -compress None BMP3:-", 0xFF),
    ("-colors 200 -compress RLE BMP3:-", 0xFF),
    ("-colors 13 -compress None BMP:-", 0xFF),
    ("-monochrome BMP3:-", 0xFF),
    ("-define bmp:subtype=RGB565 BMP:-", (0xF8, 0xFC, 0xF8)),
    ("-define bmp:subtype=RGB555 BMP:-", 0xF8),
])
def test_reads_imagemagicks_bitmaps_with_and_without_the_file_header(options, kept_bits):
    file = run("convert", "-size", "37x21", "-depth", 8, "bgr:-", *options.split(), input=noise(37, 21).tobytes())
    expected = np.frombuffer(run("convert", "bmp:-", "-depth", 8, "bgr:-", input=file), np.uint8).reshape(21, 37, 3)
    for block in (file, file[14:]):
        result = read_dib(block)
        assert_array_equal(np.repeat(result, 3, 2) * 255 if result.dtype == bool else result, expected & kept_bits)


def swap_chroma_planes(frame, block):
    luma = len(frame) * block**2 // (block**2 + 2)
    middle = (luma + len(frame)) // 2
    return frame[:luma] + frame[middle:] + frame[luma:middle]


def swap_words(frame):
    return np.frombuffer(frame, np.uint32).byteswap().tobytes()


# FourCC: bits per pixel, how ffmpeg names the layout, and what turns our frame into its one.
LAYOUTS = {
    "I420": (12, "-pix_fmt yuv420p", bytes),
    "YV12": (12, "-pix_fmt yuv420p", lambda frame: swap_chroma_planes(frame, 2)),
    "YVU9": (9, "-pix_fmt yuv410p", lambda frame: swap_chroma_planes(frame, 4)),
    "YUY2": (16, "-pix_fmt yuyv422", bytes),
    "UYVY": (16, "-pix_fmt uyvy422", bytes),
    "YVYU": (16, "-pix_fmt yvyu422", bytes),
    "Y41P": (12, "-pix_fmt uyyvyy411 -c:v y41p", bytes),
    "CLJR": (8, "-pix_fmt gray -c:v cljr", swap_words),
}


@pytest.mark.parametrize("code", LAYOUTS)
def test_video_frame_matches_ffmpeg(code):
    bits, options, adapt = LAYOUTS[code]
    width, height = 32, 16
    frame = (noise(width * bits // 8, height, 1) // 2 + np.uint8(64)).tobytes()
    decoded = run("ffmpeg", "-f", "rawvideo", "-s", f"{width}x{height}", *options.split(), "-i", "-", "-sws_flags",
                  "neighbor+accurate_rnd+full_chroma_int", "-pix_fmt", "bgr24", "-f", "rawvideo", "-", input=adapt(frame))
    expected = np.frombuffer(decoded, np.uint8).reshape(height, width, 3).astype(int)
    tolerance = 15 if code == "CLJR" else 1  # ffmpeg fills the low bits of the short samples
    for sign in (1, -1):
        header = struct.pack("<IiiHH4s20x", 40, width, sign * height, 1, bits, code.encode())
        assert np.abs(read_dib(header + frame)[::sign] - expected).max() <= tolerance
