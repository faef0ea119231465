#!/usr/bin/python3
"""A small GTK 3 window for the tour to capture. Its controls have fixed places, so that they can be pointed at."""
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    sheet = Gtk.Fixed(width_request=520, height_request=400)

    def put(widget, x, y, width=-1, height=34):
        widget.set_size_request(width, height)
        sheet.put(widget, x, y)

    put(Gtk.Label(label="<span size='x-large' weight='bold'>Nightly backup</span>", use_markup=True), 24, 18)
    fields = {
        "Folder": Gtk.Entry(text="~/Pictures"),
        "Server": Gtk.Entry(text="backup.example.org"),
        "Last run": Gtk.Entry(text="Yesterday at 23:30"),
        "Keep for": Gtk.Entry(text="30 days"),
        "Space used": Gtk.ProgressBar(fraction=0.72, text="72 of 100 GB", show_text=True),
    }
    for row, (caption, field) in enumerate(fields.items()):
        put(Gtk.Label(label=caption), 24, 70 + 48 * row)
        put(field, 140, 70 + 48 * row, 356)
    put(Gtk.CheckButton(label="Encrypt", active=True), 22, 342)
    put(Gtk.Button(label="Cancel"), 262, 342, 100)
    start = Gtk.Button(label="Start now")
    start.get_style_context().add_class("suggested-action")
    put(start, 376, 342, 120)

    window = Gtk.Window(title="Backup", resizable=False, child=sheet)
    window.move(20, 40)
    window.set_focus(start)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
