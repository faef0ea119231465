"""Repainting the image view over a very tall canvas, against an ordinary one."""
from measuring import Ratio, benchmark_times
from virtual_desktop import VirtualDesktop


def ratios():
    with VirtualDesktop() as desktop:
        times = benchmark_times("bench_view_repaint", desktop=desktop)
    for zoom in 100, 250:
        tall, ordinary = (times[f"Repaint/height:{height}/zoom:{zoom}"] for height in (20000, 1080))
        yield Ratio(f"Repaint at {zoom} %: 20000 rows, to 1080", tall, ordinary, 1.3)
