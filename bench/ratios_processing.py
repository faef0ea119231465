"""Resampling, blur and rotation of a 3840 x 2160 picture, against Pillow on one core and OpenCV on all of them."""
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
