"""Resampling, blur, rotation and grey of a 3840 x 2160 picture, against Pillow on one core and OpenCV on all of them,
and every resampling filter against our Mitchell filter."""
import math
import os

import cv2
import numpy as np
from PIL import Image, ImageFilter

from measuring import Ratio, benchmark_counters, benchmark_times, best_time, instruction_set_arguments

WIDTH, HEIGHT = 3840, 2160


def rotated_by_opencv(pixels, degrees):
    """Turned about its centre onto a canvas that holds it whole, as ours is."""
    cos, sin = abs(math.cos(math.radians(degrees))), abs(math.sin(math.radians(degrees)))
    size = (round(WIDTH * cos + HEIGHT * sin), round(WIDTH * sin + HEIGHT * cos))
    matrix = cv2.getRotationMatrix2D(((WIDTH - 1) / 2, (HEIGHT - 1) / 2), degrees, 1)
    matrix[:, 2] += ((size[0] - WIDTH) / 2, (size[1] - HEIGHT) / 2)
    return cv2.warpAffine(pixels, matrix, size, flags=cv2.INTER_LINEAR)


# Each operation: (Pillow's, OpenCV's, the limit to OpenCV's time).
REFERENCES = {
    "LanczosToHalf": (lambda picture: picture.resize((WIDTH // 2, HEIGHT // 2), Image.Resampling.LANCZOS),
                      lambda pixels: cv2.resize(pixels, (WIDTH // 2, HEIGHT // 2), interpolation=cv2.INTER_LANCZOS4),
                      0.8),
    "BlurRadius5": (lambda picture: picture.filter(ImageFilter.GaussianBlur(5)),
                    lambda pixels: cv2.GaussianBlur(pixels, (0, 0), 5), 0.8),
    "RotateBilinear30": (lambda picture: picture.rotate(30, Image.Resampling.BILINEAR, expand=True),
                         lambda pixels: rotated_by_opencv(pixels, 30), 0.8),
}


# The filters 1 to 11, by their names in the library, and the two scales in percent.
FILTERS = ["Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell", "Nearest", "Linear", "FastLinear",
           "Bilinear", "Bicubic"]
MITCHELL = 6
SCALES = {150: "1.5 times", 50: "half"}
# To half, against OpenCV: our filter, OpenCV's interpolation and its name.
OPENCV_TO_HALF = [(7, cv2.INTER_AREA, "INTER_AREA"), (10, cv2.INTER_AREA, "INTER_AREA"),
                  (11, cv2.INTER_CUBIC, "INTER_CUBIC")]


def filter_ratios(pixels):
    """Each filter against Mitchell at both scales, the box and the area-weighted ones against OpenCV, and the grey
    conversions against OpenCV's, ours on as many threads as OpenCV takes."""
    threads = cv2.getNumThreads()
    arguments = [f"--threads={threads}", *instruction_set_arguments()]
    times = benchmark_times("bench_processing", "ResampleByFilter|Gray", arguments=arguments)
    for percent, scale in SCALES.items():
        mitchell = times[f"ResampleByFilter/{MITCHELL}/{percent}"]
        for number, name in enumerate(FILTERS, 1):
            yield Ratio(f"rf{name} to {scale}: time, to rfMitchell's", times[f"ResampleByFilter/{number}/{percent}"],
                        mitchell, 3)
    size = (WIDTH // 2, HEIGHT // 2)
    for number, interpolation, name in OPENCV_TO_HALF:
        reference = best_time(lambda: cv2.resize(pixels, size, interpolation=interpolation))
        yield Ratio(f"rf{FILTERS[number - 1]} to half: time, to OpenCV's {name} ({threads} threads)",
                    times[f"ResampleByFilter/{number}/50"], reference, 1.5)
    gray = best_time(lambda: cv2.cvtColor(pixels, cv2.COLOR_BGR2GRAY))
    yield Ratio(f"grey plane: time, to OpenCV's cvtColor ({threads} threads)", times[f"GrayPlane/{WIDTH}"], gray, 1.5)
    yield Ratio(f"grey in place: time, to OpenCV's cvtColor ({threads} threads)", times[f"GrayInPlace/{WIDTH}"], gray,
                1.5)


def ratios():
    picture_bytes = WIDTH * HEIGHT * 3
    pixels = np.frombuffer(os.urandom(picture_bytes), np.uint8).reshape(HEIGHT, WIDTH, 3)
    picture = Image.fromarray(pixels)
    for name, (pillow, opencv, opencv_limit) in REFERENCES.items():
        times = benchmark_times("bench_processing", name, arguments=instruction_set_arguments())
        ours = times[f"{name}/{WIDTH}"]
        peak = benchmark_counters("bench_processing", f"{name}/{WIDTH}", instruction_set_arguments())["peak_bytes"]
        yield Ratio(f"{name}: time, to OpenCV's ({cv2.getNumThreads()} threads)", ours,
                    best_time(lambda: opencv(pixels)), opencv_limit)
        yield Ratio(f"{name}: time, to Pillow's", ours, best_time(lambda: pillow(picture)), 0.5)
        yield Ratio(f"{name}: time, to a quarter of the pixels", ours, times[f"{name}/{WIDTH // 2}"], 4.5)
        yield Ratio(f"{name}: peak memory, to the picture", peak / 1e6, picture_bytes / 1e6, 5, "MB")
    yield from filter_ratios(pixels)
