#!/usr/bin/python3
"""Loads and saves a 3840 x 2160 picture as PNG and JPEG, and prints our time as a ratio to Pillow's.

Both sides work from memory to memory, with equal settings; the best of several runs counts.
"""
import io
import json
import sys
import tempfile
import time
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "support"))
from pictures import photo  # noqa: E402
from programs import BIN, run  # noqa: E402

RUNS = 5
SETTINGS = {"png": dict(compress_level=5), "jpeg": dict(quality=80, subsampling="4:2:0")}


def best_time(work):
    def once():
        start = time.process_time()
        work()
        return time.process_time() - start

    return 1000 * min(once() for _ in range(RUNS))


def main():
    noise = np.random.default_rng(1).integers(-3, 4, size=(2160, 3840, 3))
    picture = Image.fromarray(np.clip(photo(3840, 2160) + noise, 0, 255).astype(np.uint8))
    for name, settings in SETTINGS.items():
        with tempfile.NamedTemporaryFile(suffix=f".{name}") as file:
            picture.save(file.name, **settings)
            data = file.read()
            report = run(BIN / "bench_codecs", "--benchmark_format=json", f"--benchmark_repetitions={RUNS}", file.name)
        decoded = Image.open(io.BytesIO(data)).copy()
        theirs = {"load": best_time(lambda: Image.open(io.BytesIO(data)).load()),
                  "save": best_time(lambda: decoded.save(io.BytesIO(), name, **settings))}
        for step, reference in theirs.items():
            ours = min(entry["cpu_time"] for entry in json.loads(report)["benchmarks"] if entry["name"] == step)
            print(f"{name} {step}: {ours:.0f} ms, {ours / reference:.2f} of Pillow's time")


if __name__ == "__main__":
    main()
