"""A small file system of the test's own, to be filled up: a memory file system where mounting one is allowed, else an
image mounted through a loop device."""
import contextlib
import errno
import subprocess
from pathlib import Path

SIZE_KB = 256


def _mount_memory(folder, image):
    return ["mount", "-t", "tmpfs", "-o", f"size={SIZE_KB}k,mode=0700", "tmpfs", folder]


def _mount_image(folder, image):
    subprocess.run(["truncate", "-s", f"{SIZE_KB}k", image], check=True)
    subprocess.run(["/usr/sbin/mkfs.ext2", "-q", "-F", "-m", "0", image], check=True, capture_output=True)
    return ["mount", "-o", "loop", image, folder]


@contextlib.contextmanager
def small_file_system(folder):
    """Mounts a file system of a few hundred kilobytes on `folder`, which is made if need be, and unmounts it after."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    image = folder.with_name(folder.name + ".img")
    reasons = []
    for way in (_mount_memory, _mount_image):
        result = subprocess.run(way(folder, image), capture_output=True, text=True)
        if result.returncode == 0:
            break
        reasons.append(result.stderr.strip())
    else:
        raise RuntimeError("No small file system can be mounted here: " + "; ".join(reasons))
    # What a file system of disks brings with it would only be in the way.
    if (folder / "lost+found").is_dir():
        (folder / "lost+found").rmdir()
    try:
        yield folder
    finally:
        # Lazily, so a program that was killed with a file open there does not keep it.
        subprocess.run(["umount", "--lazy", folder], check=True)
        image.unlink(missing_ok=True)


def fill(folder):
    """Takes all the free space of the file system that holds `folder`."""
    with open(Path(folder) / "filler", "wb", buffering=0) as filler:
        for block in (b"\0" * 4096, b"\0"):
            try:
                while filler.write(block):
                    pass
            except OSError as error:
                assert error.errno == errno.ENOSPC, error
