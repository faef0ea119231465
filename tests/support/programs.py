"""Finds the programs we built, and runs them and their outside judges."""
import json
import os
import subprocess
import sys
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


def registry():
    """The id, access ("r" where it reads, "w" where it writes) and extensions of every entry of the registry, as the
    converter lists them."""
    lines = run(BIN / "lumivex-convert", "--formats").decode().splitlines()
    return {int(id): (access, extensions) for id, access, extensions, _ in (line.split("\t") for line in lines)}


# A child's peak begins at the size of the process that forked it, so a small one starts the program measured.
_LAUNCHER = """
import json, os, resource, subprocess, sys
limit = int(sys.argv[1])
child = subprocess.Popen(sys.argv[2:], stderr=subprocess.PIPE, preexec_fn=(
    lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))) if limit else None)
message = child.stderr.read().decode(errors="replace")
_, status, usage = os.wait4(child.pid, 0)
print(json.dumps([os.waitstatus_to_exitcode(status), message, usage.ru_maxrss * 1024]))
"""


def measured(*command, address_space=0, **options):
    """The exit status, standard error and peak resident bytes of a command, run without a display in an address
    space of at most that many bytes (0: any)."""
    return json.loads(run(sys.executable, "-c", _LAUNCHER, address_space, *command, **options))
