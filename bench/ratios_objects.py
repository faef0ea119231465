"""Drawing annotation objects: dragging one in a crowded document, repainting many that did not change, and their
texts, each against a reference of the same run."""
from measuring import Ratio, benchmark_times
from virtual_desktop import VirtualDesktop

SCENES = {"layers:10/objects:500/texts:0": "10 layers and 500 objects", "layers:1/objects:2000/texts:1": "2000 texts"}


def ratios():
    with VirtualDesktop() as desktop:
        # One program run for each group, as each must end within the desktop's patience.
        drag = benchmark_times("bench_object_drag", "^DragStep", desktop=desktop)
        for scene in SCENES:
            drag |= benchmark_times("bench_object_drag", f"^FirstDragStep/{scene}", desktop=desktop)
        repaint = benchmark_times("bench_object_repaint", "^Repaint", desktop=desktop)
        repaint |= benchmark_times("bench_object_repaint", "DrawTexts", desktop=desktop)
    yield Ratio("drag step: 10 layers and 500 objects / one of each", drag["DragStep/layers:10/objects:500/texts:0"],
                drag["DragStep/layers:1/objects:1/texts:0"], 4)
    for scene, described in SCENES.items():
        yield Ratio(f"first drag step / a later one, {described}", drag[f"FirstDragStep/{scene}/iterations:5"],
                    drag[f"DragStep/{scene}"], 3)
    one = repaint["Repaint/objects:1/texts:0"]
    for texts, described in (0, "objects"), (1, "texts"):
        for count in 10, 100, 500, 2000:
            ours = repaint[f"Repaint/objects:{count}/texts:{texts}"]
            yield Ratio(f"whole repaint of {count} unchanged {described} / one", ours, one, 4)
    yield Ratio("500 text objects / Qt's drawText of their texts", repaint["DrawTexts/objects:500"],
                repaint["QtDrawTexts/objects:500"], 2)
