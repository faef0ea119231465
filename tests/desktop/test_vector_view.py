"""The vector view under a real mouse and keyboard."""
import objects_format as iev
import pytest
from programs import BIN
from virtual_desktop import wait_for

YELLOW, WHITE = (255, 255, 0), (255, 255, 255)


class Window:
    def __init__(self, desktop, project):
        self.desktop, self.project = desktop, project
        desktop.start(BIN / "vector_view", "window", project)
        self.id = desktop.wait_for_window("^Vector view$")
        desktop.xdotool("windowactivate", "--sync", self.id)

    def at(self, x, y):
        return "mousemove", "--window", self.id, x, y

    def drag(self, start, end):
        self.desktop.xdotool(*self.at(*start), "mousedown", 1, *self.at(start[0] + 9, start[1] + 9), *self.at(*end),
                             "mouseup", 1)

    def keys(self, *keys):
        self.desktop.xdotool("key", *keys)

    def wait_for_new_text(self, left, top, right, bottom):
        """Keys go to a new text once its box is filled, which the release that makes it and its editor does."""
        middle = (left + right) // 2, (top + bottom) // 2
        wait_for(lambda: self.pixel(*middle) == YELLOW, "the new text")

    def pixel(self, x, y):
        return self.desktop.screenshot(self.id).getpixel((x, y))[:3]

    def saved_objects(self):
        self.keys("F12")
        wait_for(self.project.exists, "the project")
        return iev.parse_project(self.project.read_bytes())[2]


@pytest.fixture
def window(desktop, tmp_path):
    return Window(desktop, tmp_path / "project.qmk")


def test_a_box_is_created_moved_and_resized(window):
    window.keys("F5")
    window.drag((50, 60), (150, 120))
    window.keys("F8")
    window.drag((100, 90), (300, 190))
    window.drag((350, 220), (420, 300))
    wait_for(lambda: (window.pixel(400, 280), window.pixel(100, 90)) == (YELLOW, WHITE), "the box in its new place")
    assert [record["rect"] for record in window.saved_objects()] == [(250, 160, 420, 300)]


def test_text_is_typed_in_place_and_saved_while_it_is_edited(window):
    window.keys("F6")
    window.drag((50, 50), (250, 90))
    window.wait_for_new_text(50, 50, 250, 90)
    window.desktop.xdotool("type", "A title")
    window.keys("Return", "F7")
    window.drag((50, 150), (400, 300))
    window.wait_for_new_text(50, 150, 400, 300)
    window.desktop.xdotool("type", "one two")
    window.keys("Return", *"three")
    window.keys("Escape", "F8")
    window.desktop.xdotool(*window.at(300, 270), "click", "--repeat", 2, "--delay", 10, 1)
    window.keys("ctrl+shift+Right", "ctrl+b", "ctrl+c", "ctrl+End", "ctrl+v")
    title, memo = window.saved_objects()
    assert (title["text"], memo["text"]) == (b"A title", b"one two\nthreeone")
    assert [memo["formats"][index][3] for index in memo["indexes"]] == [1] * 3 + [0] * 10 + [1] * 3
