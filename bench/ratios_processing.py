"""Resampling, blur and rotation of a 3840 x 2160 picture, against Pillow."""
import os

from PIL import Image, ImageFilter

from measuring import Ratio, benchmark_counters, benchmark_times, best_time

WIDTH, HEIGHT = 3840, 2160
PILLOW = {
    "LanczosToHalf": lambda picture: picture.resize((WIDTH // 2, HEIGHT // 2), Image.Resampling.LANCZOS),
    "BlurRadius5": lambda picture: picture.filter(ImageFilter.GaussianBlur(5)),
    "RotateBilinear30": lambda picture: picture.rotate(30, Image.Resampling.BILINEAR, expand=True),
}


def ratios():
    picture_bytes = WIDTH * HEIGHT * 3
    picture = Image.frombytes("RGB", (WIDTH, HEIGHT), os.urandom(picture_bytes))
    for name, reference in PILLOW.items():
        times = benchmark_times("bench_processing", name)
        ours = times[f"{name}/{WIDTH}"]
        peak = benchmark_counters("bench_processing", f"{name}/{WIDTH}")["peak_bytes"]
        yield Ratio(f"{name}: time, to Pillow's", ours, best_time(lambda: reference(picture)), 0.5)
        yield Ratio(f"{name}: time, to a quarter of the pixels", ours, times[f"{name}/{WIDTH // 2}"], 4.5)
        yield Ratio(f"{name}: peak memory, to the picture", peak / 1e6, picture_bytes / 1e6, 5, "MB")
