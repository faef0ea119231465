"""What a copy of the program that crashed left in the temporary folder, the next start removes; what it cannot be sure
of, it keeps."""
import os
import subprocess
import sys
from pathlib import Path

from photo_service import stall
from test_sharing import Sharing, service  # noqa: F401, the second is a fixture

HOLD = "import fcntl, os, sys; fcntl.flock(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_EX); print(flush=True); input()"
NOBODY = 65534


def test_the_next_start_removes_the_pictures_of_crashed_uploads_only(desktop, service):
    temp = Path(desktop.env["TMPDIR"])
    service.answers["upload"] = stall
    app = Sharing(desktop, PBApiAddress=service.api.host)
    app.upload()
    app.wait_for_text("Uploaded ")
    app.process.kill()
    app.process.wait()
    [crashed] = temp.glob("Quillomark-*")
    assert [path.name for path in crashed.iterdir()] == ["Screenshot.png"]

    kept = {name: temp / name for name in ("Quillomark-live00", "Quillomark-theirs", "Quillomark-link00")}
    for name in ("Quillomark-live00", "Quillomark-theirs"):
        kept[name].mkdir(mode=0o700)
        (kept[name] / "Screenshot.png").write_bytes(b"picture")
    # A copy that runs on another display holds its folder; a folder of another user is theirs.
    holder = subprocess.Popen([sys.executable, "-c", HOLD, kept["Quillomark-live00"]], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    holder.stdout.readline()
    for path in (kept["Quillomark-theirs"], kept["Quillomark-theirs"] / "Screenshot.png"):
        os.chown(path, NOBODY, NOBODY)
    # A link is never followed.
    elsewhere = temp / "elsewhere"
    elsewhere.mkdir()
    (elsewhere / "Screenshot.png").write_bytes(b"picture")
    kept["Quillomark-link00"].symlink_to(elsewhere)

    Sharing(desktop, PBApiAddress=service.api.host)
    assert sorted(temp.glob("Quillomark-*")) == sorted(kept.values())
    assert all((folder / "Screenshot.png").read_bytes() == b"picture" for folder in kept.values())
    holder.communicate("")
