#!/usr/bin/python3
"""Prints every speed and memory ratio, each against a reference taken in the same run.

    bench/ratios.py [--instruction-set=plain|avx2|avx512] [SUBJECT...]

A subject is a file bench/ratios_<subject>.py with a generator `ratios()` that yields `measuring.Ratio` values;
ratios_processing.py shows how. The exit status is 1 when a ratio exceeds its limit.

The instruction set is the most that our processing kernels, and OpenCV's, may use: on a processor with AVX-512 it
measures the AVX2 paths of both.
"""
import importlib
import os
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path += [str(HERE.parent / "tests" / "support"), str(HERE.parent / "scripts")]


# What OpenCV leaves out for each of our levels; it reads the list when it is loaded, and warns of each feature that
# the processor lacks anyway. It keeps SSE2, its baseline.
AVX512 = "AVX512F,AVX512-COMMON,AVX512-SKX"
OPENCV_LEFT_OUT = {"plain": f"SSE4.1,SSE4.2,POPCNT,FP16,AVX,FMA3,AVX2,{AVX512}", "avx2": AVX512, "avx512": ""}


def main():
    import measuring

    arguments = sys.argv[1:]
    for argument in [a for a in arguments if a.startswith("--instruction-set=")]:
        level = argument.removeprefix("--instruction-set=")
        if level not in OPENCV_LEFT_OUT:
            sys.exit(f"ratios.py: --instruction-set takes {', '.join(OPENCV_LEFT_OUT)}")
        measuring.INSTRUCTION_SET = level
        os.environ["OPENCV_CPU_DISABLE"] = OPENCV_LEFT_OUT[level]
        arguments.remove(argument)
    subjects = arguments or sorted(path.stem.removeprefix("ratios_") for path in HERE.glob("ratios_*.py"))
    all_met = True
    for subject in subjects:
        print(subject)
        for ratio in importlib.import_module(f"ratios_{subject}").ratios():
            print(f"  {ratio}", flush=True)
            all_met &= ratio.is_met
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
