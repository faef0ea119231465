"""Inputs with which the fuzzer once broke a reader. Each lies in fuzz/findings/, in the folder of its fuzz target."""
import pytest

from programs import BIN, ROOT, run

FINDINGS = sorted((ROOT / "fuzz" / "findings").glob("*/*"))


@pytest.mark.parametrize("finding", FINDINGS, ids=lambda path: f"{path.parent.name}/{path.name}")
def test_a_finding_stays_mended(finding):
    run("prlimit", "--cpu=10", BIN / f"fuzz_{finding.parent.name}", finding)
