"""Inputs with which the fuzzer once broke a reader. Each lies in fuzz/findings/, in the folder of its fuzz target.

Undefined behaviour shows only under the sanitizers, where scripts/fuzz.py replays the same inputs.
"""
import os

import pytest

from programs import BIN, ROOT

FINDINGS = sorted((ROOT / "fuzz" / "findings").glob("*/*"))


@pytest.mark.parametrize("finding", FINDINGS, ids=lambda path: f"{path.parent.name}/{path.name}")
def test_a_finding_is_read_in_little_time_and_memory(finding):
    command = ["prlimit", "--cpu=10", BIN / f"fuzz_{finding.parent.name}", finding]
    _, status, usage = os.wait4(os.posix_spawnp(command[0], command, os.environ), 0)
    assert os.waitstatus_to_exitcode(status) == 0
    assert usage.ru_maxrss < 900 * 1024
