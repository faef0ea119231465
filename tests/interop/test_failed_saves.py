"""Saves that cannot be completed: the old file stays whole, nothing is left beside it, and the reason is named."""
import subprocess

from full_disk import fill, small_file_system
from pictures import BIN, photo, save

EXTENSIONS = ["png", "jpg", "tif", "bmp", "gif", "pcx", "tga", "ppm", "ico", "psd", "pdf", "ps", "jp2", "hdp", "wbmp"]


def test_a_full_disk_is_named_and_keeps_the_old_files(tmp_path):
    source = save(photo(), tmp_path / "photo.png")
    with small_file_system(tmp_path / "disk") as disk:
        old = {disk / f"picture.{extension}": f"old {extension}".encode() for extension in EXTENSIONS}
        for path, content in old.items():
            path.write_bytes(content)
        fill(disk)
        before = sorted(disk.iterdir())

        for path, content in old.items():
            result = subprocess.run([BIN / "lumivex-convert", source, path], capture_output=True, text=True)
            assert (result.returncode, result.stderr) == (1, f'Cannot write file "{path}". No space left on device\n')
            assert path.read_bytes() == content
        assert sorted(disk.iterdir()) == before
