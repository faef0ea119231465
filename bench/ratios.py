#!/usr/bin/python3
"""Prints every speed and memory ratio, each against a reference taken in the same run.

    bench/ratios.py [SUBJECT...]

A subject is a file bench/ratios_<subject>.py with a generator `ratios()` that yields `measuring.Ratio` values;
ratios_processing.py shows how. The exit status is 1 when a ratio exceeds its limit.
"""
import importlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path += [str(HERE.parent / "tests" / "support"), str(HERE.parent / "scripts")]


def main():
    subjects = sys.argv[1:] or sorted(path.stem.removeprefix("ratios_") for path in HERE.glob("ratios_*.py"))
    all_met = True
    for subject in subjects:
        print(subject)
        for ratio in importlib.import_module(f"ratios_{subject}").ratios():
            print(f"  {ratio}", flush=True)
            all_met &= ratio.is_met
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
