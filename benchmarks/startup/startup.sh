#!/usr/bin/env bash
# Start-up cost of a host of the engine, on the console host:
#   start to main   from the process's start to the first byte main() writes
#                   (the usage that --bogus makes it print; /bin/true's whole
#                   run beside it, for the cost of starting any process);
#   start to 20010  from the process's start to the 20010 line (the engine has
#                   started) against the local web service and measurement
#                   server, without tests (the console stops after the
#                   start's flush of the result queue).
# Each figure over RUNS runs: median, first and third quartiles, minimum and
# maximum, in milliseconds, with the load average at the start and the end
# (the machine may be shared: the figures mean little under load).
#
#   benchmarks/startup/startup.sh [BUILD_DIR [BASELINE_DIR]]   (default build/release)
#
# With BASELINE_DIR, a second build of the console (another commit's) runs in
# turn with BUILD_DIR's, run for run, against the same peers, so a drift of
# the machine's speed touches both alike; each figure is printed for both, with
# the ratio of the medians (BUILD_DIR's over the baseline's).
#
# The build: a Release build with zelto_console, zelto_web_service_peer and
# zelto_measurement_peer, e.g.
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   ninja -C build/release zelto_console zelto_web_service_peer zelto_measurement_peer
# (a baseline build needs zelto_console only). Not run in CI. Environment:
# RUNS (20), KEEP=1 keeps the work folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build/release}
runs=${RUNS:-20}
cd "$root"
# shellcheck source=../delivery/common.sh
. benchmarks/delivery/common.sh

consoles=()
for dir in "$build_dir" ${2:+"$2"}; do
  console=$dir/examples/console/zelto_console
  [ -x "$console" ] || { echo "no $console: build zelto_console first" >&2; exit 1; }
  consoles+=("$console")
done
begin_work startup
start_peers "$build_dir" "$work"

python3 - "$work" "$runs" "${consoles[@]}" <<'PYTHON'
import os
import statistics
import subprocess
import sys
import time

work, runs, consoles = sys.argv[1], int(sys.argv[2]), sys.argv[3:]


def until_first_byte(command):
    """Milliseconds from the start to the first byte on stderr, and to the exit."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    process.stderr.read(1)
    first = time.perf_counter()
    process.stderr.read()
    process.wait()
    end = time.perf_counter()
    return (first - start) * 1e3, (end - start) * 1e3


def until_line(command, marker):
    """Milliseconds from the start to the first stdout line holding `marker`."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    seen = None
    for line in process.stdout:
        if seen is None and marker in line:
            seen = (time.perf_counter() - start) * 1e3
    process.wait()
    if seen is None:
        sys.exit(f"no {marker.strip()} line from {' '.join(command)} (exit {process.returncode})")
    return seen


def summary(name, values, baseline=None):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    ratio = f"  ratio {median / statistics.median(baseline):.3f}" if baseline else ""
    print(f"{name:<34} median {median:7.2f}  quartiles {q1:7.2f} .. {q3:7.2f}"
          f"  range {min(values):7.2f} .. {max(values):7.2f}  ms  ({len(values)} runs){ratio}")


def label(index):
    return "" if len(consoles) == 1 else (" (build)" if index == 0 else " (baseline)")


print(f"load average at start: {' '.join(f'{x:.2f}' for x in os.getloadavg())}"
      f" on {os.cpu_count()} processors")
# A first run of each warms the page cache; it is not counted.
for console in consoles:
    until_first_byte([console, "--bogus"])
until_first_byte(["/bin/true"])
main = [[] for _ in consoles]
bogus = [[] for _ in consoles]
true = []
for _ in range(runs):
    for index, console in enumerate(consoles):
        first, whole = until_first_byte([console, "--bogus"])
        main[index].append(first)
        bogus[index].append(whole)
    true.append(until_first_byte(["/bin/true"])[1])
engine_start = [[] for _ in consoles]
for run in range(runs + 1):
    for index, console in enumerate(consoles):
        storage = os.path.join(work, f"engine-{index}-{run}.db")
        value = until_line([console, "--storage", storage], "  20010  ")
        if run > 0:
            engine_start[index].append(value)

for name, figures in (("start to main", main), ("whole run with --bogus", bogus)):
    for index, values in enumerate(figures):
        summary(name + label(index), values, figures[1] if index == 0 and len(figures) > 1 else None)
summary("/bin/true, whole run", true)
for index, values in enumerate(engine_start):
    summary("start to 20010" + label(index), values,
            engine_start[1] if index == 0 and len(engine_start) > 1 else None)
print(f"load average at end:   {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
PYTHON
