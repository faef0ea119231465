#!/usr/bin/python3
"""Small GTK 3 windows to capture: `gtk_scene.py SCENE [PICTURE]`. The window's title is the scene's name.

Once it has been drawn, the place of the scene's subject on the screen is printed as "x y width height".
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

LIST_ROWS = 120


def picture_scene(window, path):
    image = Gtk.Image.new_from_file(path)
    window.add(image)
    return image


def button_scene(window):
    """The button is on a notebook's page, which a look-up by position does not enter on its own."""
    button = Gtk.Button(label="Press me", margin=40, width_request=137, height_request=45)
    button.connect("clicked", lambda _: print("clicked", flush=True))
    row = Gtk.Box()
    row.add(Gtk.Label(label="Beside it", margin=20))
    row.add(button)
    notebook = Gtk.Notebook()
    notebook.append_page(row, Gtk.Label(label="Page"))
    window.add(notebook)
    return button


def scrolling(window, content):
    pane = Gtk.ScrolledWindow(hscrollbar_policy=Gtk.PolicyType.NEVER, height_request=512, overlay_scrolling=False)
    pane.add(content)
    window.add(pane)
    # A capture has to find the top by itself.
    GLib.idle_add(pane.get_vadjustment().set_value, 700, priority=GLib.PRIORITY_LOW)
    return pane


def page_scene(window, path):
    viewport = Gtk.Viewport(shadow_type=Gtk.ShadowType.NONE)
    viewport.add(Gtk.Image.new_from_file(path))
    return scrolling(window, viewport)


def list_scene(window):
    """Row i has a red of i as its background."""
    store = Gtk.ListStore(str, str)
    for i in range(LIST_ROWS):
        store.append([f"Row {i}", f"#{i:02x}c8f0"])
    view = Gtk.TreeView(model=store, width_request=300, can_focus=False)
    view.get_selection().set_mode(Gtk.SelectionMode.NONE)
    for title in ("First", "Second"):
        view.append_column(Gtk.TreeViewColumn(title, Gtk.CellRendererText(), text=0, cell_background=1))
    return scrolling(window, view)


def report(subject):
    _, x, y = subject.get_toplevel().get_window().get_origin()
    left, top = subject.translate_coordinates(subject.get_toplevel(), 0, 0)
    size = subject.get_allocation()
    print(*(value * subject.get_scale_factor() for value in (x + left, y + top, size.width, size.height)), flush=True)


def main():
    name, *arguments = sys.argv[1:]
    window = Gtk.Window(title=name, resizable=False)
    window.move(60, 70)
    subject = globals()[f"{name}_scene"](window, *arguments)

    def on_first_focus(*_):
        window.disconnect(handler)
        GLib.idle_add(report, subject, priority=GLib.PRIORITY_LOW)

    handler = window.connect("focus-in-event", on_first_focus)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
