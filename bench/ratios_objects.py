"""Dragging an annotation object in a crowded document, against one that holds nothing else."""
from measuring import Ratio, benchmark_times
from virtual_desktop import VirtualDesktop


def ratios():
    with VirtualDesktop() as desktop:
        times = benchmark_times("bench_object_drag", desktop=desktop)
    yield Ratio("drag step: 10 layers and 500 objects / one of each", times["DragStep/layers:10/objects:500"],
                times["DragStep/layers:1/objects:1"], 4)
