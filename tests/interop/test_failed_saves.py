"""Saves that cannot be completed: the old file stays whole, nothing is left beside it, and the reason is named."""
import os
import subprocess
import time

import numpy as np

from full_disk import fill, small_file_system
from pictures import BIN, photo, save

EXTENSIONS = ["png", "jpg", "tif", "bmp", "gif", "pcx", "tga", "ppm", "ico", "psd", "pdf", "ps", "jp2", "hdp", "wbmp"]


def test_a_full_disk_is_named_and_keeps_the_old_files(tmp_path):
    source = save(photo(), tmp_path / "photo.png")
    with small_file_system(tmp_path / "disk") as disk:
        pictures = [disk / f"picture.{extension}" for extension in EXTENSIONS]
        saves = {path: [BIN / "lumivex-convert", source, path] for path in pictures}
        # a project of layers and objects, saved as the editor saves it
        saves[disk / "project.qmk"] = [BIN / "vector_view", "sheet", disk / "project.qmk", tmp_path / "sheet.png"]
        old = {path: f"old {path.suffix}".encode() for path in saves}
        for path, content in old.items():
            path.write_bytes(content)
        fill(disk)
        before = sorted(disk.iterdir())
        runtime = tmp_path / "runtime"
        runtime.mkdir(mode=0o700)
        env = os.environ | {"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": str(runtime)}

        for path, content in old.items():
            result = subprocess.run(saves[path], capture_output=True, text=True, env=env)
            assert (result.returncode, result.stderr) == (1, f'Cannot write file "{path}". No space left on device\n')
            assert path.read_bytes() == content
        assert sorted(disk.iterdir()) == before


def test_drafts_of_killed_saves_are_cleared_by_the_next_save_where_no_file_may_be_unnamed(tmp_path):
    """Without /proc, an unnamed file could not be linked in, so every draft has a name from the start."""
    source = save(np.random.default_rng(1).integers(256, size=(1200, 1200, 3), dtype=np.uint8), tmp_path / "noise.png")
    target = tmp_path / "copy.png"
    command = ["unshare", "--mount", "sh", "-c", 'mount -t tmpfs none /proc && exec "$0" "$@"',
               BIN / "lumivex-convert", source, target]
    started = time.monotonic()
    subprocess.run(command, check=True)
    duration = time.monotonic() - started
    complete = target.read_bytes()

    drafts_left = 0
    for share in (0.2, 0.4, 0.6, 0.8, 0.95):
        target.write_bytes(b"old")
        killed = subprocess.Popen(command)
        time.sleep(duration * share)
        killed.kill()
        killed.wait()
        assert target.read_bytes() in (b"old", complete)
        drafts_left += len(list(tmp_path.glob(".save-*.tmp")))
        subprocess.run(command, check=True)
        assert sorted(path.name for path in tmp_path.iterdir()) == ["copy.png", "noise.png"]
    assert drafts_left > 0, "no kill came while the picture was written"


def test_a_target_that_is_no_regular_file_is_refused_at_once(tmp_path):
    """A named pipe would hold the save until some program read it."""
    source = save(photo(), tmp_path / "photo.png")
    pipe = tmp_path / "pipe.png"
    os.mkfifo(pipe)
    folder = tmp_path / "folder.png"
    folder.mkdir()
    for target, reason in (pipe, "It is not a regular file"), (folder, "Is a directory"):
        result = subprocess.run([BIN / "lumivex-convert", source, target], capture_output=True, text=True, timeout=10)
        assert (result.returncode, result.stderr) == (1, f'Cannot create file "{target}". {reason}\n')
    assert pipe.is_fifo()
