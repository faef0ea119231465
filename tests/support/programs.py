"""Finds the programs we built, and runs them and their outside judges."""
import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BIN = Path(os.environ.get("QUILLOMARK_BUILD", ROOT / "build")).resolve() / "bin"


def run(*command, status=0, **options):
    """Runs a command without a display, checks its exit status, and returns its output as bytes."""
    words = [str(word) for word in command]
    env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env |= {"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8"} | options.pop("env", {})
    result = subprocess.run(words, capture_output=True, timeout=options.pop("timeout", 300), env=env, **options)
    assert result.returncode == status, f"{words} ended with {result.returncode}: {result.stderr.decode(errors='replace')}"
    return result.stdout
