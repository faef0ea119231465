"""Filling a large metafile picture with hatched rectangles, against filling it with solid ones.

Each time is that of the converter with the rectangles, less that of the converter with none, so that rendering,
conversion and saving, which both share, drop out.
"""
import os
import subprocess
import tempfile
from pathlib import Path

from measuring import Ratio, best_time
from metafiles import wmf, wmf_record
from programs import BIN

SIDE = 4000
FILLS = 30
CROSS_HATCH = 4


def rectangles(hatched, count):
    brush = wmf_record(0x2FC, 2 if hatched else 0, 0x00FF, 0, CROSS_HATCH)
    return wmf([brush, wmf_record(0x12D, 0), *[wmf_record(0x41B, SIDE, SIDE, 0, 0)] * count], box=(0, 0, SIDE, SIDE))


def ratios():
    environment = os.environ | {"QT_QPA_PLATFORM": "offscreen"}
    with tempfile.TemporaryDirectory() as folder:
        def render(hatched, count):
            source = Path(folder, f"{hatched}-{count}.wmf")
            source.write_bytes(rectangles(hatched, count))
            command = [BIN / "lumivex-convert", source, Path(folder, "out.bmp")]
            return best_time(lambda: subprocess.run(command, check=True, env=environment))

        bare = render(False, 0)
        hatched, solid = render(True, FILLS) - bare, render(False, FILLS) - bare
    yield Ratio(f"{FILLS} cross-hatched fills of {SIDE} x {SIDE}, to solid ones", hatched, solid, 2.5)
