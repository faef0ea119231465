#!/usr/bin/python3
"""Fuzzes the readers of outside input under AddressSanitizer and UBSan, and exits with 1 if anything was found.

A finding is a crash, a leak, an input that takes over 10 s, or over 2 GiB of memory. Each subject keeps its corpus, its
log and its findings in build-fuzz/subjects/<subject>/, so a run goes on where the last one stopped. Once a finding is
mended, put its input into fuzz/findings/<target>/, where the tests replay it.
"""
import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from fuzz_seeds import MAX_SIZE, ROOT, SUBJECTS

BUILD = ROOT / "build-fuzz"
LIMITS = ["-timeout=10", "-rss_limit_mb=2048", f"-max_len={MAX_SIZE}"]
SANITIZER_OPTIONS = {
    "ASAN_OPTIONS": "allocator_may_return_null=1:quarantine_size_mb=64",
    "ASAN_SYMBOLIZER_PATH": "/usr/bin/llvm-symbolizer",
    "LSAN_OPTIONS": f"suppressions={ROOT}/tests/support/foreign_leaks.txt",
    "UBSAN_OPTIONS": "print_stacktrace=1",
}


def build(names):
    """The fuzz targets, and the ordinary programs, with which the tests make seeds."""
    targets = sorted({f"fuzz_{SUBJECTS[name].target}" for name in names})
    for command in (["scripts/install-packages", "build", "run", "test", "fuzz"],
                    ["cmake", "--preset", "default"], ["cmake", "--build", "build"],
                    ["cmake", "--preset", "fuzz"], ["cmake", "--build", BUILD, "--target", *targets]):
        subprocess.run(command, cwd=ROOT, check=True)


def seeded_corpus(name):
    corpus = BUILD / "subjects" / name / "corpus"
    if corpus.exists():
        return corpus
    with tempfile.TemporaryDirectory() as folder:
        seeds = [seed for seed in SUBJECTS[name].seeds(Path(folder)) if 0 < len(seed) <= MAX_SIZE]
    if not seeds:
        sys.exit(f"{name}: no seeds")
    corpus.mkdir(parents=True)
    for seed in seeds:
        (corpus / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
    return corpus


def fuzz(name, seconds):
    """Prints a line on how it went, and answers whether nothing was found."""
    corpus = seeded_corpus(name)
    log = corpus.with_name("log")
    target = SUBJECTS[name].target
    command = [BUILD / "bin" / f"fuzz_{target}", *LIMITS, f"-max_total_time={seconds}",
               f"-artifact_prefix={corpus.parent}/", corpus, *(ROOT / "fuzz" / "findings").glob(target)]
    with log.open("wb") as output:
        passed = subprocess.run(command, stdout=output, stderr=output, env=os.environ | SANITIZER_OPTIONS).returncode == 0
    verdicts = re.findall(r"^(?:Done|SUMMARY:) .*", log.read_text(errors="replace"), re.MULTILINE)
    print(f"{name}:", *verdicts[:1], *([] if passed else [f"FAILED, see {log}"]), flush=True)
    return passed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("subjects", nargs="*", metavar="SUBJECT", help=f"all, if none is named: {', '.join(SUBJECTS)}")
    parser.add_argument("--seconds", type=int, default=600, help="for each subject (default: %(default)s)")
    parser.add_argument("--jobs", type=int, default=4, help="subjects at a time (default: %(default)s)")
    parser.add_argument("--no-build", action="store_true", help="use the programs as they are")
    options = parser.parse_args()
    names = options.subjects or list(SUBJECTS)
    if unknown := set(names) - set(SUBJECTS):
        parser.error(f"no such subject: {', '.join(sorted(unknown))}")
    if options.seconds < 1:
        parser.error("--seconds must be at least 1")

    if not options.no_build:
        build(names)
    with ThreadPoolExecutor(options.jobs) as pool:
        results = list(pool.map(lambda name: fuzz(name, options.seconds), names))
    print(f"fuzzing: {sum(results)} passed, {len(results) - sum(results)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
