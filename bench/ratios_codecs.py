"""Loading and saving a 3840 x 2160 picture as PNG, JPEG and TIFF, in memory, against Pillow at equal settings."""
import io
import tempfile

import numpy as np
from PIL import Image

from measuring import Ratio, benchmark_times, best_time
from pictures import photo

WIDTH, HEIGHT = 3840, 2160
SETTINGS = {"PNG": dict(compress_level=5), "JPEG": dict(quality=80, subsampling="4:2:0"),
            "TIFF": dict(compression="tiff_lzw", tiffinfo={317: 2})}  # with the predictor, as we write it
LIMITS = {"PNG": 1.1, "JPEG": 1.1, "TIFF": 1.0}


def ratios():
    grain = np.random.default_rng(1).integers(-3, 4, size=(HEIGHT, WIDTH, 3))
    picture = Image.fromarray(np.clip(photo(WIDTH, HEIGHT) + grain, 0, 255).astype(np.uint8))
    for name, settings in SETTINGS.items():
        with tempfile.NamedTemporaryFile() as file:
            picture.save(file.name, name, **settings)
            ours = benchmark_times("bench_codecs", arguments=[file.name])
            data = file.read()
        decoded = Image.open(io.BytesIO(data)).copy()
        load = best_time(lambda: Image.open(io.BytesIO(data)).load())
        save = best_time(lambda: decoded.save(io.BytesIO(), name, **settings))
        yield Ratio(f"{name} load: time, to Pillow's", ours["load"], load, LIMITS[name])
        yield Ratio(f"{name} save: time, to Pillow's", ours["save"], save, LIMITS[name])
