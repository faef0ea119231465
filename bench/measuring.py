"""What the ratios_<subject>.py files measure with. Times are wall times in milliseconds, the best of a few runs."""
import json
import time
from dataclasses import dataclass

from programs import BIN, run

REPETITIONS = 5
# The most that our kernels may use ("plain", "avx2" or "avx512"), or None for what the processor has.
INSTRUCTION_SET = None
MILLISECONDS = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}


@dataclass
class Ratio:
    name: str
    ours: float
    reference: float
    limit: float
    unit: str = "ms"

    @property
    def is_met(self):
        return self.ours <= self.limit * self.reference

    def __str__(self):
        figures = f"{self.ours:.1f} / {self.reference:.1f} {self.unit}"
        verdict = "" if self.is_met else "  MISSED"
        return f"{self.name:<52}{figures:>22} = {self.ours / self.reference:5.2f}  (at most {self.limit}){verdict}"


def _results(program, pattern, repetitions, desktop=None, arguments=()):
    command = [BIN / program, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
               "--benchmark_min_time=0.05", "--benchmark_format=json", *arguments]
    report = json.loads(desktop.run(*command) if desktop else run(*command))
    return [result for result in report["benchmarks"] if result["run_type"] == "iteration"]


def benchmark_times(program, pattern=".", desktop=None, arguments=()):
    """{benchmark name: time} of a Google Benchmark program; one that opens windows needs a VirtualDesktop."""
    times = {}
    for result in _results(program, pattern, REPETITIONS, desktop, arguments):
        name = result["name"].removesuffix("/real_time")
        times[name] = min(result["real_time"] * MILLISECONDS[result["time_unit"]], times.get(name, float("inf")))
    return times


def instruction_set_arguments():
    """The flag of a benchmark program that limits its instruction set as asked."""
    return [f"--instruction_set={INSTRUCTION_SET}"] if INSTRUCTION_SET else []


def benchmark_counters(program, name, arguments=()):
    """The counters of one benchmark, run in a process of its own."""
    return _results(program, f"^{name}(/real_time)?$", 1, arguments=arguments)[0]


def best_time(action):
    """The time of a Python callable."""
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        action()
        times.append((time.perf_counter() - start) * 1e3)
    return min(times)
