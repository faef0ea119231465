"""The editor as a new user meets it: real keys and mouse, and only the files and the clipboard to judge it by."""
import io
import resource
import subprocess
import sys
import time

import numpy as np
import pytest
from PIL import Image

import objects_format as iev
from editor_user import EDITOR, MOVE_TOOL, SCRIPTS, EditorUser
from processing import noise
from programs import ROOT, run
from virtual_desktop import PATIENCE, VirtualDesktop, wait_for

WHITE, RED, BLUE = (255, 255, 255), (255, 0, 0), (0, 0, 255)
COLORS = WHITE, RED, BLUE


def pixels(source):
    return np.array(Image.open(source).convert("RGB"))


def count(picture, box, color):
    left, top, right, bottom = box
    return int((picture[top:bottom, left:right] == color).all(axis=2).sum())


def clipboard(desktop, target):
    return desktop.run("xclip", "-o", "-selection", "clipboard", "-t", target, check=False, text=False,
                       stderr=subprocess.DEVNULL)


def shown_canvas(user):
    """The canvas as the screen shows it."""
    left, top = user.on_screen((0, 0))
    return user.desktop.screenshot().convert("RGB").crop((left, top, left + user.canvas[0], top + user.canvas[1]))


def show_noise(desktop, folder, size):
    """Opens a window full of noise; returns its pixels and its place."""
    noise = np.random.default_rng(7).integers(0, 256, (size[1], size[0], 3), dtype=np.uint8)
    Image.fromarray(noise).save(folder / "noise.png")
    scene = desktop.start(sys.executable, ROOT / "tests/support/gtk_scene.py", "picture", folder / "noise.png",
                          stdout=subprocess.PIPE, text=True)
    return noise, [int(word) for word in scene.stdout.readline().split()]


def test_a_capture_that_is_only_saved_or_copied_equals_the_screen(desktop, tmp_path):
    user = EditorUser(desktop).start()
    noise, place = show_noise(desktop, tmp_path, (301, 203))
    user.capture(*place)

    user.save_picture(tmp_path / "saved.png")
    assert Image.open(tmp_path / "saved.png").mode == "RGB"
    assert np.array_equal(pixels(tmp_path / "saved.png"), noise)

    user.wait_for_focus(EDITOR)
    desktop.xdotool("key", "ctrl+shift+c")
    assert np.array_equal(pixels(io.BytesIO(wait_for(lambda: clipboard(desktop, "image/png")))), noise)


def test_a_project_with_every_tool_can_be_reopened_edited_and_exported(desktop, tmp_path):
    user = EditorUser(desktop, (900, 480), COLORS, font_size=12).start()
    noise, place = show_noise(desktop, tmp_path, (200, 100))
    user.capture(*place)
    user.wait_for_focus(EDITOR)
    user.draw("Select Rectangle", (100, 0), (200, 100))
    user.click("Effects")

    user.set_pen_width(3)
    shapes = {"Line Tool": (220, 0, 320, 100), "Arrow Object": (340, 0, 440, 100), "Rectangle": (460, 10, 560, 90),
              "Ellipse": (580, 0, 680, 100)}
    for tool, box in shapes.items():
        user.draw(tool, box[:2], box[2:])
    user.click("Poly Line")
    user.click_at((700, 90))
    user.click_at((750, 10))
    user.click_at((800, 90), times=2)
    user.draw("Annotation", (0, 120), (200, 150))
    user.write("Typed words")
    balloons = [(20 + 220 * (kind % 4), 180 + 150 * (kind // 4)) for kind in range(7)]
    for kind, (x, y) in enumerate(balloons):
        user.choose_variant("Balloon Text Box", kind)
        user.drag((x, y), (x + 200, y + 120))
        user.write(f"Balloon {kind + 1}")
    user.draw("Highlight", (700, 400), (890, 470))

    project = tmp_path / "my work.qmk"
    user.choose_file("ctrl+s", "^Save Project$", project.with_suffix(""))
    user.wait_for_focus(f"{EDITOR}{project}$")
    user.close()
    assert user.process.wait(PATIENCE) == 0

    user.start(*str(project).split(" "))
    user.drag((485, 10), (485, 60))
    user.save_picture(tmp_path / "export.png")
    picture = pixels(tmp_path / "export.png")

    assert np.array_equal(picture[:100, :100], noise[:, :100])
    assert picture[10:90, 110:190].std() < noise.std() / 4, "the area is not blurred"
    for tool in ("Line Tool", "Arrow Object", "Ellipse"):
        assert count(picture, shapes[tool], RED) > 100, tool
    assert (tuple(picture[10, 510]), tuple(picture[140, 510])) == (WHITE, RED), "the box has not moved"
    assert tuple(picture[90, 750]) == RED, "the poly line is not closed"
    assert count(picture, (5, 124, 195, 146), BLUE) in range(2000, 190 * 22 - 200), "no text on its background"
    assert picture[440, 800, 1] == 255 > picture[440, 800, 0], "no highlight"

    def corners_filled(x, y):
        probes = (14, 103), (186, 103), (14, 17), (186, 17)
        return "".join("#" if tuple(picture[y + dy, x + dx]) == BLUE else "." for dx, dy in probes)

    assert [corners_filled(*place) for place in balloons] == ["#.##", ".###", "###.", "##.#", "####", "####", "...."]
    x, y = balloons[-1]
    assert 100 < 200 * 120 - count(picture, (x, y, x + 200, y + 120), WHITE) < 700, "the prompt was not replaced"

    user.wait_for_focus(EDITOR)
    user.close()
    user.answer("^Warning$", "alt+n")
    assert user.process.wait(PATIENCE) == 0


def test_a_full_disk_is_reported_and_the_save_can_be_repeated(desktop, tmp_path):
    # The program inherits Python's disregard of the signal, so a write beyond the limit just fails.
    user = EditorUser(desktop, (400, 300)).start(restore_signals=False, stderr=subprocess.DEVNULL)
    noise, place = show_noise(desktop, tmp_path, (400, 300))
    user.capture(*place)
    folder = tmp_path / "pictures"
    folder.mkdir()

    unlimited = resource.prlimit(user.process.pid, resource.RLIMIT_FSIZE)
    resource.prlimit(user.process.pid, resource.RLIMIT_FSIZE, (100_000, unlimited[1]))
    user.choose_file("ctrl+alt+s", "^Save Picture As$", folder / "shot.png")
    user.answer("^Quillomark$", "Return")
    assert not list(folder.iterdir())

    resource.prlimit(user.process.pid, resource.RLIMIT_FSIZE, unlimited)
    user.save_picture(folder / "shot.png")
    assert np.array_equal(pixels(folder / "shot.png"), noise)


def test_the_clipboard_keys_go_to_a_text_while_it_is_edited(desktop):
    user = EditorUser(desktop, (400, 300)).start()
    user.draw("Balloon Text Box", (50, 50), (350, 150))
    desktop.xdotool("key", "ctrl+x")
    wait_for(lambda: clipboard(desktop, "UTF8_STRING") == b"Type your message here")
    desktop.xdotool("key", "Escape", "ctrl+x")
    wait_for(lambda: b"LUMIVEX VECT" in clipboard(desktop, "TARGETS"))


def test_undoing_a_paste_over_two_objects_brings_back_the_picture_before_it(desktop, tmp_path):
    user = EditorUser(desktop, (400, 300), COLORS, general={"FitBeforeSave": 0}).start()
    for left in (30, 150, 270):
        user.draw("Rectangle", (left, 30), (left + 80, 110))
    user.click(MOVE_TOOL)
    user.save_picture(tmp_path / "before.png")

    user.wait_for_focus(EDITOR)
    user.click_at((70, 30))
    desktop.xdotool("key", "ctrl+c")
    wait_for(lambda: b"LUMIVEX VECT" in clipboard(desktop, "TARGETS"))
    user.click_at((190, 30))
    desktop.xdotool("keydown", "shift")
    user.click_at((310, 30))
    desktop.xdotool("keyup", "shift", "key", "ctrl+v")
    # The copy comes 20 pixels lower and further right.
    pasted = wait_for(lambda: (shown := shown_canvas(user)).getpixel((130, 70)) == RED and shown, "the paste")
    pasted.save(tmp_path / "pasted.png")

    desktop.xdotool("key", "ctrl+z")
    undone = wait_for(lambda: (shown := shown_canvas(user)) != pasted and shown, "the undo")
    undone.save(tmp_path / "undone.png")
    user.save_picture(tmp_path / "after.png")
    assert np.array_equal(pixels(tmp_path / "after.png"), pixels(tmp_path / "before.png"))


def test_undoing_a_crop_of_a_rotated_layer_brings_back_the_layer_before_the_crop(desktop, tmp_path):
    user = EditorUser(desktop, (400, 300), COLORS, general={"FitBeforeSave": 0}).start()
    Image.fromarray(noise(160, 80)).save(tmp_path / "pasted.png")
    desktop.start("xclip", "-selection", "clipboard", "-target", "image/png", "-quiet", "-in", tmp_path / "pasted.png",
                  stderr=subprocess.DEVNULL)
    wait_for(lambda: b"image/png" in clipboard(desktop, "TARGETS"), "the picture on the clipboard")
    user.wait_for_focus(EDITOR)
    desktop.xdotool("key", "ctrl+v")
    wait_for(lambda: shown_canvas(user).getpixel((150, 70)) != WHITE, "the paste")
    user.click("Rotate Left")
    # The layer's undo entry for the turn holds its picture alone.
    wait_for(lambda: shown_canvas(user).getpixel((150, 70)) == WHITE, "the turn")
    user.save_picture(tmp_path / "before.png")

    # Saving makes the canvas current.
    user.wait_for_focus(EDITOR)
    user.click(MOVE_TOOL)
    user.click_at((40, 100))
    user.click("Select Rectangle")
    user.drag((20, 30), (60, 90))
    desktop.xdotool("key", "ctrl+shift+s")
    wait_for(lambda: shown_canvas(user).getpixel((10, 10)) == WHITE, "the crop")
    desktop.xdotool("key", "ctrl+z")
    wait_for(lambda: shown_canvas(user).getpixel((10, 10)) != WHITE, "the layer back in its place")
    user.save_picture(tmp_path / "after.png")
    assert np.array_equal(pixels(tmp_path / "after.png"), pixels(tmp_path / "before.png"))


def test_the_keypad_zooms_and_the_zoom_never_reaches_the_picture(desktop):
    user = EditorUser(desktop, (400, 300)).start()
    for key, zoom in {"ctrl+KP_Add": "200", "ctrl+KP_Multiply": "100", "ctrl+KP_Subtract": "90"}.items():
        desktop.xdotool("key", key)
        wait_for(lambda: zoom in user.controls(), f"a zoom of {zoom}")
    desktop.xdotool("key", "ctrl+shift+c")
    assert Image.open(io.BytesIO(wait_for(lambda: clipboard(desktop, "image/png")))).size == (400, 300)


@pytest.mark.parametrize("dpi", [96, 192])
def test_no_control_is_clipped_or_overlaps_another(dpi):
    with VirtualDesktop(2560, 1600, dpi) as desktop:
        desktop.env["QT_FONT_DPI"] = str(dpi)
        controls = EditorUser(desktop).start().controls()
    names = ["New", "Open Project", "Send To Back", "Zoom", "Bold", "Underline", "Opacity", "Shadow", MOVE_TOOL,
             "Effects", "Pen Width", "Swap colors", "Background color", "Canvas"]
    left, top, width, height = controls["Quillomark - Untitled"]
    covered = np.zeros((height, width), dtype=int)
    for name in names:
        x, y, w, h = controls[name]
        covered[y - top:y - top + h, x - left:x - left + w] += 1
    assert covered.max() == 1
    assert covered.sum() == sum(controls[name][2] * controls[name][3] for name in names)


def test_the_tour_leaves_an_annotated_picture(tmp_path):
    path = run(sys.executable, SCRIPTS / "tour.py", tmp_path / "tour.png").decode().strip()
    picture = pixels(path)
    assert count(picture, (0, 0, *picture.shape[1::-1]), (214, 48, 49)) > 1000


TEXT_BOX = (50, 50, 350, 90)


def inside(desktop, user, box):
    """The inside of a box of the canvas on the screen, clear of its frame and its grips."""
    left, top = user.on_screen(box[:2])
    right, bottom = user.on_screen(box[2:])
    return np.array(desktop.screenshot().crop((left + 6, top + 6, right - 6, bottom - 6)).convert("RGB"))


def settled_inside(desktop, user, box, caret):
    """The inside of the box once what was typed is drawn: a second of pictures in which only the caret blinks."""
    pictures = [inside(desktop, user, box)]

    def settled():
        time.sleep(0.25)
        pictures.append(inside(desktop, user, box))
        last = pictures[-5:]
        return len(last) == 5 and all((a != b).any(axis=2).any(axis=0).sum() <= caret for a, b in zip(last, last[1:]))

    wait_for(settled, "the typed text to be drawn")
    return pictures[-1]


def assert_edited_as_shown(desktop, user, box, tmp_path, name, caret=1):
    """Ends the editing, and compares the text before and after; only the caret, `caret` columns wide, may differ."""
    edited = settled_inside(desktop, user, box, caret)
    user.click(MOVE_TOOL)
    # The grip on the top edge gives way to the frame.
    grip = user.on_screen(((box[0] + box[2]) // 2, box[1]))
    wait_for(lambda: sum(desktop.screenshot().getpixel(grip)[:3]) < 200, "the end of the editing")
    shown = inside(desktop, user, box)
    Image.fromarray(np.hstack([edited, shown])).save(tmp_path / f"{name}.png")
    changed = (edited != shown).any(axis=2)
    assert changed.sum() <= caret * edited.shape[0], f"the text moved as the editing ended; see {tmp_path / name}.png"
    assert changed.any(axis=0).sum() <= caret


def saved_texts(user, tmp_path):
    project = tmp_path / "texts.qmk"
    user.choose_file("ctrl+s", "^Save Project$", project.with_suffix(""))
    wait_for(project.exists, "the project")
    return [bytes(record["text"]).decode() for record in iev.parse_project(project.read_bytes())[2]
            if "text" in record]


@pytest.mark.parametrize("tool, box", [("Annotation", TEXT_BOX), ("Balloon Text Box", (50, 20, 350, 120))])
def test_a_text_is_edited_where_it_is_shown(desktop, tmp_path, tool, box):
    user = EditorUser(desktop, (400, 140)).start()
    user.draw(tool, box[:2], box[2:])
    user.type("hello world")
    assert_edited_as_shown(desktop, user, box, tmp_path, "typed")
    assert saved_texts(user, tmp_path) == ["hello world"]


def test_a_text_is_edited_as_it_is_shown_on_a_desktop_of_scale_2(tmp_path):
    with VirtualDesktop(2560, 1600) as desktop:
        user = EditorUser(desktop, (400, 140), scale=2).start()
        user.draw("Annotation", TEXT_BOX[:2], TEXT_BOX[2:])
        user.type("hello world")
        # The caret is a window pixel wide.
        assert_edited_as_shown(desktop, user, TEXT_BOX, tmp_path, "scaled", caret=2)
        assert saved_texts(user, tmp_path) == ["hello world"]


def test_ctrl_end_ends_the_selection_of_a_text_and_goes_to_its_end(desktop, tmp_path):
    user = EditorUser(desktop, (400, 140)).start()
    user.draw("Annotation", TEXT_BOX[:2], TEXT_BOX[2:])
    user.write("hello world")
    user.click_at((200, 70), times=2)
    desktop.xdotool("key", "ctrl+End")
    user.type("X")
    assert_edited_as_shown(desktop, user, TEXT_BOX, tmp_path, "appended")
    assert saved_texts(user, tmp_path) == ["hello worldX"]
