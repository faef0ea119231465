"""The source tree keeps to its layers."""
import re

from programs import BIN, ROOT, run

SOURCES = ROOT / "src"


def declared_layers():
    """For each layer: whether it may use widgets, and every layer that it may include."""
    layers = {}
    for name, body in re.findall(r"add_layer\((\w+)([^)]*)\)", (SOURCES / "CMakeLists.txt").read_text()):
        below = [layers[word][1] for word in body.split() if word in layers]
        layers[name] = "WIDGETS" in body, {name}.union(*below)
    return layers


def includes():
    for path in SOURCES.rglob("*"):
        if path.suffix in (".h", ".cpp"):
            for header in re.findall(r'^#include ["<](.+)[">]', path.read_text(), re.MULTILINE):
                yield path.relative_to(SOURCES), header


def is_allowed(path, header, layers):
    has_widgets, reachable = layers[path.parts[0]]
    folder = header.split("/")[0]
    if folder in ("xcb", "X11", "atspi"):
        return path.is_relative_to("platform/desktop")
    if header in ("QWidget", "QApplication", "QDialog"):
        return has_widgets
    return folder not in layers or folder in reachable


def test_no_include_runs_upward():
    layers = declared_layers()
    assert [f"{path}: {header}" for path, header in includes() if not is_allowed(path, header, layers)] == []


def test_no_test_program_below_the_widgets_links_them():
    """A layer's test program links that layer and those below it: those without widgets link no Qt Widgets."""
    layers = declared_layers()
    linked = {name: run("readelf", "--dynamic", BIN / f"{name}_tests") for name, (has_widgets, _) in layers.items()
              if not has_widgets and (BIN / f"{name}_tests").exists()}
    assert linked, "no test program was built"
    assert [name for name, dynamic in linked.items() if b"libQt6Widgets" in dynamic] == []
